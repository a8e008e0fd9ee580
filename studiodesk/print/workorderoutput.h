#pragma once

#include "report/document.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Where the work-order command sends its sheets, and what each way does with them.
namespace sd::print {

// One entry of the work order's printer chooser.
struct SheetOutput {
    enum class Kind { Printer, PdfFile, Preview };
    Kind kind = Kind::Printer;
    QString printer; // for Printer: its name as the system lists it

    // What the chooser lists: the printer's name, "PDF 文件..." or "预览".
    QString caption() const;
    bool operator==(const SheetOutput &) const = default;
};

// The chooser's entries: every installed printer in the system's order, then a PDF file and
// the preview, so that a workstation without a printer can still see and keep its sheets.
QList<SheetOutput> sheetOutputs(const QStringList &printers);

// What sending the sheets asks of the windows.
class SheetDevices {
public:
    virtual ~SheetDevices() = default;
    // The PDF file to write, as the user named it; "" when cancelled.
    virtual QString choosePdfFile() = 0;
    // Prints the sheet of the order `dwid` as one print job on the printer `printer` (""
    // is the system's default printer); false, with `error`, when the printer fails.
    virtual bool printSheet(const report::Document &sheet, int dwid, const QString &printer, QString *error) = 0;
    // Shows `sheets` in the preview window and returns when it is closed.
    virtual void preview(const report::Document &sheets) = 0;
};

// The sheet of the order `dwid`: nullopt without an error when the order no longer exists
// (it is skipped), with one when the sheet cannot be built.
using SheetBuilder = std::function<std::optional<report::Document>(int dwid, QString *error)>;

// Sends the sheets of `orders`, in that order, to `output`:
// - a printer: each sheet as it is built, one print job per order, on that printer while the
//   system still lists it and on the default printer once it does not;
// - a PDF file: all sheets as the pages of one file, asked for after they are built, with
//   ".pdf" added to a name without a suffix;
// - the preview: all sheets in one preview window.
// With no sheet to send nothing is asked or shown. False, with `error`, when a sheet cannot
// be built or printed or the file cannot be written; sheets already printed stay printed.
bool sendWorkOrders(const SheetOutput &output, const QList<int> &orders, const SheetBuilder &build,
                    SheetDevices &devices, QString *error = nullptr);

} // namespace sd::print
