#pragma once

#include "report/datasource.h"
#include "report/decimal.h"
#include "studiodesk/print/templates.h"

#include <QDateTime>
#include <QDir>

// The turnover report's source rows, made one at a time as a forward-only query hands
// them out, and its template as the program fills it in.
namespace sd::bench {

class SyntheticTurnover final : public report::DataSource {
public:
    explicit SyntheticTurnover(int rows) : m_rows(rows) {}
    QStringList columns() const override
    {
        return {QStringLiteral("dwid"),  QStringLiteral("baby_name"), QStringLiteral("paishe_date"),
                QStringLiteral("jiage"), QStringLiteral("houqi"),     QStringLiteral("income_jiage")};
    }
    bool next(QVariantList &row) override
    {
        if (m_next >= m_rows)
            return false;
        const int i = m_next++;
        const std::int64_t jiage = 50000 + (i * 7919) % 300000; // fen
        const std::int64_t houqi = (i * 104729) % 80000;
        row = {i + 1,
               QStringLiteral("宝宝%1").arg(i + 1),
               QDateTime(QDate(2010, 1, 1).addDays(i / 60), QTime(10, 0)),
               QVariant::fromValue(*report::Decimal::fromUnits(jiage, 2)),
               QVariant::fromValue(*report::Decimal::fromUnits(houqi, 2)),
               QVariant::fromValue(*report::Decimal::fromUnits(jiage, 2))};
        return true;
    }

private:
    int m_rows;
    int m_next = 0;
};

inline report::Template turnoverTemplate()
{
    static const report::Template t = [] {
        auto loaded = print::loadTemplate(QStringLiteral("income"), QDir(QStringLiteral("/nonexistent")));
        report::Template out = *loaded;
        out.setText(QStringLiteral("lbDate"), QStringLiteral("时间:2010-1-1到2010-12-31 23:59:59"));
        return out;
    }();
    return t;
}

} // namespace sd::bench
