#pragma once

#include "studiodesk/core/rights.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/record.h"
#include "studiodesk/print/periodrange.h"

#include <QString>

// The five period reports: what each selects and who may run it.
namespace sd::print {

enum class Report { Income, Design, Design2, Sheying, Sheying2 };

// The guard of the menu entry; the turnover report asks for the bit the rights editor
// labels "删除目录", exactly as stored masks expect.
Guard reportGuard(Report report);

// The name of the report's template.
QString templateName(Report report);

// The statement, its lines joined with line breaks; the two bounds are bound by position.
QString reportStatement(Report report);

// Runs the statement for the period. Amounts come back as sd::Money on both engines,
// the computed ones (chengben, maoli, the sums) included.
data::RecordList selectReport(data::Database &db, Report report, const Period &period);

} // namespace sd::print
