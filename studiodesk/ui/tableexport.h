#pragma once

#include "common/sheet/table.h"
#include "common/widgets/delayedprogress.h"

#include <QString>

class QProgressDialog;
class QWidget;

// Exporting a table (an order list, a report) to a spreadsheet file the user chooses.
namespace sd::ui {

// The export dialogs' file types; the first is what a name typed without a suffix gets.
QString exportFilter();

// The sign of life while a long table is written. It stays hidden for a short one; after
// `showAfterMs` it appears, window-modal over `parent`, with the share of rows written,
// keeps the windows painted, and its 取消 button stops the writing.
class ExportProgressDialog final {
public:
    // showAfterMs < 0: the delay set with setDefaultShowAfterMs (400 ms unless a test
    // changes it).
    explicit ExportProgressDialog(QWidget *parent, int showAfterMs = -1);
    ~ExportProgressDialog();
    ExportProgressDialog(const ExportProgressDialog &) = delete;
    ExportProgressDialog &operator=(const ExportProgressDialog &) = delete;

    // One report of progress, as sheet::WriteProgress gives it; false once cancelled.
    bool step(qsizetype written, qsizetype total);

    QProgressDialog &dialog() const { return m_progress.dialog(); }

    static int defaultShowAfterMs();
    static void setDefaultShowAfterMs(int ms);

private:
    widgets::DelayedProgress m_progress;
};

// Writes the table to `path`, XLSX or CSV by its suffix, with the progress window over
// `parent`. A failure, or a name with neither suffix, is told through prompter(); a
// cancel leaves no file and says nothing. True when the file was written.
bool exportTableTo(QWidget *parent, const QString &path, const sheet::Table &table, const sheet::Rows &rows);

// Asks for the file first (our save dialog, opened on `suggestedName`), then as above;
// false also when the dialog was cancelled.
bool exportTable(QWidget *parent, const sheet::Table &table, const sheet::Rows &rows, const QString &suggestedName);

} // namespace sd::ui
