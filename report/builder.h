#pragma once

#include "report/datasource.h"
#include "report/document.h"
#include "report/template.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace sd::report {

// Told how far a build has got: the rows laid out so far and the source's expectedRows()
// (-1: not known). Returning false stops the build.
using BuildProgress = std::function<bool(std::int64_t rowsRead, std::int64_t rowsExpected)>;

struct BuildOptions {
    QDate today = QDate::currentDate(); // [DATE]
    QLocale locale;                     // dates in texts
    QString undefinedText;              // what a division by zero prints
    // Called before the first row, after every `progressEvery` rows and after the last one.
    BuildProgress progress;
    int progressEvery = 100;
};

// The error of a build that its progress callback stopped.
QString cancelledError();

// Lays the template out over the rows of `rows` (may be null: no data rows).
//
// On every page the page header prints at its design position and the page footer at the
// foot of the printable area. The column header, data rows and data footer stack downwards
// from the column header's design position (the data band's, without a column header): the
// column header before the first row and again at the top of every following page, one data
// band per row, the data footer after the last row, moved to a new page when it does not fit.
// A report without rows still prints its column header and data footer (totals of nothing).
// Texts that need the totals or the page count are completed once the last row is in, so
// [TOTALPAGES] and SUM/AVG/COUNT are exact wherever they stand; the rows are read only once.
//
// nullopt, with `error` set, when a text names a column the rows do not have, or with
// cancelledError() when the progress callback stopped the build.
// Measuring text needs a QGuiApplication.
std::optional<Document> buildReport(const Template &report, DataSource *rows, const BuildOptions &options = {},
                                    QString *error = nullptr);

} // namespace sd::report
