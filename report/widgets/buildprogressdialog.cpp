#include "report/widgets/buildprogressdialog.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>
#include <limits>

namespace sd::report {

namespace {

int clamped(std::int64_t n)
{
    return static_cast<int>(std::clamp<std::int64_t>(n, 0, std::numeric_limits<int>::max()));
}

int g_defaultShowAfterMs = 400;

} // namespace

BuildProgressDialog::BuildProgressDialog(QWidget *parent, const QString &label, int showAfterMs)
    : m_dialog(std::make_unique<QProgressDialog>(label, QStringLiteral("取消"), 0, 0, parent)),
      m_showAfterMs(showAfterMs < 0 ? g_defaultShowAfterMs : showAfterMs)
{
    m_dialog->setObjectName(QStringLiteral("BuildProgressDialog"));
    m_dialog->setWindowTitle(QStringLiteral("生成报表"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    // The dialog shows itself on its own clock otherwise, also after a build that was quick.
    m_dialog->reset();
    m_dialog->hide();
    m_clock.start();
}

BuildProgressDialog::~BuildProgressDialog() = default;

int BuildProgressDialog::defaultShowAfterMs()
{
    return g_defaultShowAfterMs;
}

void BuildProgressDialog::setDefaultShowAfterMs(int ms)
{
    g_defaultShowAfterMs = std::max(ms, 0);
}

BuildProgress BuildProgressDialog::callback()
{
    return [this](std::int64_t rowsRead, std::int64_t rowsExpected) { return step(rowsRead, rowsExpected); };
}

bool BuildProgressDialog::step(std::int64_t rowsRead, std::int64_t rowsExpected)
{
    if (m_dialog->wasCanceled())
        return false; // cancelling hid the dialog; it stays hidden
    if (!m_dialog->isVisible()) {
        if (m_clock.elapsed() < m_showAfterMs)
            return true;
        m_dialog->show();
    }
    if (rowsExpected > 0) {
        m_dialog->setMaximum(clamped(rowsExpected));
        m_dialog->setValue(clamped(std::min(rowsRead, rowsExpected)));
    } else {
        m_dialog->setRange(0, 0); // busy: the count is not known
    }
    // The build holds the event loop: this is where the windows repaint and 取消 is seen.
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

} // namespace sd::report
