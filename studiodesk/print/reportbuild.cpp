#include "studiodesk/print/reportbuild.h"

#include "report/builder.h"
#include "report/decimal.h"
#include "studiodesk/data/money.h"
#include "studiodesk/print/templates.h"
#include "studiodesk/print/workorder.h"

namespace sd::print {

namespace {

report::BuildOptions options()
{
    report::BuildOptions o;
    o.undefinedText = QString::fromUtf16(kNoValueText);
    return o;
}

} // namespace

QDir templateFolder()
{
    return QDir(QDir::current().filePath(QStringLiteral("templates")));
}

RecordSource::RecordSource(const data::RecordList &rows) : m_rows(rows)
{
    if (!m_rows.isEmpty())
        m_columns = m_rows.front().columns().names();
}

QStringList RecordSource::columns() const
{
    return m_columns;
}

bool RecordSource::next(QVariantList &row)
{
    if (m_next >= m_rows.size())
        return false;
    const QList<QVariant> &values = m_rows.at(m_next++).values();
    row.clear();
    row.reserve(values.size());
    for (const QVariant &v : values) {
        if (v.metaType() == QMetaType::fromType<Money>())
            row.append(QVariant::fromValue(*report::Decimal::fromUnits(v.value<Money>().fen(), 2)));
        else
            row.append(v);
    }
    return true;
}

std::optional<report::Document> buildWorkOrder(const data::Record &order, const AppConfig &config, QDate today,
                                               const QDir &templates, QString *error)
{
    if (const QString refusal = workOrderRefusal(order); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return std::nullopt;
    }
    std::optional<report::Template> sheet =
        loadTemplate(QStringLiteral("workorder"), templates, Letterhead::of(config), error);
    if (!sheet)
        return std::nullopt;
    for (const auto &[name, text] : workOrderTexts(order, config, today))
        sheet->setText(name, text);
    report::BuildOptions o = options();
    o.today = today;
    return report::buildReport(*sheet, nullptr, o, error);
}

std::optional<report::Document> buildPeriodReport(const data::RecordList &rows, Report report, const Period &period,
                                                  const QDir &templates, QString *error,
                                                  const report::BuildProgress &progress)
{
    return buildPeriodReport(rows, report, period, Letterhead::of(appConfig()), templates, error, progress);
}

std::optional<report::Document> buildPeriodReport(const data::RecordList &rows, Report report, const Period &period,
                                                  const Letterhead &studio, const QDir &templates, QString *error,
                                                  const report::BuildProgress &progress)
{
    std::optional<report::Template> layout = loadTemplate(templateName(report), templates, studio, error);
    if (!layout)
        return std::nullopt;
    layout->setText(QStringLiteral("lbDate"), periodLine(period));
    // A layout of the template folder may lack them; it then prints its own texts.
    layout->setText(QStringLiteral("Memo12"), reportContactText(studio));
    layout->setText(QStringLiteral("lbStudio"), reportStudioText(studio));
    RecordSource source(rows);
    // A period without rows still knows its columns from the statement's names; the
    // engine asks for them only to bind the data band, which then prints no row.
    report::BuildOptions o = options();
    o.progress = progress;
    return report::buildReport(*layout, rows.isEmpty() ? nullptr : &source, o, error);
}

std::optional<report::Document> buildPeriodReport(data::Database &db, Report report, const Period &period,
                                                  const QDir &templates, QString *error,
                                                  const report::BuildProgress &progress)
{
    return buildPeriodReport(selectReport(db, report, period), report, period, templates, error, progress);
}

} // namespace sd::print
