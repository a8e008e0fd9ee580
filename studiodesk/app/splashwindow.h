#pragma once

#include <QDialog>

namespace sd {

// The borderless splash picture shown while the connection is opened and the user logs
// in. A click on the picture hides it early; start-up goes on regardless.
class SplashWindow final : public QDialog {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *owner);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace sd
