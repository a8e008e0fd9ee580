#include "studiodesk/print/reporttable.h"

#include "studiodesk/data/money.h"
#include "studiodesk/print/reportbuild.h"
#include "studiodesk/print/templates.h"

#include <cmath>
#include <optional>

namespace sd::print {

namespace {

using sheet::Cell;

enum class Value {
    Dwid,
    BabyName,
    BabySex,
    StaffName,
    Account,
    Count,
    PaisheDate,
    ZhizuoDate,
    Turnover, // jiage + houqi
    Received,
    PostSpending,
    PostShare, // houqi as a percentage of the turnover
    DesignNumber,
    DesignPrice,
    CameramanPrice,
};

struct ReportColumn {
    const char16_t *caption;
    int width; // as the layout's header box, 1/96 inch
    Value value;
    bool totalled = false; // the 总计 line sums it (averages the percentage)
};

// The columns of each built-in layout (its Header and Data boxes, left to right).
QList<ReportColumn> columnsOf(Report report)
{
    switch (report) {
    case Report::Income:
        return {{u"订单编号", 68, Value::Dwid},
                {u"宝宝姓名", 100, Value::BabyName},
                {u"拍摄日期", 96, Value::PaisheDate},
                {u"营业额(元)", 94, Value::Turnover, true},
                {u"实收(元)", 86, Value::Received, true},
                {u"后期(元)", 106, Value::PostSpending, true},
                {u"百分比(元)", 118, Value::PostShare, true}};
    case Report::Design:
        return {{u"设计师姓名", 88, Value::StaffName},
                {u"银行账号", 296, Value::Account},
                {u"设计数量", 85, Value::Count},
                {u"得分", 92, Value::DesignNumber},
                {u"设计金额(元)", 107, Value::DesignPrice, true}};
    case Report::Design2:
        return {{u"订单编号", 88, Value::Dwid},
                {u"宝宝姓名", 76, Value::BabyName},
                {u"宝宝性别", 74, Value::BabySex},
                {u"设计师", 110, Value::StaffName},
                {u"制作日期", 117, Value::ZhizuoDate},
                {u"得分", 96, Value::DesignNumber, true},
                {u"制作金额(元)", 107, Value::DesignPrice, true}};
    case Report::Sheying:
        return {{u"摄影师", 88, Value::StaffName},
                {u"银行账号", 356, Value::Account},
                {u"拍摄数量", 117, Value::Count},
                {u"工资(元)", 107, Value::CameramanPrice, true}};
    case Report::Sheying2:
        return {{u"订单编号", 88, Value::Dwid},        {u"宝宝姓名", 148, Value::BabyName},
                {u"宝宝性别", 74, Value::BabySex},     {u"摄影师", 134, Value::StaffName},
                {u"拍摄日期", 117, Value::PaisheDate}, {u"工资(元)", 107, Value::CameramanPrice, true}};
    }
    return {};
}

std::optional<Money> moneyOf(const data::Record &row, QStringView column)
{
    if (row.isNull(column))
        return std::nullopt;
    return row.money(column);
}

Cell amountCell(std::optional<Money> amount)
{
    return amount ? Cell::amount(amount->fen()) : Cell();
}

Cell textCell(const data::Record &row, QStringView column)
{
    return row.isNull(column) ? Cell() : Cell::text(row.text(column));
}

// The layouts print the day alone (their long date), whatever time the order holds.
Cell dayCell(const data::Record &row, QStringView column)
{
    const std::optional<QDateTime> when = row.date(column);
    return when ? Cell::date(when->date()) : Cell();
}

Cell integerCell(const data::Record &row, QStringView column)
{
    return row.isNull(column) ? Cell() : Cell::integer(row.value(column).toLongLong());
}

std::optional<Money> turnoverOf(const data::Record &row)
{
    const std::optional<Money> jiage = moneyOf(row, u"jiage");
    const std::optional<Money> houqi = moneyOf(row, u"houqi");
    if (!jiage || !houqi)
        return std::nullopt;
    return *jiage + *houqi;
}

// houqi * 100 / (houqi + jiage), as the layout works it out; nullopt without turnover.
std::optional<double> postShareOf(const data::Record &row)
{
    const std::optional<Money> turnover = turnoverOf(row);
    if (!turnover || turnover->fen() == 0)
        return std::nullopt;
    return static_cast<double>(row.money(u"houqi").fen()) * 100.0 / static_cast<double>(turnover->fen());
}

Cell percentCell(std::optional<double> share)
{
    if (!share)
        return Cell::text(QString::fromUtf16(kNoValueText));
    return Cell::amount(std::llround(*share * 100.0));
}

Cell cellOf(const data::Record &row, Value value)
{
    switch (value) {
    case Value::Dwid:
        return integerCell(row, u"dwid");
    case Value::BabyName:
        return textCell(row, u"baby_name");
    case Value::BabySex:
        return textCell(row, u"baby_sex");
    case Value::StaffName:
        return textCell(row, u"name");
    case Value::Account:
        return textCell(row, u"account");
    case Value::Count:
        return integerCell(row, u"ncount");
    case Value::PaisheDate:
        return dayCell(row, u"paishe_date");
    case Value::ZhizuoDate:
        return dayCell(row, u"zhizuo_date");
    case Value::Turnover:
        return amountCell(turnoverOf(row));
    case Value::Received:
        return amountCell(moneyOf(row, u"income_jiage"));
    case Value::PostSpending:
        return amountCell(moneyOf(row, u"houqi"));
    case Value::PostShare:
        return percentCell(postShareOf(row));
    case Value::DesignNumber:
        return integerCell(row, u"design_number");
    case Value::DesignPrice:
        return amountCell(moneyOf(row, u"design_price"));
    case Value::CameramanPrice:
        return amountCell(moneyOf(row, u"cameraman_price"));
    }
    return {};
}

// The average of the orders that have a share, as AVG leaves out what has no value.
Cell averageShare(const data::RecordList &rows)
{
    double total = 0;
    int counted = 0;
    for (const data::Record &row : rows) {
        if (const std::optional<double> share = postShareOf(row)) {
            total += *share;
            ++counted;
        }
    }
    return percentCell(counted > 0 ? std::optional<double>(total / counted) : std::nullopt);
}

} // namespace

QString reportTitle(Report report, const QDir &templates)
{
    if (const std::optional<report::Template> layout = loadTemplate(templateName(report), templates)) {
        if (const report::ReportObject *caption = layout->object(QStringLiteral("lbCaption")))
            if (!caption->text.source().isEmpty())
                return caption->text.source();
    }
    return templateName(report);
}

sheet::Table reportTable(Report report, const Period &period, const QDir &templates)
{
    sheet::Table table;
    table.title = reportTitle(report, templates);
    table.notes = {periodLine(period)};
    for (const ReportColumn &c : columnsOf(report))
        table.columns.append({QString::fromUtf16(c.caption), c.width});
    return table;
}

sheet::RowList reportRows(Report report, const data::RecordList &rows)
{
    const QList<ReportColumn> columns = columnsOf(report);
    sheet::RowList list;
    QList<qint64> sums(columns.size(), 0);
    for (const data::Record &row : rows) {
        QList<Cell> cells;
        cells.reserve(columns.size());
        for (qsizetype c = 0; c < columns.size(); ++c) {
            cells.append(cellOf(row, columns.at(c).value));
            // Exact: the cells hold whole numbers and fen.
            if (cells.back().kind() == sheet::CellKind::Amount || cells.back().kind() == sheet::CellKind::Integer)
                sums[c] += cells.back().number();
        }
        list.append(std::move(cells));
    }
    QList<Cell> totals;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const ReportColumn &column = columns.at(c);
        if (!column.totalled)
            totals.append(Cell());
        else if (column.value == Value::PostShare)
            totals.append(averageShare(rows));
        else if (column.value == Value::DesignNumber)
            totals.append(Cell::integer(sums.at(c)));
        else
            totals.append(Cell::amount(sums.at(c)));
    }
    // The caption stands in the first column, as the pages print it.
    totals[0] = Cell::text(QStringLiteral("总计"));
    list.append(std::move(totals));
    return list;
}

} // namespace sd::print
