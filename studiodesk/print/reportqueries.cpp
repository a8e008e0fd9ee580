#include "studiodesk/print/reportqueries.h"

#include "studiodesk/data/schema.h"

#include <QStringList>

namespace sd::print {

namespace {

QString lines(std::initializer_list<const char *> parts)
{
    QStringList out;
    for (const char *p : parts)
        out.append(QString::fromLatin1(p));
    return out.join(QLatin1Char('\n'));
}

} // namespace

Guard reportGuard(Report report)
{
    switch (report) {
    case Report::Income:
        return Guard::IncomeReport;
    case Report::Design:
    case Report::Design2:
        return Guard::DesignerWages;
    case Report::Sheying:
    case Report::Sheying2:
        return Guard::CameramanWages;
    }
    return Guard::IncomeReport;
}

QString templateName(Report report)
{
    switch (report) {
    case Report::Income:
        return QStringLiteral("income");
    case Report::Design:
        return QStringLiteral("design");
    case Report::Design2:
        return QStringLiteral("design2");
    case Report::Sheying:
        return QStringLiteral("sheying");
    case Report::Sheying2:
        return QStringLiteral("sheying2");
    }
    return {};
}

QString reportStatement(Report report)
{
    switch (report) {
    case Report::Income:
        return lines({"select dwid,baby_name,paishe_date,jiage,houqi,income_jiage,",
                      "cameraman_price+design_price+xiangce_price+yewu_money as chengben,",
                      "income_jiage-(cameraman_price+design_price+xiangce_price+yewu_money) as maoli", "from t_orders",
                      "where status>20 and paishe_date between ? and ?", "order by paishe_date,dwid"});
    case Report::Design:
        return lines({"select t_staff.account,t_staff.name,count(*) as ncount,",
                      "sum(design_price) as design_price,sum(design_number) as design_number", "from",
                      "t_orders,t_staff", "where t_orders.xiangce_date between ? and ? and",
                      "t_orders.zhizuo_dwid=t_staff.dwid and t_orders.status>=40",
                      "group by t_staff.account,t_staff.name", "order by ncount"});
    case Report::Design2:
        return lines({"select t_staff.account,t_staff.name,t_orders.*", "from", "t_orders,t_staff",
                      "where t_orders.xiangce_date between ? and ? and",
                      "t_orders.zhizuo_dwid=t_staff.dwid and t_orders.status>=40",
                      "order by t_staff.name,t_orders.dwid"});
    case Report::Sheying:
        return lines({"select t_staff.account,t_staff.name,count(*) as ncount,",
                      "sum(cameraman_price) as cameraman_price ", "from", "t_orders,t_staff",
                      "where t_orders.zhizuo_date between ? and ? and",
                      "t_orders.cameraman_dwid=t_staff.dwid and t_orders.status>=30",
                      "group by t_staff.account,t_staff.name", "order by ncount"});
    case Report::Sheying2:
        return lines({"select t_staff.account,t_staff.name,t_orders.*", "from", "t_orders,t_staff",
                      "where t_orders.zhizuo_date between ? and ? and",
                      "t_orders.cameraman_dwid=t_staff.dwid and t_orders.status>=30",
                      "order by t_staff.name,t_orders.dwid"});
    }
    return {};
}

data::RecordList selectReport(data::Database &db, Report report, const Period &period)
{
    const QVariantList bounds{db.bind(data::ColumnType::Date, period.from), db.bind(data::ColumnType::Date, period.to)};
    // Columns named like an order column are typed by it (the sums keep the names of what
    // they add up); the two computed amounts are typed here.
    data::RecordList rows = db.select(reportStatement(report), bounds, &data::ordersTable());
    if (report == Report::Income) {
        for (data::Record &row : rows) {
            for (const char16_t *name : {u"chengben", u"maoli"}) {
                const QVariant raw = row.value(name);
                row.setValue(name, raw.isNull() ? QVariant() : db.dialect().fromSql(data::ColumnType::Money, raw));
            }
        }
    }
    return rows;
}

} // namespace sd::print
