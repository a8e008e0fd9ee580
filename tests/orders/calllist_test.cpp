#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/orders/milestones.h"
#include "studiodesk/orders/orderresultset.h"
#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

using namespace sd;
using namespace sd::orders;
using sd::test::dwids;
using sd::test::newOrder;

namespace {

class CallListTest : public sd::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_today = db().serverNow().date();
        m_days = appConfig().birthday_days;
    }
    void TearDown() override
    {
        appConfig().birthday_days = m_days;
        EngineTest::TearDown();
    }

    int child(const QString &name, const QString &tel, QDate birthday)
    {
        QVariantMap v{{QStringLiteral("baby_name"), name}, {QStringLiteral("tel"), tel}};
        if (birthday.isValid())
            v.insert(QStringLiteral("birthday"), birthday);
        return newOrder(db(), v);
    }

    QDate m_today;
    int m_days = 0;
};

} // namespace

TEST_P(CallListTest, TheNodeListsEachChildOnceSoonestFirstWithItsMilestone)
{
    const QDate t = m_today;
    // Each birthday is taken back from the day its milestone falls on.
    const int threeYears = child(QStringLiteral("甲"), QStringLiteral("1"), t.addDays(5).addYears(-3));
    const int hundredDays = child(QStringLiteral("乙"), QStringLiteral("2"), t.addDays(-99));
    const int halfYear = child(QStringLiteral("丙"), QStringLiteral("3"), t.addDays(14).addMonths(-6));
    child(QStringLiteral("丙"), QStringLiteral("3"), t.addDays(14).addMonths(-6)); // its newer order stands for it
    const int firstBirthday = child(QStringLiteral("丁"), QStringLiteral("4"), t.addDays(2).addYears(-1));
    child(QStringLiteral("戊"), QStringLiteral("5"), t.addYears(-2).addDays(-1)); // yesterday
    child(QStringLiteral("己"), QStringLiteral("6"), t.addYears(-2).addDays(15)); // a day too far
    child(QStringLiteral("庚"), QStringLiteral("7"), t.addDays(1));               // not born yet
    child(QStringLiteral("辛"), QStringLiteral("8"), QDate());
    const int newerHalfYear =
        dwids(data::sp_query_quick(db(), QStringLiteral("baby_name"), QStringLiteral("丙"))).back();

    appConfig().birthday_days = 14;
    OrderResultSet orders(db());
    const FolderFill fill = fillFolderList(orders, FolderRef{kFixedNodeType, 5, QString()});
    ASSERT_TRUE(fill.listed);
    EXPECT_EQ(dwids(fill.rows), (QList<int>{hundredDays, firstBirthday, threeYears, newerHalfYear}));
    EXPECT_NE(newerHalfYear, halfYear);
    EXPECT_EQ(fill.countText, QStringLiteral("总共记录数4条"));
    EXPECT_EQ(orders.folder(), 5);
    ASSERT_EQ(fill.extra.captions, (QStringList{QStringLiteral("纪念日"), QStringLiteral("纪念日日期")}));
    ASSERT_EQ(fill.extra.rows.size(), 4u);
    const QStringList milestones = {QStringLiteral("百天"), QStringLiteral("周岁"), QStringLiteral("3周岁"),
                                    QStringLiteral("半岁")};
    // Where a month end moved a birthday taken back, its milestone may come a little sooner.
    const QDate dates[] = {t, milestoneDate(t.addDays(2).addYears(-1), Milestone::Kind::Birthday, 1),
                           milestoneDate(t.addDays(5).addYears(-3), Milestone::Kind::Birthday, 3),
                           milestoneDate(t.addDays(14).addMonths(-6), Milestone::Kind::HalfYear)};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(fill.extra.rows[i].at(0).text, milestones.at(static_cast<qsizetype>(i)));
        EXPECT_EQ(fill.extra.rows[i].at(1).text, QLocale().toString(dates[i], QLocale::ShortFormat));
        EXPECT_EQ(fill.extra.rows[i].at(1).sortValue, static_cast<int>(dates[i].toJulianDay()));
    }

    // The days come from the setting: a shorter look leaves the later ones out.
    appConfig().birthday_days = 2;
    EXPECT_EQ(dwids(fillFolderList(orders, FolderRef{kFixedNodeType, 5, QString()}).rows),
              (QList<int>{hundredDays, firstBirthday}));
    appConfig().birthday_days = 0;
    EXPECT_EQ(dwids(fillFolderList(orders, FolderRef{kFixedNodeType, 5, QString()}).rows), QList<int>{hundredDays});
}

TEST_P(CallListTest, AnEmptyCallListStillHasItsColumnsAndOtherNodesNone)
{
    child(QStringLiteral("甲"), QStringLiteral("1"), m_today.addDays(-40));
    OrderResultSet orders(db());
    const FolderFill empty = fillFolderList(orders, FolderRef{kFixedNodeType, 5, QString()});
    EXPECT_TRUE(empty.listed);
    EXPECT_TRUE(empty.rows.isEmpty());
    EXPECT_EQ(empty.extra.captions.size(), 2);
    EXPECT_TRUE(fillFolderList(orders, FolderRef{kFixedNodeType, 4, QString()}).extra.captions.isEmpty());
}

SD_INSTANTIATE_ENGINES(CallListTest);
