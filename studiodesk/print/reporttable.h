#pragma once

#include "common/sheet/table.h"
#include "studiodesk/data/record.h"
#include "studiodesk/print/periodrange.h"
#include "studiodesk/print/reportqueries.h"

#include <QDir>
#include <QString>

// A period report as a table for a spreadsheet: from the rows its statement read, with
// the columns its pages show, not from the drawn pages.
namespace sd::print {

// The report's title as its layout prints it (lbCaption of the template in force, a
// studio's own from `templates` included); the template's name when it has none.
QString reportTitle(Report report, const QDir &templates);

// The title, the period line (periodLine) and the columns of the built-in layout: its
// captions and widths, in its order.
sheet::Table reportTable(Report report, const Period &period, const QDir &templates);

// A row per record, each cell of its column's type (order numbers and counts as
// integers, amounts exact to the fen, days as dates), then the 总计 line with the sums
// the pages end with. A percentage of an order without turnover is the report's dash.
sheet::RowList reportRows(Report report, const data::RecordList &rows);

} // namespace sd::print
