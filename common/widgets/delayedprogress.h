#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <memory>

class QProgressDialog;
class QWidget;

namespace sd::widgets {

// The sign of life while long work holds the event loop (a report laid out, a table
// written). It stays hidden for short work; after `showAfterMs` it appears, window-modal
// over `parent`, with the share done (a busy bar while the whole is not known), keeps the
// windows painted, and its 取消 button asks the work to stop.
class DelayedProgress final {
public:
    DelayedProgress(QWidget *parent, const QString &label, const QString &title, const QString &objectName,
                    int showAfterMs);
    ~DelayedProgress();
    DelayedProgress(const DelayedProgress &) = delete;
    DelayedProgress &operator=(const DelayedProgress &) = delete;

    // `done` of `total` (total <= 0: not known); false once cancelled.
    bool step(std::int64_t done, std::int64_t total);

    QProgressDialog &dialog() const { return *m_dialog; }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_clock;
    int m_showAfterMs;
};

} // namespace sd::widgets
