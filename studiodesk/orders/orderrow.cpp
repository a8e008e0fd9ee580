#include "orders/orderrow.h"

#include "core/appconfig.h"
#include "data/databaseerror.h"
#include "data/statements.h"
#include "orders/recordvalues.h"

namespace sd::orders {

namespace {

// The columns of t_orders a row reads, by position in `kFieldNames`.
enum Field : int {
    FDwid,
    FStatus,
    FBabyName,
    FBabySex,
    FBirthday,
    FPaisheDate,
    FZhizuoDwid,
    FLinkMan,
    FTel,
    FAddress,
    FQQ,
    FMSN,
    FEmail,
    FSubmitDate,
    FRemark,
    FJiage,
    FHouqi,
    FIncomeJiage,
    FZhizuoDate2,
    FXiangceDate2,
    FieldCount
};

constexpr std::array<const char *, FieldCount> kFieldNames = {
    "dwid",     "status", "baby_name", "baby_sex",     "birthday",     "paishe_date",  "zhizuo_dwid",
    "link_man", "tel",    "address",   "QQ",           "MSN",          "Email",        "submit_date",
    "remark",   "jiage",  "houqi",     "income_jiage", "zhizuo_date2", "xiangce_date2"};

// Text columns copied as they are, with the field each shows.
struct PlainColumn {
    int column;
    Field field;
};
constexpr std::array<PlainColumn, 9> kPlainColumns = {{
    {ColBabyName, FBabyName},
    {ColBabySex, FBabySex},
    {ColLinkMan, FLinkMan},
    {ColTel, FTel},
    {ColAddress, FAddress},
    {ColQQ, FQQ},
    {ColMSN, FMSN},
    {ColEmail, FEmail},
    {ColRemark, FRemark},
}};

using detail::isNull;
using detail::toDate;
using detail::toInt;
using detail::toMoney;

QString plainText(const QVariant &v)
{
    if (isNull(v)) {
        return {};
    }
    if (v.metaType() == QMetaType::fromType<QString>()) {
        return v.toString();
    }
    return valueText(v);
}

const gbk::SortKey &yesKey()
{
    static const gbk::SortKey key(QString::fromLatin1(kPhotoFolderYes));
    return key;
}

const QString &yesText()
{
    static const QString text = QString::fromLatin1(kPhotoFolderYes);
    return text;
}

bool isDateValue(const QVariant &v)
{
    const QMetaType t = v.metaType();
    return t == QMetaType::fromType<QDateTime>() || t == QMetaType::fromType<QDate>();
}

} // namespace

struct OrderRowBuilder::Layout {
    std::shared_ptr<const data::Columns> columns;
    std::array<int, FieldCount> index{};
};

// ---------------------------------------------------------------------------------------

StaffNames::StaffNames(const data::RecordList &staff)
{
    m_entries.reserve(staff.size());
    for (const data::Record &r : staff) {
        const QString name = gbk::cut(r.text(u"name"), kDesignerNameBytes);
        m_entries.insert(r.integer(u"dwid"), Entry{name, gbk::SortKey(name)});
    }
}

StaffNames StaffNames::load(data::Database &db)
{
    return StaffNames(data::allStaff(db));
}

const QString &StaffNames::name(int dwid) const
{
    static const QString none;
    const auto it = m_entries.constFind(dwid);
    return it == m_entries.cend() ? none : it->name;
}

const gbk::SortKey &StaffNames::key(int dwid) const
{
    static const gbk::SortKey none;
    const auto it = m_entries.constFind(dwid);
    return it == m_entries.cend() ? none : it->key;
}

// ---------------------------------------------------------------------------------------

QString valueText(const QVariant &value, const QLocale &locale)
{
    if (isNull(value)) {
        return {};
    }
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QDateTime>()) {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) {
            return {};
        }
        QString text = locale.toString(dt.date(), QLocale::ShortFormat);
        if (dt.time() != QTime(0, 0)) {
            text += QLatin1Char(' ') + locale.toString(dt.time(), QLocale::ShortFormat);
        }
        return text;
    }
    if (type == QMetaType::fromType<QDate>()) {
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    }
    if (type == QMetaType::fromType<Money>()) {
        return value.value<Money>().toString();
    }
    // Numbers in plain decimal, never with the locale's group separators.
    return value.toString();
}

// ---------------------------------------------------------------------------------------

OrderRowBuilder::OrderRowBuilder(StaffNames staff, QDateTime serverNow, DirectoryProbe probe)
    : m_staff(std::move(staff)), m_serverNow(std::move(serverNow)), m_probe(std::move(probe))
{
}

OrderRowBuilder::~OrderRowBuilder() = default;

void OrderRowBuilder::setStaff(StaffNames staff)
{
    m_staff = std::move(staff);
}

const OrderRowBuilder::Layout &OrderRowBuilder::layoutFor(const data::Record &order)
{
    if (order.isEmpty()) {
        throw data::DatabaseError(data::DatabaseError::Kind::Schema, QStringLiteral("没有订单记录"));
    }
    // Every row of one result shares its Columns, so the names are looked up once per
    // result instead of twenty times per row.
    if (m_layout && m_layout->columns == order.sharedColumns()) {
        return *m_layout;
    }
    auto layout = std::make_unique<Layout>();
    layout->columns = order.sharedColumns();
    for (int f = 0; f < FieldCount; ++f) {
        const QString name = QString::fromLatin1(kFieldNames.at(static_cast<std::size_t>(f)));
        const int i = layout->columns->indexOf(name);
        if (i < 0) {
            throw data::DatabaseError(data::DatabaseError::Kind::Schema,
                                      QStringLiteral("查询结果中没有字段 %1").arg(name));
        }
        layout->index.at(static_cast<std::size_t>(f)) = i;
    }
    m_layout = std::move(layout);
    return *m_layout;
}

void OrderRowBuilder::setDateText(OrderRow &row, int column, const QVariant &value)
{
    QString &text = row.texts.at(static_cast<std::size_t>(column));
    if (!isDateValue(value)) {
        text = plainText(value);
    } else if (const std::optional<QDateTime> dt = toDate(value)) {
        const QDate day = dt->date();
        auto it = m_dayTexts.find(day.toJulianDay());
        if (it == m_dayTexts.end()) {
            it = m_dayTexts.insert(day.toJulianDay(), m_locale.toString(day, QLocale::ShortFormat));
        }
        text = *it;
        const QTime time = dt->time();
        if (time != QTime(0, 0)) {
            const int minuteOfDay = time.hour() * 60 + time.minute();
            QString &minute = m_minuteTexts.at(static_cast<std::size_t>(minuteOfDay));
            if (minute.isEmpty()) {
                minute = QLatin1Char(' ') + m_locale.toString(QTime(time.hour(), time.minute()), QLocale::ShortFormat);
            }
            text += minute;
        }
    } else {
        text.clear();
    }
}

OrderRow OrderRowBuilder::make(const data::Record &order, const std::optional<QString> &root)
{
    const Layout &layout = layoutFor(order);
    const QList<QVariant> &values = order.values();
    const auto field = [&](Field f) -> const QVariant & {
        return values.at(layout.index.at(static_cast<std::size_t>(f)));
    };
    OrderRow row;
    row.dwid = toInt(field(FDwid));

    stages::StageDates dates; // StageDays reads only the two latest-entry dates
    dates.zhizuo2 = toDate(field(FZhizuoDate2));
    dates.xiangce2 = toDate(field(FXiangceDate2));
    row.stageDays = stages::StageDays(toInt(field(FStatus)), dates, m_serverNow);
    row.icon = stages::PaymentIcon(toMoney(field(FJiage)), toMoney(field(FHouqi)), toMoney(field(FIncomeJiage)));

    row.texts.at(ColDwid) = QString::number(row.dwid);
    row.texts.at(ColStageDays) = QString::number(row.stageDays);

    for (const PlainColumn &p : kPlainColumns) {
        row.texts.at(static_cast<std::size_t>(p.column)) = plainText(field(p.field));
    }
    setDateText(row, ColBirthday, field(FBirthday));
    setDateText(row, ColPaisheDate, field(FPaisheDate));
    setDateText(row, ColSubmitDate, field(FSubmitDate));

    const QVariant &designer = field(FZhizuoDwid);
    if (!isNull(designer)) {
        row.texts.at(ColDesigner) = m_staff.name(designer.toInt());
        row.setSortKey(ColDesigner, m_staff.key(designer.toInt()));
    }

    if (root) {
        const QString &name = row.texts.at(ColBabyName);
        if (isPlainFolderName(name) && m_probe && m_probe(photoFolderPath(*root, name, row.dwid))) {
            row.texts.at(ColPhotoFolder) = yesText();
            row.setSortKey(ColPhotoFolder, yesKey());
        }
    }
    return row;
}

OrderRow OrderRowBuilder::build(const data::Record &order)
{
    return make(order, photoRoot(appConfig()));
}

std::vector<OrderRow> OrderRowBuilder::build(const data::RecordList &orders)
{
    const std::optional<QString> root = photoRoot(appConfig());
    std::vector<OrderRow> rows;
    rows.reserve(static_cast<std::size_t>(orders.size()));
    for (const data::Record &order : orders) {
        rows.push_back(make(order, root));
    }
    return rows;
}

} // namespace sd::orders
