#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/orders/orderresultset.h"
#include "studiodesk/orders/photopath.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace sd {
struct AppConfig;
}

// The find dialog's search: orders of children of an age group at the shoot and,
// optionally, of one sex; and which of them reach the search list.
namespace sd::search {

// The age groups in the order the dialog offers them.
enum class AgeGroup : int { Days100 = 0, Months6, Year1, Years2, Years3, Other };

inline constexpr int kAgeGroupCount = 6;

// "100days", "6个月", "周岁", "2周岁", "3周岁", "其它".
QStringList ageGroupItems();
// "男孩", "女孩": the texts baby_sex holds.
QStringList sexItems();

// The age at the shoot, in days, that a group takes: from `fromDays` (inclusive) to
// below `belowDays`; an open end is nullopt.
struct AgeRange {
    std::optional<int> fromDays;
    std::optional<int> belowDays;
    bool operator==(const AgeRange &) const = default;
};
AgeRange ageRange(AgeGroup group);

struct FindCriteria {
    AgeGroup age = AgeGroup::Days100;
    // The text baby_sex must hold; nullopt for either sex.
    std::optional<QString> sex;
};

// The lowest status code the search finds: the shoot has been booked.
inline constexpr int kFindMinStatus = 20;

// The numbers of the orders that match, newest shoot first. The age is the difference of
// paishe_date and birthday with the time of day counted, so 149.5 days is below 150; an
// order without either date is in no group. Database errors are not caught.
QList<int> findOrders(data::Database &db, const FindCriteria &criteria);

// Whether the photo folder of `order` (a row with dwid and baby_name) exists: never
// while the photo root is unset; a root without its final separator is closed in
// `config` itself; a child's name that cannot be a folder name has no folder.
bool hasPhotoFolder(AppConfig &config, const data::Record &order, const orders::DirectoryProbe &probe);

// Walks the found orders in their order: each is fetched as the current order of
// `orders` (one that has vanished is skipped) and, unless `onlyWithPhotos` asks for a
// photo folder that does not exist, handed to `append`. Gives the number appended.
int appendFoundOrders(orders::OrderResultSet &orders, const QList<int> &found, bool onlyWithPhotos, AppConfig &config,
                      const orders::DirectoryProbe &probe, const std::function<void()> &append);

} // namespace sd::search
