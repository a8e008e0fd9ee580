#include "studiodesk/ui/tableexport.h"

#include "common/sheet/tablefile.h"
#include "common/widgets/filedialog.h"
#include "studiodesk/core/prompter.h"

#include <QDir>

#include <algorithm>

namespace sd::ui {

namespace {

int g_defaultShowAfterMs = 400;

void tell(const QString &text)
{
    prompter().message(text, QStringLiteral("导出"), MessageIcon::Error);
}

} // namespace

QString exportFilter()
{
    return QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)");
}

ExportProgressDialog::ExportProgressDialog(QWidget *parent, int showAfterMs)
    : m_progress(parent, QStringLiteral("正在导出,请稍候......"), QStringLiteral("导出"),
                 QStringLiteral("ExportProgressDialog"), showAfterMs < 0 ? g_defaultShowAfterMs : showAfterMs)
{
}

ExportProgressDialog::~ExportProgressDialog() = default;

int ExportProgressDialog::defaultShowAfterMs()
{
    return g_defaultShowAfterMs;
}

void ExportProgressDialog::setDefaultShowAfterMs(int ms)
{
    g_defaultShowAfterMs = std::max(ms, 0);
}

bool ExportProgressDialog::step(qsizetype written, qsizetype total)
{
    return m_progress.step(written, total);
}

bool exportTableTo(QWidget *parent, const QString &path, const sheet::Table &table, const sheet::Rows &rows)
{
    const std::optional<sheet::FileFormat> format = sheet::formatOfPath(path);
    if (!format) {
        tell(QStringLiteral("没有导出 %1：文件名须以 .xlsx 或 .csv 结尾，请重新导出并选择其一。")
                 .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    sheet::WriteOutcome outcome;
    {
        ExportProgressDialog progress(parent);
        outcome = sheet::writeTable(path, *format, table, rows, [&progress](qsizetype written, qsizetype total) {
            return progress.step(written, total);
        });
    }
    if (outcome.state == sheet::WriteOutcome::State::Failed)
        tell(QStringLiteral("导出失败，文件没有写成。\n%1\n请检查磁盘空间和文件夹的写入权限，或另选一个位置。")
                 .arg(outcome.error));
    return outcome.state == sheet::WriteOutcome::State::Written;
}

bool exportTable(QWidget *parent, const sheet::Table &table, const sheet::Rows &rows, const QString &suggestedName)
{
    // Opened where our dialogs were last left, with only the name filled in: a name alone
    // as its start would open it in the working folder, beside the database.
    FileDialog dialog(FileDialog::Purpose::Save, parent, QStringLiteral("导出"), {}, exportFilter());
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString path = dialog.selectedFiles().value(0);
    return !path.isEmpty() && exportTableTo(parent, path, table, rows);
}

} // namespace sd::ui
