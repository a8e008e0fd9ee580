#include "dbseed/demodata.h"

#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/money.h"
#include "studiodesk/data/stages.h"
#include "studiodesk/orders/orderchoices.h"
#include "studiodesk/orders/rowshade.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace sd::dbseed {
namespace {

constexpr std::array<int, 10> kStatuses = {10, 20, 30, 33, 36, 37, 38, 40, 50, 60};
constexpr std::array<quint32, 3> kSeeds = {1, 20240315, 4000000007U};

// One folder per status, and more than one for some, as the studio's tree has.
DemoContext studioContext(const QDateTime &now)
{
    DemoContext context;
    int dwid = 1;
    for (int status : kStatuses)
        context.folders.append({dwid++, status});
    context.folders.append({dwid++, 10});
    context.folders.append({dwid++, 60});
    context.folders.append({dwid++, 60});
    context.unitIds = {1, 2, 3};
    context.sourceIds = {1, 2, 3, 4, 5, 6};
    for (const DemoStaff &staff : demoStaff()) {
        if (staff.role == QLatin1String("designer"))
            context.designerIds.append(staff.dwid);
        else if (staff.role == QLatin1String("cameraman"))
            context.cameramanIds.append(staff.dwid);
        else
            context.salesIds.append(staff.dwid);
    }
    context.now = now;
    return context;
}

// An afternoon with milliseconds on the clock, a moment after midnight on New Year
// (stage dates of "today" must not pass it), and the last second of a day; readings of the
// stored clock, as the server's clock is read (data/wallclock.h).
const std::array kClocks = {
    QDateTime(QDate(2024, 3, 15), QTime(14, 25, 37, 412), Qt::UTC),
    QDateTime(QDate(2025, 1, 1), QTime(0, 0, 20), Qt::UTC),
    QDateTime(QDate(2026, 6, 30), QTime(23, 59, 59), Qt::UTC),
};

QDateTime wholeSeconds(const QDateTime &t)
{
    return t.addMSecs(-t.time().msec());
}

enum class Kind { Text, Int, Money, Date };
struct Column {
    Kind kind;
    int bytes = 0; // GBK width of a text column; 0: fixed values, checked elsewhere
};

const std::map<QString, Column> &columns()
{
    static const std::map<QString, Column> table = {
        {QStringLiteral("folder_dwid"), {Kind::Int}},
        {QStringLiteral("status"), {Kind::Int}},
        {QStringLiteral("submit_date"), {Kind::Date}},
        {QStringLiteral("submit_dwid"), {Kind::Int}},
        {QStringLiteral("link_man"), {Kind::Text, 50}},
        {QStringLiteral("tel"), {Kind::Text, 50}},
        {QStringLiteral("address"), {Kind::Text, 100}},
        {QStringLiteral("QQ"), {Kind::Text, 50}},
        {QStringLiteral("MSN"), {Kind::Text, 50}},
        {QStringLiteral("Email"), {Kind::Text, 50}},
        {QStringLiteral("kuaidi_address"), {Kind::Text, 200}},
        {QStringLiteral("EMS_method"), {Kind::Text}},
        {QStringLiteral("baby_name"), {Kind::Text, 50}},
        {QStringLiteral("baby_sex"), {Kind::Text}},
        {QStringLiteral("birthday"), {Kind::Date}},
        {QStringLiteral("card_num"), {Kind::Text, 50}},
        {QStringLiteral("paishe_date"), {Kind::Date}},
        {QStringLiteral("price"), {Kind::Text, 50}},
        {QStringLiteral("jiage"), {Kind::Money}},
        {QStringLiteral("houqi"), {Kind::Money}},
        {QStringLiteral("income_jiage"), {Kind::Money}},
        {QStringLiteral("remark"), {Kind::Text, 300}},
        {QStringLiteral("zhizuo_dwid"), {Kind::Int}},
        {QStringLiteral("design_price"), {Kind::Money}},
        {QStringLiteral("zhizuo_date"), {Kind::Date}},
        {QStringLiteral("zhizuo_date2"), {Kind::Date}},
        {QStringLiteral("zhizuo_count"), {Kind::Int}},
        {QStringLiteral("cameraman_dwid"), {Kind::Int}},
        {QStringLiteral("cameraman_price"), {Kind::Money}},
        {QStringLiteral("xiangce_dwid"), {Kind::Int}},
        {QStringLiteral("xiangce_price"), {Kind::Money}},
        {QStringLiteral("xiangce_date"), {Kind::Date}},
        {QStringLiteral("xiangce_date2"), {Kind::Date}},
        {QStringLiteral("kuaidi_date"), {Kind::Date}},
        {QStringLiteral("finish_date"), {Kind::Date}},
        {QStringLiteral("yewu_dwid"), {Kind::Int}},
        {QStringLiteral("yewu_money"), {Kind::Money}},
        {QStringLiteral("source"), {Kind::Int}},
        {QStringLiteral("photo_sel"), {Kind::Text, 1000}},
        {QStringLiteral("modify"), {Kind::Text, 1000}},
        {QStringLiteral("design_number"), {Kind::Int}},
        {QStringLiteral("design_content"), {Kind::Text, 200}},
    };
    return table;
}

// Exact GBK width for what the generator writes: ASCII and Chinese from the BMP.
qsizetype gbkBytes(const QString &text)
{
    qsizetype bytes = 0;
    for (QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : 2;
    return bytes;
}

sd::Money moneyOf(const QVariantMap &order, const QString &column)
{
    return order.value(column).value<sd::Money>();
}

QDateTime dateOf(const QVariantMap &order, const char *column)
{
    return order.value(QString::fromLatin1(column)).toDateTime();
}

// Days an order has spent in its stage as the client counts them: elapsed whole days,
// for design from zhizuo_date2, for album and courier from xiangce_date2.
std::optional<qint64> daysInStage(const QVariantMap &order, const QDateTime &now)
{
    const int status = order.value(QStringLiteral("status")).toInt();
    const char *from = status >= 30 && status < 40   ? "zhizuo_date2"
                       : status >= 40 && status < 60 ? "xiangce_date2"
                                                     : nullptr;
    if (!from)
        return std::nullopt;
    return dateOf(order, from).secsTo(now) / (24 * 3600);
}

std::optional<QDateTime> optionalDate(const QVariantMap &order, const char *column)
{
    if (!order.contains(QString::fromLatin1(column)))
        return std::nullopt;
    return dateOf(order, column);
}

// The order's colour in a list, counted as the client counts it (stages.h, rowshade.h)
// with the thresholds a new Config.ini has.
sd::orders::RowShade shadeOf(const QVariantMap &order, const QDateTime &now)
{
    sd::stages::StageDates dates;
    dates.zhizuo2 = optionalDate(order, "zhizuo_date2");
    dates.xiangce2 = optionalDate(order, "xiangce_date2");
    const int days = sd::stages::daysInStage(order.value(QStringLiteral("status")).toInt(), dates, now);
    const sd::AppConfig config = sd::AppConfig::defaults();
    return sd::orders::rowShade(days, 0, config.warning_date1, config.warning_date2);
}

TEST(DemoOrders, SameSeedGivesSameOrdersAndAnotherSeedOthers)
{
    const DemoContext context = studioContext(kClocks[0]);
    const QList<QVariantMap> first = generateDemoOrders(120, 77, context);
    ASSERT_EQ(first.size(), 120);
    EXPECT_EQ(first, generateDemoOrders(120, 77, context));
    EXPECT_NE(first, generateDemoOrders(120, 78, context));
}

TEST(DemoOrders, EveryValueHasItsColumnsTypeAndFits)
{
    for (const QDateTime &clock : kClocks) {
        const DemoContext context = studioContext(clock);
        const QDateTime now = wholeSeconds(clock);
        std::map<int, int> statusOfFolder;
        for (const DemoFolder &folder : context.folders)
            statusOfFolder[folder.dwid] = folder.status;
        const std::pair<const char *, const QList<int> *> staffColumns[] = {
            {"zhizuo_dwid", &context.designerIds}, {"cameraman_dwid", &context.cameramanIds},
            {"yewu_dwid", &context.salesIds},      {"xiangce_dwid", &context.unitIds},
            {"source", &context.sourceIds},
        };
        for (quint32 seed : kSeeds) {
            for (const QVariantMap &order : generateDemoOrders(200, seed, context)) {
                SCOPED_TRACE(QStringLiteral("seed %1, now %2, order %3")
                                 .arg(seed)
                                 .arg(now.toString(Qt::ISODate), order.value(QStringLiteral("link_man")).toString())
                                 .toStdString());
                for (auto it = order.cbegin(); it != order.cend(); ++it) {
                    SCOPED_TRACE(it.key().toStdString());
                    const auto column = columns().find(it.key());
                    ASSERT_NE(column, columns().end()) << "not a column of t_orders";
                    const QVariant &value = it.value();
                    switch (column->second.kind) {
                    case Kind::Text:
                        ASSERT_EQ(value.metaType(), QMetaType::fromType<QString>());
                        EXPECT_FALSE(value.toString().isEmpty());
                        if (column->second.bytes > 0) {
                            EXPECT_LE(gbkBytes(value.toString()), column->second.bytes)
                                << value.toString().toStdString();
                        }
                        break;
                    case Kind::Int:
                        EXPECT_EQ(value.metaType(), QMetaType::fromType<int>());
                        break;
                    case Kind::Money:
                        ASSERT_EQ(value.metaType(), QMetaType::fromType<sd::Money>());
                        EXPECT_GE(value.value<sd::Money>(), sd::Money());
                        break;
                    case Kind::Date:
                        ASSERT_EQ(value.metaType(), QMetaType::fromType<QDateTime>());
                        EXPECT_EQ(value.toDateTime().time().msec(), 0);
                        EXPECT_EQ(value.toDateTime().timeSpec(), Qt::UTC);
                        break;
                    }
                }
                for (const char *required :
                     {"folder_dwid", "status", "submit_date", "submit_dwid", "link_man", "tel", "EMS_method",
                      "baby_name", "baby_sex", "price", "jiage", "houqi", "income_jiage"})
                    EXPECT_TRUE(order.contains(QString::fromLatin1(required))) << required;

                const int folder = order.value(QStringLiteral("folder_dwid")).toInt();
                ASSERT_TRUE(statusOfFolder.contains(folder));
                EXPECT_EQ(order.value(QStringLiteral("status")).toInt(), statusOfFolder[folder]);
                EXPECT_TRUE(QList<int>({1, 3}).contains(order.value(QStringLiteral("submit_dwid")).toInt()));
                for (const auto &[name, ids] : staffColumns) {
                    if (order.contains(QString::fromLatin1(name))) {
                        EXPECT_TRUE(ids->contains(order.value(QString::fromLatin1(name)).toInt())) << name;
                    }
                }

                const QString method = order.value(QStringLiteral("EMS_method")).toString();
                ASSERT_TRUE(method == QStringLiteral("快递送货") || method == QStringLiteral("自己取件"));
                EXPECT_EQ(order.contains(QStringLiteral("kuaidi_address")), method == QStringLiteral("快递送货"));
                const QString sex = order.value(QStringLiteral("baby_sex")).toString();
                EXPECT_TRUE(sex == QStringLiteral("男孩") || sex == QStringLiteral("女孩"));

                const sd::Money total =
                    moneyOf(order, QStringLiteral("jiage")) + moneyOf(order, QStringLiteral("houqi"));
                EXPECT_LE(moneyOf(order, QStringLiteral("income_jiage")), total);
                if (order.contains(QStringLiteral("birthday"))) {
                    const QDate born = dateOf(order, "birthday").date();
                    EXPECT_GT(born, now.date().addYears(-8));
                    EXPECT_LE(born, now.date().addMonths(-3));
                }
            }
        }
    }
}

enum class Has { Never, Maybe, Always };
struct StageDates {
    int fromStatus, toStatus;
    std::array<Has, 7> dates; // paishe, zhizuo, zhizuo2, xiangce, xiangce2, kuaidi, finish
};

TEST(DemoOrders, StageDatesRunInOrderAndMatchTheStatus)
{
    using enum Has;
    const std::array<const char *, 7> dateColumns = {"paishe_date",   "zhizuo_date", "zhizuo_date2", "xiangce_date",
                                                     "xiangce_date2", "kuaidi_date", "finish_date"};
    const std::array<StageDates, 6> stages = {{
        {10, 19, {Maybe, Never, Never, Never, Never, Never, Never}},
        {20, 29, {Always, Never, Never, Never, Never, Never, Never}},
        {30, 39, {Always, Always, Always, Never, Never, Never, Never}},
        {40, 49, {Always, Always, Always, Always, Always, Never, Never}},
        {50, 59, {Always, Always, Always, Always, Always, Always, Never}},
        {60, 69, {Always, Always, Always, Always, Always, Maybe, Always}},
    }};
    for (const QDateTime &clock : kClocks) {
        const QDateTime now = wholeSeconds(clock);
        for (quint32 seed : kSeeds) {
            for (const QVariantMap &order : generateDemoOrders(200, seed, studioContext(clock))) {
                const int status = order.value(QStringLiteral("status")).toInt();
                SCOPED_TRACE(QStringLiteral("seed %1, now %2, status %3")
                                 .arg(seed)
                                 .arg(now.toString(Qt::ISODate))
                                 .arg(status)
                                 .toStdString());
                const auto stage = std::find_if(stages.begin(), stages.end(), [&](const StageDates &s) {
                    return s.fromStatus <= status && status <= s.toStatus;
                });
                ASSERT_NE(stage, stages.end());

                QDateTime previous = dateOf(order, "submit_date");
                EXPECT_LE(previous, now);
                for (std::size_t i = 0; i < dateColumns.size(); ++i) {
                    const bool present = order.contains(QString::fromLatin1(dateColumns[i]));
                    if (stage->dates[i] != Maybe) {
                        EXPECT_EQ(present, stage->dates[i] == Always) << dateColumns[i];
                    }
                    if (!present)
                        continue;
                    const QDateTime date = dateOf(order, dateColumns[i]);
                    EXPECT_LE(previous, date) << dateColumns[i];
                    // Only a shoot still to come may lie ahead, and a new order's booking does.
                    if (i == 0 && status < 20) {
                        EXPECT_GT(date, now);
                    } else if (i > 0 || status >= 30) {
                        EXPECT_LE(date, now) << dateColumns[i];
                    }
                    previous = date;
                }
                // 33 is a second design round: it ends on a later day than the first began.
                if (status == 33) {
                    EXPECT_LT(dateOf(order, "zhizuo_date").date(), dateOf(order, "zhizuo_date2").date());
                }
                if (status >= 60) {
                    EXPECT_EQ(order.contains(QStringLiteral("kuaidi_date")),
                              order.value(QStringLiteral("EMS_method")) == QStringLiteral("快递送货"));
                }
            }
        }
    }
}

TEST(DemoOrders, TwoHundredOrdersShowEveryCase)
{
    for (quint32 seed : kSeeds) {
        SCOPED_TRACE(seed);
        const DemoContext context = studioContext(kClocks[0]);
        const QDateTime now = wholeSeconds(kClocks[0]);
        const QList<QVariantMap> orders = generateDemoOrders(200, seed, context);

        QSet<int> statuses, folders;
        bool unpaid = false, deposit = false, paid = false, partly = false;
        bool warning = false, alarm = false, fresh = false;
        bool midnightShoot = false, timedShoot = false, recentlyFinished = false, longFinished = false;
        for (const QVariantMap &order : orders) {
            statuses.insert(order.value(QStringLiteral("status")).toInt());
            folders.insert(order.value(QStringLiteral("folder_dwid")).toInt());

            const sd::Money income = moneyOf(order, QStringLiteral("income_jiage"));
            const sd::Money total = moneyOf(order, QStringLiteral("jiage")) + moneyOf(order, QStringLiteral("houqi"));
            unpaid |= income == sd::Money();
            deposit |= income == sd::Money::fromYuan(100);
            paid |= income == total;
            partly |= income > sd::Money::fromYuan(100) && income < total;

            if (const auto days = daysInStage(order, now)) {
                fresh |= *days < 5;
                warning |= *days >= 5 && *days < 10;
                alarm |= *days >= 10;
            }
            if (order.contains(QStringLiteral("paishe_date"))) {
                const QTime shot = dateOf(order, "paishe_date").time();
                midnightShoot |= shot == QTime(0, 0);
                timedShoot |= shot != QTime(0, 0);
            }
            if (order.contains(QStringLiteral("finish_date"))) {
                const qint64 ago = dateOf(order, "finish_date").date().daysTo(now.date());
                recentlyFinished |= ago < 30;
                longFinished |= ago > 90;
            }
        }
        EXPECT_EQ(statuses, QSet<int>(kStatuses.begin(), kStatuses.end()));
        EXPECT_EQ(folders.size(), context.folders.size());
        EXPECT_TRUE(unpaid && deposit && paid && partly) << unpaid << deposit << paid << partly;
        EXPECT_TRUE(fresh && warning && alarm) << fresh << warning << alarm;
        EXPECT_TRUE(midnightShoot && timedShoot);
        EXPECT_TRUE(recentlyFinished && longFinished);
        // Entered in the order the database will number them.
        EXPECT_TRUE(std::is_sorted(orders.begin(), orders.end(), [](const QVariantMap &a, const QVariantMap &b) {
            return dateOf(a, "submit_date") < dateOf(b, "submit_date");
        }));
    }
}

// A demo that looks like a working studio's weeks: of the orders in design, album and
// courier most are within their stage's days and have no colour, some are in the warning
// band, a few are late; shootings are mostly booked ahead; finished orders spread over the
// last months. The shares, as fractions of each group, lie within these bounds at every
// clock and seed.
TEST(DemoOrders, MostOrdersAreOnTimeSomeWarnedAFewLate)
{
    using sd::orders::RowShade;
    const struct {
        const char *what;
        double low, high;
    } bounds[] = {
        {"in stage, no colour", 0.60, 0.85},   {"in stage, warning colour", 0.10, 0.32},
        {"in stage, late colour", 0.02, 0.16}, {"shooting booked ahead", 0.60, 0.90},
        {"finished this month", 0.20, 0.50},   {"finished within half a year", 0.65, 0.92},
    };
    for (const QDateTime &clock : kClocks) {
        const QDateTime now = wholeSeconds(clock);
        for (quint32 seed : kSeeds) {
            SCOPED_TRACE(QStringLiteral("seed %1, now %2").arg(seed).arg(now.toString(Qt::ISODate)).toStdString());
            std::map<std::string, int> counts;
            int inStage = 0, shooting = 0, finished = 0;
            for (const QVariantMap &order : generateDemoOrders(400, seed, studioContext(clock))) {
                const int status = order.value(QStringLiteral("status")).toInt();
                if (status >= 30 && status < 60) {
                    ++inStage;
                    switch (shadeOf(order, now)) {
                    case RowShade::White:
                    case RowShade::Band:
                        ++counts["in stage, no colour"];
                        break;
                    case RowShade::Warning:
                        ++counts["in stage, warning colour"];
                        break;
                    case RowShade::Overdue:
                        ++counts["in stage, late colour"];
                        break;
                    }
                } else if (status >= 20 && status < 30) {
                    ++shooting;
                    counts["shooting booked ahead"] += dateOf(order, "paishe_date") > now ? 1 : 0;
                } else if (status >= 60) {
                    ++finished;
                    const qint64 ago = dateOf(order, "finish_date").date().daysTo(now.date());
                    counts["finished this month"] += ago < 30 ? 1 : 0;
                    counts["finished within half a year"] += ago <= 183 ? 1 : 0;
                }
            }
            ASSERT_GT(inStage, 100);
            ASSERT_GT(shooting, 20);
            ASSERT_GT(finished, 80);
            for (const auto &b : bounds) {
                const std::string what = b.what;
                const int of = what.starts_with("in stage")   ? inStage
                               : what.starts_with("shooting") ? shooting
                                                              : finished;
                const double share = double(counts[what]) / of;
                EXPECT_GE(share, b.low) << what << ": " << counts[what] << " of " << of;
                EXPECT_LE(share, b.high) << what << ": " << counts[what] << " of " << of;
            }
        }
    }
}

// The client opens on the overdue orders, design first, album and courier below: even a
// small demo has some in each, and the on-time ones still outnumber them.
TEST(DemoOrders, ASmallDemoHasOverdueOrdersInBothListsAndMoreOnTime)
{
    using sd::orders::RowShade;
    for (const QDateTime &clock : kClocks) {
        const QDateTime now = wholeSeconds(clock);
        for (quint32 seed : kSeeds) {
            SCOPED_TRACE(QStringLiteral("seed %1, now %2").arg(seed).arg(now.toString(Qt::ISODate)).toStdString());
            int designLate = 0, designOnTime = 0, laterLate = 0, laterOnTime = 0;
            for (const QVariantMap &order : generateDemoOrders(60, seed, studioContext(clock))) {
                const int status = order.value(QStringLiteral("status")).toInt();
                if (status < 30 || status >= 60)
                    continue;
                const RowShade shade = shadeOf(order, now);
                const bool late = shade == RowShade::Warning || shade == RowShade::Overdue;
                (status < 40 ? (late ? designLate : designOnTime) : (late ? laterLate : laterOnTime))++;
            }
            EXPECT_GT(designLate, 0);
            EXPECT_GT(laterLate, 0);
            EXPECT_GT(designOnTime, designLate);
            EXPECT_GT(laterOnTime, laterLate);
        }
    }
}

TEST(DemoOrders, TheEditorsListsOfferEveryValueAndTheDemoShowsEachEntry)
{
    const std::pair<const char *, const QStringList *> lists[] = {
        {"price", &orders::packageEntries()},
        {"baby_sex", &orders::babySexEntries()},
        {"EMS_method", &orders::deliveryEntries()},
    };
    for (const QDateTime &clock : kClocks) {
        for (quint32 seed : kSeeds) {
            SCOPED_TRACE(QStringLiteral("seed %1, now %2").arg(seed).arg(clock.toString(Qt::ISODate)).toStdString());
            std::map<QString, QSet<QString>> seen;
            for (const QVariantMap &order : generateDemoOrders(300, seed, studioContext(clock))) {
                for (const auto &[column, entries] : lists) {
                    const QString value = order.value(QString::fromLatin1(column)).toString();
                    EXPECT_TRUE(entries->contains(value)) << column << ": " << value.toStdString();
                    seen[QString::fromLatin1(column)].insert(value);
                }
            }
            for (const auto &[column, entries] : lists)
                EXPECT_EQ(seen[QString::fromLatin1(column)], QSet<QString>(entries->begin(), entries->end())) << column;
        }
    }
}

TEST(DemoOrders, SmallAndBareRequests)
{
    DemoContext context = studioContext(kClocks[0]);
    QSet<int> statuses;
    for (const QVariantMap &order : generateDemoOrders(30, 5, context))
        statuses.insert(order.value(QStringLiteral("status")).toInt());
    EXPECT_EQ(statuses.size(), qsizetype(kStatuses.size()));

    EXPECT_TRUE(generateDemoOrders(0, 5, context).isEmpty());
    EXPECT_TRUE(generateDemoOrders(-3, 5, context).isEmpty());

    // Without staff, album makers or sources the orders simply leave those columns out.
    context.designerIds.clear();
    context.cameramanIds.clear();
    context.salesIds.clear();
    context.unitIds.clear();
    context.sourceIds.clear();
    for (const QVariantMap &order : generateDemoOrders(60, 5, context)) {
        for (const char *column : {"zhizuo_dwid", "design_price", "cameraman_dwid", "cameraman_price", "yewu_dwid",
                                   "yewu_money", "xiangce_dwid", "xiangce_price", "source"})
            EXPECT_FALSE(order.contains(QString::fromLatin1(column))) << column;
    }

    context.folders.clear();
    EXPECT_TRUE(generateDemoOrders(10, 5, context).isEmpty());
}

TEST(DemoStaffList, NumbersRolesAndAccountsAreUsable)
{
    const QList<DemoStaff> staff = demoStaff();
    ASSERT_GE(staff.size(), 6);
    QSet<int> numbers;
    QSet<QString> roles, accounts;
    for (const DemoStaff &person : staff) {
        EXPECT_GE(person.dwid, 101);
        numbers.insert(person.dwid);
        roles.insert(person.role);
        accounts.insert(person.account);
        EXPECT_GE(person.name.size(), 2);
        EXPECT_FALSE(person.telephone.isEmpty());
        EXPECT_FALSE(person.account.isEmpty());
        for (QChar c : person.account)
            EXPECT_TRUE(c.isLower() && c.unicode() < 0x80) << person.account.toStdString();
    }
    EXPECT_EQ(numbers.size(), staff.size());
    EXPECT_EQ(accounts.size(), staff.size());
    EXPECT_EQ(roles, QSet<QString>({QStringLiteral("designer"), QStringLiteral("cameraman"), QStringLiteral("sales")}));
}

} // namespace
} // namespace sd::dbseed
