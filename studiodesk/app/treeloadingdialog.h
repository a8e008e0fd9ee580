#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

namespace sd {

// Shown while the folder tree loads; its information line and bar follow each folder read.
class TreeLoadingDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TreeLoadingDialog(QWidget *owner);

    // Writes the line and the bar, and repaints at once (loading blocks the event loop)
    // unless it painted less than kPaintEveryMs ago.
    void showProgress(const QString &info, int percent);

    static constexpr qint64 kPaintEveryMs = 100;

private:
    QElapsedTimer m_sincePainted;
    QLabel *m_infoLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
};

} // namespace sd
