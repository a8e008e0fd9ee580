#include "studiodesk/orders/propertysheet.h"

#include "common/gbk.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/data/wallclock.h"
#include "studiodesk/orders/orderrow.h"
#include "studiodesk/orders/ordersave.h"
#include "studiodesk/orders/recordvalues.h"

namespace sd::orders {

namespace {

bool isSet(const std::optional<QDateTime> &date)
{
    return date.has_value() && date->isValid();
}

// A text box gives its lines back joined by "\n" alone; showing stored texts the same way
// lets an untouched box compare equal to what was read.
QString boxText(const QString &stored)
{
    QString text = stored;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

struct PlainField {
    SheetField field;
    const char16_t *column;
};

// Values shown in their text form as they are.
constexpr std::array<PlainField, 26> kPlainFields = {{
    {SheetField::Dwid, u"dwid"},
    {SheetField::LinkMan, u"link_man"},
    {SheetField::Tel, u"tel"},
    {SheetField::Address, u"address"},
    {SheetField::QQ, u"QQ"},
    {SheetField::MSN, u"MSN"},
    {SheetField::Email, u"Email"},
    {SheetField::PaisheDate, u"paishe_date"},
    {SheetField::Price, u"price"},
    {SheetField::EmsMethod, u"EMS_method"},
    {SheetField::KuaidiAddress, u"kuaidi_address"},
    {SheetField::BabyName, u"baby_name"},
    {SheetField::Birthday, u"birthday"},
    {SheetField::BabySex, u"baby_sex"},
    {SheetField::CardNum, u"card_num"},
    {SheetField::ZhizuoCount, u"zhizuo_count"},
    {SheetField::ZhizuoDate, u"zhizuo_date"},
    {SheetField::ZhizuoDate2, u"zhizuo_date2"},
    {SheetField::KuaidiDate, u"kuaidi_date"},
    {SheetField::XiangceDate, u"xiangce_date"},
    {SheetField::XiangceDate2, u"xiangce_date2"},
    {SheetField::FinishDate, u"finish_date"},
    {SheetField::DesignPrice, u"design_price"},
    {SheetField::CameramanPrice, u"cameraman_price"},
    {SheetField::XiangcePrice, u"xiangce_price"},
    {SheetField::YewuMoney, u"yewu_money"},
}};

// The multi-line texts, which OK writes back.
constexpr std::array<PlainField, 4> kBoxFields = {{
    {SheetField::Remark, u"remark"},
    {SheetField::PhotoSel, u"photo_sel"},
    {SheetField::Modify, u"modify"},
    {SheetField::DesignContent, u"design_content"},
}};

} // namespace

// ---------------------------------------------------------------------------------------

CodeNames::CodeNames(const data::RecordList &rows, QStringView nameColumn)
{
    m_names.reserve(rows.size());
    for (const data::Record &r : rows) {
        if (!r.isNull(u"dwid"))
            m_names.insert(r.integer(u"dwid"), gbk::cut(r.text(nameColumn), kLookupNameBytes));
    }
}

QString CodeNames::name(const QVariant &code) const
{
    if (detail::isNull(code))
        return {};
    return m_names.value(code.toInt());
}

// ---------------------------------------------------------------------------------------

int wholeDays(const QDateTime &from, const QDateTime &to)
{
    return data::wholeDaysBetween(from, to);
}

QDateTime cycleReference(int status, const stages::StageDates &dates, const QDateTime &serverNow)
{
    return stages::measuresToFinishDate(status, dates) ? *dates.finish : serverNow;
}

Cycles orderCycles(int status, const stages::StageDates &dates, const QDateTime &serverNow)
{
    const QDateTime reference = cycleReference(status, dates, serverNow);
    Cycles c;
    if (isSet(dates.zhizuo2)) {
        const bool closedByAlbum = isSet(dates.xiangce2) && stages::designCycleEndsAtAlbum(status);
        c.design = wholeDays(*dates.zhizuo2, closedByAlbum ? *dates.xiangce2 : reference);
    }
    if (isSet(dates.xiangce2))
        c.album = wholeDays(*dates.xiangce2, reference);
    if (isSet(dates.zhizuo))
        c.total = wholeDays(*dates.zhizuo, reference);
    return c;
}

stages::StageDates stageDatesOf(const data::Record &order)
{
    stages::StageDates d;
    d.paishe = order.date(u"paishe_date");
    d.zhizuo = order.date(u"zhizuo_date");
    d.zhizuo2 = order.date(u"zhizuo_date2");
    d.xiangce = order.date(u"xiangce_date");
    d.xiangce2 = order.date(u"xiangce_date2");
    d.kuaidi = order.date(u"kuaidi_date");
    d.finish = order.date(u"finish_date");
    return d;
}

// ---------------------------------------------------------------------------------------

PropertySheet::PropertySheet(data::Database &db, int orderDwid, QDateTime serverNow, const QLocale &locale)
    : m_db(db), m_orderDwid(orderDwid), m_serverNow(std::move(serverNow))
{
    const std::optional<data::Record> order = data::sp_order_select_id(db, orderDwid);
    // The code tables are read even for an order that is gone: the sheet opens them as
    // it is created, whatever it then shows.
    fill(order.value_or(data::Record()), db, locale);
    if (order)
        m_row = data::EditRow::edit(data::ordersTable(), *order);
}

void PropertySheet::fill(const data::Record &order, data::Database &db, const QLocale &locale)
{
    const CodeNames statusNames(data::statuses(db), u"status");
    const CodeNames staffNames(data::allStaff(db), u"name");
    const CodeNames unitNames(data::units(db, false), u"unit_name");
    const CodeNames sourceNames(data::sources(db, false), u"source_name");
    if (order.isEmpty())
        return;

    for (const PlainField &f : kPlainFields)
        setText(f.field, valueText(order.value(f.column), locale));
    for (const PlainField &f : kBoxFields)
        setText(f.field, boxText(order.text(f.column)));
    // The two amounts are formatted as numbers, so NULL shows as 0.00 here.
    setText(SheetField::ShootingPrice, (order.money(u"jiage") + order.money(u"houqi")).toString());
    setText(SheetField::IncomeJiage, order.money(u"income_jiage").toString());
    setText(SheetField::DesignNumber, QString::number(order.integer(u"design_number")));

    setText(SheetField::StatusName, statusNames.name(order.value(u"status")));
    setText(SheetField::Designer, staffNames.name(order.value(u"zhizuo_dwid")));
    setText(SheetField::Cameraman, staffNames.name(order.value(u"cameraman_dwid")));
    setText(SheetField::Salesperson, staffNames.name(order.value(u"yewu_dwid")));
    setText(SheetField::AlbumMaker, unitNames.name(order.value(u"xiangce_dwid")));
    setText(SheetField::Source, sourceNames.name(order.value(u"source")));

    m_cycles = orderCycles(order.integer(u"status"), stageDatesOf(order), m_serverNow);
    setText(SheetField::DesignCycle, QString::number(m_cycles.design));
    setText(SheetField::AlbumCycle, QString::number(m_cycles.album));
    setText(SheetField::TotalCycle, QString::number(m_cycles.total));
}

PropertyEdits PropertySheet::filledEdits() const
{
    return {text(SheetField::Remark), text(SheetField::PhotoSel), text(SheetField::Modify),
            text(SheetField::DesignNumber).toInt(), text(SheetField::DesignContent)};
}

PropertySheet::SaveOutcome PropertySheet::save(const PropertyEdits &edits, const AppState &state)
{
    if (!m_row)
        return SaveOutcome::Vanished;
    if (!allows(Guard::PropertySheetPages, state))
        return SaveOutcome::Dropped;

    data::EditRow row = *m_row;
    const auto setBox = [&](SheetField field, const char16_t *column, const QString &edited) {
        if (edited != text(field))
            row.set(column, edited);
    };
    setBox(SheetField::Remark, u"remark", edits.remark);
    setBox(SheetField::PhotoSel, u"photo_sel", edits.photoSel);
    setBox(SheetField::Modify, u"modify", edits.modify);
    row.set(u"design_number", edits.designNumber);
    setBox(SheetField::DesignContent, u"design_content", edits.designContent);

    OrderPost post = postOrderChange(m_db, row);
    switch (post.outcome) {
    case OrderPost::Outcome::Deleted:
        return SaveOutcome::Deleted;
    case OrderPost::Outcome::Conflict:
        m_conflicts = std::move(post.conflicts);
        for (const PlainField &f : kBoxFields)
            setText(f.field, boxText(post.row.text(f.column)));
        setText(SheetField::DesignNumber, QString::number(post.row.integer(u"design_number")));
        break;
    case OrderPost::Outcome::Saved:
        break;
    }
    // The stored row becomes the one read, so that a further save compares with it.
    m_row = data::EditRow::edit(data::ordersTable(), post.row);
    return post.outcome == OrderPost::Outcome::Saved ? SaveOutcome::Posted : SaveOutcome::Conflict;
}

} // namespace sd::orders
