#include "studiodesk/search/findquery.h"

#include "studiodesk/core/appconfig.h"

#include <QVariantList>

#include <array>

namespace sd::search {

namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;

struct AgeGroupInfo {
    const char16_t *item;
    int fromDays;  // -1: open
    int belowDays; // -1: open
};

constexpr std::array<AgeGroupInfo, kAgeGroupCount> kAgeGroups = {{
    {u"100days", -1, 150},
    {u"6个月", 150, 220},
    {u"周岁", 220, 380},
    {u"2周岁", 380, 750},
    {u"3周岁", 750, 1105},
    {u"其它", 1105, -1},
}};

const AgeGroupInfo &infoOf(AgeGroup group)
{
    return kAgeGroups.at(static_cast<std::size_t>(group));
}

} // namespace

QStringList ageGroupItems()
{
    QStringList items;
    for (const AgeGroupInfo &info : kAgeGroups)
        items.append(QString::fromUtf16(info.item));
    return items;
}

QStringList sexItems()
{
    return {QStringLiteral("男孩"), QStringLiteral("女孩")};
}

AgeRange ageRange(AgeGroup group)
{
    const AgeGroupInfo &info = infoOf(group);
    AgeRange range;
    if (info.fromDays >= 0)
        range.fromDays = info.fromDays;
    if (info.belowDays >= 0)
        range.belowDays = info.belowDays;
    return range;
}

QList<int> findOrders(data::Database &db, const FindCriteria &criteria)
{
    const QString age = db.dialect().secondsBetween(QStringLiteral("paishe_date"), QStringLiteral("birthday"));
    const AgeRange range = ageRange(criteria.age);
    QStringList conditions;
    QVariantList params;
    if (range.fromDays) {
        conditions.append(age + QStringLiteral(" >= ?"));
        params.append(*range.fromDays * kSecondsPerDay);
    }
    if (range.belowDays) {
        conditions.append(age + QStringLiteral(" < ?"));
        params.append(*range.belowDays * kSecondsPerDay);
    }
    if (criteria.sex) {
        conditions.append(QStringLiteral("baby_sex = ?"));
        params.append(*criteria.sex);
    }
    conditions.append(QStringLiteral("status >= ?"));
    params.append(kFindMinStatus);
    // Orders shot at the same moment follow the newer order first, the same on both engines.
    const data::RecordList rows =
        db.select(QStringLiteral("SELECT dwid FROM t_orders\nWHERE ") + conditions.join(QStringLiteral("\n  AND ")) +
                      QStringLiteral("\nORDER BY paishe_date DESC, dwid DESC"),
                  params);
    QList<int> found;
    found.reserve(rows.size());
    for (const data::Record &row : rows)
        found.append(row.integer(u"dwid"));
    return found;
}

bool hasPhotoFolder(AppConfig &config, const data::Record &order, const orders::DirectoryProbe &probe)
{
    const std::optional<QString> root = orders::photoRoot(config);
    if (!root)
        return false;
    const QString name = order.text(u"baby_name");
    if (!orders::isPlainFolderName(name))
        return false;
    return probe(orders::photoFolderPath(*root, name, order.integer(u"dwid")));
}

int appendFoundOrders(orders::OrderResultSet &orders, const QList<int> &found, bool onlyWithPhotos, AppConfig &config,
                      const orders::DirectoryProbe &probe, const std::function<void()> &append)
{
    int appended = 0;
    for (int dwid : found) {
        if (!orders.openOrderById(dwid))
            continue;
        if (onlyWithPhotos && !hasPhotoFolder(config, orders.current(), probe))
            continue;
        append();
        ++appended;
    }
    return appended;
}

} // namespace sd::search
