// Printing: the work order, the period reports and the printer list.
#include "report/widgets/buildprogressdialog.h"
#include "report/widgets/previewwindow.h"
#include "report/widgets/printing.h"
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/printers.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/print/reportbuild.h"
#include "studiodesk/print/widgets/perioddialog.h"
#include "studiodesk/print/widgets/printerlistdialog.h"
#include "studiodesk/print/widgets/printeroutput.h"
#include "studiodesk/print/widgets/printerpickerdialog.h"
#include "studiodesk/print/workorder.h"

#include <QPrinter>

#include <algorithm>

namespace sd {

namespace {

void reportFailure(const QString &error)
{
    prompter().message(QStringLiteral("打印失败: %1").arg(error), QStringLiteral("错误"), MessageIcon::Error);
}

} // namespace

void MainWindow::printWorkOrders()
{
    orders::OrderListView *list = focusedList();
    if (!list)
        return;
    const QStringList installed = printers().names();
    QString chosen;
    {
        print::PrinterPickerDialog chooser(chosen, installed, this);
        if (chooser.exec() != QDialog::Accepted)
            return;
    }
    QList<int> positions = list->selectedPositions();
    std::sort(positions.begin(), positions.end(), std::greater<>());
    for (int position : positions) {
        if (!m_orders.openOrderById(list->orderModel().dwidAt(position)))
            continue;
        // A printer that has gone since it was chosen leaves the sheet to the default one.
        const int index = print::printerIndexByName(printers().names(), chosen);
        const std::unique_ptr<QPrinter> printer =
            print::printerFactory()(index >= 0 ? printers().names().at(index) : QString());
        // The print queue names the sheet by its order.
        printer->setDocName(QStringLiteral("摄影工作单 %1").arg(m_orders.current().integer(u"dwid")));
        QString error;
        const std::optional<report::Document> sheet = print::buildWorkOrder(
            m_orders.current(), appConfig(), QDate::currentDate(), print::templateFolder(), &error);
        if (!sheet || !report::printDocument(*sheet, *printer, &error)) {
            reportFailure(error);
            return;
        }
    }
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
    {
        report::BuildProgressDialog progress(this);
        pages = print::buildPeriodReport(m_db, report, period, print::templateFolder(), &error, progress.callback());
    }
    if (!pages) {
        if (error != report::cancelledError())
            reportFailure(error);
        return;
    }
    report::showPreview(*pages, this);
}

void MainWindow::reportTurnover()
{
    runReport(static_cast<int>(print::Report::Income), Guard::IncomeReport);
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
