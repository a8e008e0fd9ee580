#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace sd {

// Shown while the folder tree loads; its information line and bar follow each folder read.
class TreeLoadingDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TreeLoadingDialog(QWidget *owner);

    // Writes the line and the bar and repaints at once: loading blocks the event loop.
    void showProgress(const QString &info, int percent);

private:
    QLabel *m_infoLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
};

} // namespace sd
