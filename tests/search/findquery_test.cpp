#include "studiodesk/search/findquery.h"

#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/wallclock.h"
#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace sd;
using search::AgeGroup;

namespace {

TEST(FindAgeGroups, ItemsAndTheirRanges)
{
    EXPECT_EQ(search::ageGroupItems(),
              (QStringList{QStringLiteral("100days"), QStringLiteral("6个月"), QStringLiteral("周岁"),
                           QStringLiteral("2周岁"), QStringLiteral("3周岁"), QStringLiteral("其它")}));
    EXPECT_EQ(search::sexItems(), (QStringList{QStringLiteral("男孩"), QStringLiteral("女孩")}));
    // The groups cover every age without a gap or an overlap.
    std::optional<int> lastBelow;
    for (int g = 0; g < search::kAgeGroupCount; ++g) {
        const search::AgeRange r = search::ageRange(static_cast<AgeGroup>(g));
        EXPECT_EQ(r.fromDays, lastBelow) << g;
        lastBelow = r.belowDays;
    }
    EXPECT_EQ(lastBelow, std::nullopt);
    EXPECT_EQ(search::ageRange(AgeGroup::Year1), (search::AgeRange{220, 380}));
}

// A stored reading: the spans below are of the wall clock, whatever the zone does meanwhile.
const QDateTime kBirth = data::wallClock(QDate(2022, 3, 1));

class FindQueryTest : public test::EngineTest {
protected:
    // An order shot `seconds` after a birth `bornAt` seconds after kBirth.
    int order(qint64 seconds, int status = 20, const char *sex = "男孩", const char *name = "小明", qint64 bornAt = 0)
    {
        const QDateTime birth = kBirth.addSecs(bornAt);
        return test::insertOrder(db(), {{QStringLiteral("birthday"), birth},
                                        {QStringLiteral("paishe_date"), birth.addSecs(seconds)},
                                        {QStringLiteral("status"), status},
                                        {QStringLiteral("baby_sex"), QString::fromUtf8(sex)},
                                        {QStringLiteral("baby_name"), QString::fromUtf8(name)}})
            .integer(u"dwid");
    }
    QList<int> find(AgeGroup age, std::optional<QString> sex = std::nullopt)
    {
        return search::findOrders(db(), {age, std::move(sex)});
    }
};

constexpr qint64 kDay = 24 * 60 * 60;

TEST_P(FindQueryTest, TheAgeAtTheShootCountsTheTimeOfDay)
{
    struct Case {
        qint64 seconds;
        AgeGroup group;
        qint64 bornAt = 0; // after kBirth; the shoots stay in the cases' order
    };
    const Case cases[] = {
        {-10 * kDay, AgeGroup::Days100}, // shot before the birthday: below 150 all the same
        {0, AgeGroup::Days100},
        {149 * kDay, AgeGroup::Days100},
        {149 * kDay + kDay / 2, AgeGroup::Days100}, // midday, 149.5 days
        {150 * kDay - 1, AgeGroup::Days100},
        {150 * kDay, AgeGroup::Months6},
        {150 * kDay - 6 * 3600, AgeGroup::Days100, 12 * 3600}, // born at noon, shot at 6:00 150 dates on
        {220 * kDay - 1, AgeGroup::Months6},
        {220 * kDay, AgeGroup::Year1},
        {380 * kDay - 1, AgeGroup::Year1},
        {380 * kDay, AgeGroup::Years2},
        {750 * kDay - 1, AgeGroup::Years2},
        {750 * kDay, AgeGroup::Years3},
        {1105 * kDay - 1, AgeGroup::Years3},
        {1105 * kDay, AgeGroup::Other},
        {4000 * kDay + 3 * 3600, AgeGroup::Other},
    };
    std::map<int, const Case *> byDwid;
    for (const Case &c : cases)
        byDwid[order(c.seconds, 20, "男孩", "小明", c.bornAt)] = &c;
    // Orders without either date belong to no group.
    test::insertOrder(db(), {{QStringLiteral("birthday"), kBirth}, {QStringLiteral("status"), 20}});
    test::insertOrder(db(), {{QStringLiteral("paishe_date"), kBirth}, {QStringLiteral("status"), 20}});

    for (int g = 0; g < search::kAgeGroupCount; ++g) {
        const QList<int> found = find(static_cast<AgeGroup>(g));
        QList<int> expected;
        // Newest shoot first: the cases are listed oldest first.
        for (auto it = byDwid.rbegin(); it != byDwid.rend(); ++it) {
            if (it->second->group == static_cast<AgeGroup>(g))
                expected.append(it->first);
        }
        EXPECT_EQ(found, expected) << "group " << g;
    }
}

TEST_P(FindQueryTest, OnlyBookedShootsOfTheChosenSex)
{
    const int boy = order(100 * kDay, 20, "男孩");
    const int girl = order(101 * kDay, 30, "女孩");
    const int finishedBoy = order(102 * kDay, 60, "男孩");
    order(103 * kDay, 10, "男孩"); // not yet booked for a shoot
    order(104 * kDay, 10, "女孩");
    struct Case {
        std::optional<QString> sex;
        QList<int> expected;
    };
    const Case cases[] = {
        {std::nullopt, {finishedBoy, girl, boy}},
        {QStringLiteral("男孩"), {finishedBoy, boy}},
        {QStringLiteral("女孩"), {girl}},
        {QStringLiteral("男孩' OR '1'='1"), {}}, // the sex is a value, never SQL
        {QString(), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(find(AgeGroup::Days100, c.sex), c.expected) << c.sex.value_or(QStringLiteral("<any>")).toStdString();
}

TEST_P(FindQueryTest, NewestShootFirstAndTheNewerOrderFirstOnTheSameShoot)
{
    const int early = order(10 * kDay);
    const int late = order(20 * kDay);
    const int sameA = order(15 * kDay);
    const int sameB = order(15 * kDay);
    EXPECT_EQ(find(AgeGroup::Days100), (QList<int>{late, sameB, sameA, early}));
}

TEST_P(FindQueryTest, PhotoFoldersDecideWhatIsAppendedWhenAskedFor)
{
    QTemporaryDir photos;
    ASSERT_TRUE(photos.isValid());
    const int kept = order(10 * kDay, 20, "男孩", "小明");
    const int deleted = order(20 * kDay, 20, "男孩", "小红");
    const int odd = order(30 * kDay, 20, "男孩", "a/b"); // no plain folder name
    const int vanished = order(40 * kDay, 20, "男孩", "小亮");
    ASSERT_TRUE(QDir(photos.path()).mkpath(QStringLiteral("小明_%1").arg(kept)));
    ASSERT_TRUE(QDir(photos.path()).mkpath(QStringLiteral("a/b_%1").arg(odd)));
    ASSERT_TRUE(QDir(photos.path()).mkpath(QStringLiteral("小亮_%1").arg(vanished)));
    const QList<int> found = find(AgeGroup::Days100);
    ASSERT_EQ(found, (QList<int>{vanished, odd, deleted, kept}));
    db().execute(QStringLiteral("DELETE FROM t_orders WHERE dwid = ?"), {vanished});

    struct Case {
        QString root;
        bool onlyWithPhotos;
        QList<int> expected;
        QString rootAfter;
    };
    const QString closed = photos.path() + QLatin1Char('/');
    const Case cases[] = {
        {photos.path(), false, {odd, deleted, kept}, photos.path()}, // no check, the root stays as it is
        {photos.path(), true, {kept}, closed},                       // closed once, for good
        {closed, true, {kept}, closed},
        {QStringLiteral("NuLL"), true, {}, QStringLiteral("NuLL")},
        {QStringLiteral("NuLL"), false, {odd, deleted, kept}, QStringLiteral("NuLL")},
        {QString(), true, {}, QString()},
    };
    for (const Case &c : cases) {
        AppConfig config = AppConfig::defaults();
        config.picfilepath = c.root;
        orders::OrderResultSet orders(db());
        QList<int> appended;
        const int n = search::appendFoundOrders(orders, found, c.onlyWithPhotos, config, orders::diskDirectoryProbe(),
                                                [&] { appended.append(orders.current().integer(u"dwid")); });
        EXPECT_EQ(appended, c.expected) << c.root.toStdString() << ' ' << c.onlyWithPhotos;
        EXPECT_EQ(n, appended.size());
        EXPECT_EQ(config.picfilepath, c.rootAfter) << c.root.toStdString();
    }
}

SD_INSTANTIATE_ENGINES(FindQueryTest);

} // namespace
