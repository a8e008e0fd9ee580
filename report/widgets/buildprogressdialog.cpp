#include "report/widgets/buildprogressdialog.h"

#include <algorithm>

namespace sd::report {

namespace {

int g_defaultShowAfterMs = 400;

} // namespace

BuildProgressDialog::BuildProgressDialog(QWidget *parent, const QString &label, int showAfterMs)
    : m_progress(parent, label, QStringLiteral("生成报表"), QStringLiteral("BuildProgressDialog"),
                 showAfterMs < 0 ? g_defaultShowAfterMs : showAfterMs)
{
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
    return m_progress.step(rowsRead, rowsExpected);
}

} // namespace sd::report
