#include "studiodesk/print/workorderoutput.h"

#include "report/docfile.h"
#include "report/render.h"
#include "studiodesk/core/printers.h"
#include "studiodesk/print/workorder.h"

namespace sd::print {

QString SheetOutput::caption() const
{
    switch (kind) {
    case Kind::Printer:
        break;
    case Kind::PdfFile:
        return QStringLiteral("PDF 文件...");
    case Kind::Preview:
        return QStringLiteral("预览");
    }
    return printer;
}

QList<SheetOutput> sheetOutputs(const QStringList &printers)
{
    QList<SheetOutput> outputs;
    for (const QString &name : printers)
        outputs.append({SheetOutput::Kind::Printer, name});
    outputs.append({SheetOutput::Kind::PdfFile, {}});
    outputs.append({SheetOutput::Kind::Preview, {}});
    return outputs;
}

bool sendWorkOrders(const SheetOutput &output, const QList<int> &orders, const SheetBuilder &build,
                    SheetDevices &devices, QString *error)
{
    QString message;
    const auto fail = [&] {
        if (error)
            *error = message;
        return false;
    };
    report::Document sheets;
    for (const int dwid : orders) {
        message.clear();
        const std::optional<report::Document> sheet = build(dwid, &message);
        if (!sheet) {
            if (!message.isEmpty())
                return fail();
            continue;
        }
        if (output.kind != SheetOutput::Kind::Printer) {
            sheets.pages += sheet->pages;
            continue;
        }
        // A printer that has gone since it was chosen leaves the sheet to the default one.
        const bool listed = printerIndexByName(printers().names(), output.printer) >= 0;
        if (!devices.printSheet(*sheet, dwid, listed ? output.printer : QString(), &message))
            return fail();
    }
    if (sheets.pages.isEmpty())
        return true;
    if (output.kind == SheetOutput::Kind::Preview) {
        devices.preview(sheets);
        return true;
    }
    const QString path = report::withDefaultSuffix(devices.choosePdfFile(), QStringLiteral("pdf"));
    if (path.isEmpty())
        return true;
    if (!report::exportPdf(sheets, path, &message))
        return fail();
    return true;
}

} // namespace sd::print
