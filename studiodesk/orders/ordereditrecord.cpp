#include "studiodesk/orders/ordereditrecord.h"

#include "studiodesk/data/schema.h"
#include "studiodesk/data/wallclock.h"

#include <QVariant>

namespace sd::orders {

namespace {

// One table drives reading, writing and the column list, so the three cannot drift apart.
enum class Kind { Text, Date, Amount, Number };

struct Field {
    const char16_t *column;
    Kind kind;
    QString OrderEditRecord::*text = nullptr;
    std::optional<QDateTime> OrderEditRecord::*date = nullptr;
    Money OrderEditRecord::*amount = nullptr;
    int OrderEditRecord::*number = nullptr;
};

constexpr Field text(const char16_t *column, QString OrderEditRecord::*member)
{
    return {column, Kind::Text, member, nullptr, nullptr, nullptr};
}
constexpr Field date(const char16_t *column, std::optional<QDateTime> OrderEditRecord::*member)
{
    return {column, Kind::Date, nullptr, member, nullptr, nullptr};
}
constexpr Field amount(const char16_t *column, Money OrderEditRecord::*member)
{
    return {column, Kind::Amount, nullptr, nullptr, member, nullptr};
}
constexpr Field number(const char16_t *column, int OrderEditRecord::*member)
{
    return {column, Kind::Number, nullptr, nullptr, nullptr, member};
}

using R = OrderEditRecord;

// In the order the columns are set when an order is written.
constexpr Field kFields[] = {
    text(u"link_man", &R::link_man),
    text(u"tel", &R::tel),
    text(u"address", &R::address),
    text(u"QQ", &R::QQ),
    text(u"MSN", &R::MSN),
    text(u"Email", &R::Email),
    text(u"baby_name", &R::baby_name),
    text(u"baby_sex", &R::baby_sex),
    date(u"paishe_date", &R::paishe_date),
    text(u"price", &R::price),
    text(u"remark", &R::remark),
    date(u"birthday", &R::birthday),
    text(u"card_num", &R::card_num),
    amount(u"jiage", &R::jiage),
    amount(u"houqi", &R::houqi),
    text(u"kuaidi_address", &R::kuaidi_address),
    amount(u"income_jiage", &R::income_jiage),
    number(u"zhizuo_dwid", &R::zhizuo_dwid),
    amount(u"design_price", &R::design_price),
    number(u"cameraman_dwid", &R::cameraman_dwid),
    amount(u"cameraman_price", &R::cameraman_price),
    number(u"xiangce_dwid", &R::xiangce_dwid),
    amount(u"xiangce_price", &R::xiangce_price),
    number(u"source", &R::source),
    text(u"EMS_method", &R::EMS_method),
    number(u"yewu_dwid", &R::yewu_dwid),
    amount(u"yewu_money", &R::yewu_money),
};

QString columnName(const Field &f)
{
    return QString::fromUtf16(f.column);
}

} // namespace

const QStringList &editedOrderColumns()
{
    static const QStringList names = [] {
        QStringList list;
        for (const Field &f : kFields)
            list.append(columnName(f));
        return list;
    }();
    return names;
}

QVariant editedColumnValue(const OrderEditRecord &record, QStringView column)
{
    for (const Field &f : kFields) {
        if (column != QStringView(f.column))
            continue;
        switch (f.kind) {
        case Kind::Text:
            return record.*f.text;
        case Kind::Date: {
            const std::optional<QDateTime> &d = record.*f.date;
            return d && d->isValid() ? QVariant(*d) : QVariant();
        }
        case Kind::Amount:
            return QVariant::fromValue(record.*f.amount);
        case Kind::Number:
            return record.*f.number;
        }
    }
    return {};
}

void copyEditedColumn(const OrderEditRecord &from, OrderEditRecord &to, QStringView column)
{
    for (const Field &f : kFields) {
        if (column != QStringView(f.column))
            continue;
        switch (f.kind) {
        case Kind::Text:
            to.*f.text = from.*f.text;
            break;
        case Kind::Date:
            to.*f.date = from.*f.date;
            break;
        case Kind::Amount:
            to.*f.amount = from.*f.amount;
            break;
        case Kind::Number:
            to.*f.number = from.*f.number;
            break;
        }
        return;
    }
}

OrderEditRecord newOrderRecord(QDate today)
{
    OrderEditRecord record;
    record.birthday = data::wallClock(today);
    return record;
}

OrderEditRecord editRecordFromOrder(const data::Record &order)
{
    OrderEditRecord record;
    record.dwid = order.integer(u"dwid");
    for (const Field &f : kFields) {
        const QString column = columnName(f);
        switch (f.kind) {
        case Kind::Text:
            record.*f.text = order.text(column);
            break;
        case Kind::Date:
            record.*f.date = order.date(column);
            break;
        case Kind::Amount:
            record.*f.amount = order.money(column);
            break;
        case Kind::Number:
            record.*f.number = order.integer(column);
            break;
        }
    }
    return record;
}

void writeEditRecord(const OrderEditRecord &record, data::EditRow &row)
{
    for (const Field &f : kFields) {
        const QString column = columnName(f);
        QVariant value;
        bool readsAsNull = false; // what a NULL of the column is read into the record as
        switch (f.kind) {
        case Kind::Text: {
            // The drivers bind a null QString as NULL; empty text is stored as such.
            const QString &t = record.*f.text;
            value = t.isNull() ? QStringLiteral("") : t;
            readsAsNull = t.isEmpty();
            break;
        }
        case Kind::Date: {
            const std::optional<QDateTime> &d = record.*f.date;
            if (d && d->isValid())
                value = *d;
            break;
        }
        case Kind::Amount:
            value = QVariant::fromValue(record.*f.amount);
            readsAsNull = record.*f.amount == Money();
            break;
        case Kind::Number:
            value = record.*f.number;
            readsAsNull = record.*f.number == 0;
            break;
        }
        // A NULL read as empty text or 0 and given back unchanged stays NULL: writing
        // the reading in its place would change the order without anyone asking.
        if (readsAsNull && !row.isNew() && row.original().has(column) && row.original().isNull(column))
            value = QVariant();
        row.set(column, value);
    }
}

data::EditRow newOrderRow(const OrderEditRecord &record, int submitDwid)
{
    data::EditRow row = data::EditRow::append(data::ordersTable());
    writeEditRecord(record, row);
    row.set(u"folder_dwid", data::kNewOrderFolder);
    row.set(u"submit_dwid", submitDwid);
    return row;
}

data::EditRow orderEditRow(const data::Record &order, const OrderEditRecord &record)
{
    data::EditRow row = data::EditRow::edit(data::ordersTable(), order);
    writeEditRecord(record, row);
    return row;
}

} // namespace sd::orders
