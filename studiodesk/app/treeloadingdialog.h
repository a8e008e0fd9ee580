#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace sd {

// Shown while the folder tree loads; its information line and bar follow each folder read.
class TreeLoadingDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TreeLoadingDialog(QWidget *owner);

    // Writes the line and the bar and repaints at once: loading blocks the event loop.
    void showProgress(const QString &info, int percent);

    QLabel *Label1 = nullptr;
    QLabel *lbInfo = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *btCancel = nullptr;
};

} // namespace sd
