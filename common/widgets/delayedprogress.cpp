#include "common/widgets/delayedprogress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>
#include <limits>

namespace sd::widgets {

namespace {

int clamped(std::int64_t n)
{
    return static_cast<int>(std::clamp<std::int64_t>(n, 0, std::numeric_limits<int>::max()));
}

} // namespace

DelayedProgress::DelayedProgress(QWidget *parent, const QString &label, const QString &title, const QString &objectName,
                                 int showAfterMs)
    : m_dialog(std::make_unique<QProgressDialog>(label, QStringLiteral("取消"), 0, 0, parent)),
      m_showAfterMs(std::max(showAfterMs, 0))
{
    m_dialog->setObjectName(objectName);
    m_dialog->setWindowTitle(title);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    // The dialog shows itself on its own clock otherwise, also after work that was quick.
    m_dialog->reset();
    m_dialog->hide();
    m_clock.start();
}

DelayedProgress::~DelayedProgress() = default;

bool DelayedProgress::step(std::int64_t done, std::int64_t total)
{
    if (m_dialog->wasCanceled())
        return false; // cancelling hid the dialog; it stays hidden
    if (!m_dialog->isVisible()) {
        if (m_clock.elapsed() < m_showAfterMs)
            return true;
        m_dialog->show();
    }
    if (total > 0) {
        m_dialog->setMaximum(clamped(total));
        m_dialog->setValue(clamped(std::min(done, total)));
    } else {
        m_dialog->setRange(0, 0);
    }
    // The work holds the event loop: this is where the windows repaint and 取消 is seen.
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

} // namespace sd::widgets
