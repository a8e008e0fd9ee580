#pragma once

#include "report/builder.h"
#include "report/datasource.h"
#include "report/document.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/record.h"
#include "studiodesk/print/letterhead.h"
#include "studiodesk/print/periodrange.h"
#include "studiodesk/print/reportqueries.h"

#include <QDate>
#include <QDir>
#include <QString>

#include <optional>

// Builds the client's printed pages: the work order of one order and the period reports.
// Building measures text, so it needs a QGuiApplication.
namespace sd::print {

// What a percentage of an order without turnover, and the average package price of a
// period without orders, print: a dash, since there is no number to show.
inline constexpr char16_t kNoValueText[] = u"-";

// The folder whose templates replace the built-in ones.
QDir templateFolder();

// The rows of a statement for the engine, with money handed over as exact decimals.
class RecordSource final : public report::DataSource {
public:
    explicit RecordSource(const data::RecordList &rows);
    QStringList columns() const override;
    bool next(QVariantList &row) override;
    std::int64_t expectedRows() const override { return m_rows.size(); }

private:
    const data::RecordList &m_rows;
    QStringList m_columns;
    qsizetype m_next = 0;
};

// The sheet of `order`, with `config`'s particulars and pictures (Letterhead::of, picture
// files from the working folder) and the workstation's `today`. Nothing, with `error`, for
// an order workOrderRefusal refuses.
std::optional<report::Document> buildWorkOrder(const data::Record &order, const AppConfig &config, QDate today,
                                               const QDir &templates, QString *error = nullptr);

// The report for the period, its statement run on `db`, with the studio of appConfig(),
// the settings in force. `progress` hears how far the layout has got and may stop it (the
// error is then report::cancelledError()).
std::optional<report::Document> buildPeriodReport(data::Database &db, Report report, const Period &period,
                                                  const QDir &templates, QString *error = nullptr,
                                                  const report::BuildProgress &progress = {});
// The same over rows already read.
std::optional<report::Document> buildPeriodReport(const data::RecordList &rows, Report report, const Period &period,
                                                  const QDir &templates, QString *error = nullptr,
                                                  const report::BuildProgress &progress = {});
// The same with the studio given.
std::optional<report::Document> buildPeriodReport(const data::RecordList &rows, Report report, const Period &period,
                                                  const Letterhead &studio, const QDir &templates,
                                                  QString *error = nullptr, const report::BuildProgress &progress = {});

} // namespace sd::print
