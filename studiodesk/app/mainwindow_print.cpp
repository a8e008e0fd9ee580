// Printing: the work order, the period reports and the printer list.
#include "common/widgets/filedialog.h"
#include "report/widgets/buildprogressdialog.h"
#include "report/widgets/previewwindow.h"
#include "report/widgets/printing.h"
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/printers.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/print/reportbuild.h"
#include "studiodesk/print/reporttable.h"
#include "studiodesk/print/widgets/perioddialog.h"
#include "studiodesk/print/widgets/printerlistdialog.h"
#include "studiodesk/print/widgets/printeroutput.h"
#include "studiodesk/print/widgets/printerpickerdialog.h"
#include "studiodesk/print/widgets/turnoverchartdialog.h"
#include "studiodesk/print/workorderoutput.h"
#include "studiodesk/ui/tableexport.h"

#include <QPrinter>

#include <algorithm>

namespace sd {

namespace {

void reportFailure(const QString &error)
{
    prompter().message(QStringLiteral("打印失败: %1").arg(error), QStringLiteral("错误"), MessageIcon::Error);
}

// The work order's file dialog, printers and preview window.
class WorkOrderDevices final : public print::SheetDevices {
public:
    explicit WorkOrderDevices(QWidget *owner) : m_owner(owner) {}

    QString choosePdfFile() override
    {
        return chooseSaveFile(m_owner, QStringLiteral("导出PDF"), QStringLiteral("PDF 文件 (*.pdf)"));
    }
    bool printSheet(const report::Document &sheet, int dwid, const QString &printer, QString *error) override
    {
        const std::unique_ptr<QPrinter> device = print::printerFactory()(printer);
        // The print queue names the sheet by its order.
        device->setDocName(QStringLiteral("摄影工作单 %1").arg(dwid));
        return report::printDocument(sheet, *device, error);
    }
    void preview(const report::Document &sheets) override { report::showPreview(sheets, m_owner); }

private:
    QWidget *m_owner;
};

} // namespace

void MainWindow::printWorkOrders()
{
    orders::OrderListView *list = focusedList();
    if (!list)
        return;
    print::SheetOutput output;
    {
        print::PrinterPickerDialog chooser(output, print::sheetOutputs(printers().names()), this);
        if (chooser.exec() != QDialog::Accepted)
            return;
    }
    QList<int> positions = list->selectedPositions();
    std::sort(positions.begin(), positions.end(), std::greater<>());
    QList<int> dwids;
    for (int position : positions)
        dwids.append(list->orderModel().dwidAt(position));
    const print::SheetBuilder build = [this](int dwid, QString *error) -> std::optional<report::Document> {
        if (!m_orders.openOrderById(dwid))
            return std::nullopt;
        return print::buildWorkOrder(m_orders.current(), appConfig(), QDate::currentDate(), print::templateFolder(),
                                     error);
    };
    WorkOrderDevices devices(this);
    QString error;
    if (!print::sendWorkOrders(output, dwids, build, devices, &error))
        reportFailure(error);
}

void MainWindow::showPrinters()
{
    print::PrinterListDialog list(printers().names(), this);
    list.exec();
}

void MainWindow::runReport(int which, ReportedGuard guard)
{
    const auto report = static_cast<print::Report>(which);
    Q_ASSERT(print::reportGuard(report) == guard.guard());
    if (!checkRight(guard, appState()))
        return;
    print::Period period;
    {
        print::PeriodDialog chooser(period, this);
        if (chooser.exec() != QDialog::Accepted)
            return;
    }
    QString error;
    std::optional<report::Document> pages;
    const data::RecordList rows = print::selectReport(m_db, report, period);
    {
        report::BuildProgressDialog progress(this);
        pages = print::buildPeriodReport(rows, report, period, print::templateFolder(), &error, progress.callback());
    }
    if (!pages) {
        if (error != report::cancelledError())
            reportFailure(error);
        return;
    }
    // The preview's export writes the rows the pages were built from.
    const sheet::Table table = print::reportTable(report, period, print::templateFolder());
    const sheet::RowList cells = print::reportRows(report, rows);
    const QString name =
        QStringLiteral("%1 %2-%3")
            .arg(table.title, period.from.date().toString(u"yyyyMMdd"), period.to.date().toString(u"yyyyMMdd"));
    const report::PreviewCommand exportTable{QStringLiteral("btExport"), QStringLiteral("导出表格"),
                                             [&](QWidget *window) { ui::exportTable(window, table, cells, name); }};
    report::showPreview(*pages, this, {exportTable});
}

void MainWindow::reportTurnover()
{
    runReport(static_cast<int>(print::Report::Income), Guard::IncomeReport);
}

void MainWindow::showTurnoverChart()
{
    // The chart shows the turnover report's sums, so it asks the report's right.
    if (!checkRight(Guard::IncomeReport, appState()))
        return;
    print::TurnoverChartDialog chart(m_db, QDate::currentDate(), this);
    chart.exec();
}

void MainWindow::reportDesignerWages()
{
    runReport(static_cast<int>(print::Report::Design), Guard::DesignerWages);
}

void MainWindow::reportDesignerWageDetails()
{
    runReport(static_cast<int>(print::Report::Design2), Guard::DesignerWages);
}

void MainWindow::reportCameramanWages()
{
    runReport(static_cast<int>(print::Report::Sheying), Guard::CameramanWages);
}

void MainWindow::reportCameramanWageDetails()
{
    runReport(static_cast<int>(print::Report::Sheying2), Guard::CameramanWages);
}

} // namespace sd
