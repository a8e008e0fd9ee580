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

// The list read in pieces of any size is the list read at once: every child once, by its
// soonest milestone, in the same order, whether a piece ends inside a day, at its end or
// spans days, and for a child with two milestones in a long look.
TEST_P(CallListTest, PiecesOfAnySizeListTheSameAsOneRead)
{
    const QDate t = m_today;
    const int days = 120;
    // Several children on most days, some with a newer order, one reaching 百天 in four
    // days and 半岁 later within the look, some beyond it.
    for (int i = 0; i < 30; ++i) {
        const QString tel = QString::number(1000 + i);
        const QString name = QStringLiteral("孩子%1").arg(i);
        const QDate birthday = (i % 3 == 0)   ? t.addDays(i % 7).addYears(-1 - i % 4)
                               : (i % 3 == 1) ? t.addDays(i % 5 - kHundredDaysAfterBirth)
                                              : t.addDays(i * 5).addMonths(-6);
        child(name, tel, birthday);
        if (i % 4 == 0)
            child(name, tel, birthday);
    }
    child(QStringLiteral("两个纪念日"), QStringLiteral("2000"), t.addDays(4 - kHundredDaysAfterBirth));
    child(QStringLiteral("太远"), QStringLiteral("2001"), t.addDays(days + 3).addYears(-2));

    const CallList whole = selectCallList(db(), t, days);
    ASSERT_GE(whole.orders.size(), 25);
    QList<int> twice;
    for (const data::Record &r : whole.orders)
        if (r.text(u"baby_name") == QStringLiteral("两个纪念日"))
            twice.append(r.value(u"dwid").toInt());
    EXPECT_EQ(twice.size(), 1);

    struct Reading {
        const char *what;
        int firstRows; // next(firstRows) once, then...
        int rows;      // ...next(rows) until the end, or with 0 nextDays(span)
        int span;
    };
    const Reading readings[] = {
        {"a row at a time", 1, 1, 0},           {"a few rows, then a day at a time", 3, 0, 1},
        {"a day at a time", 0, 0, 1},           {"three days at a time", 0, 0, 3},
        {"rows across days", 5, 7, 0},          {"a screen, then the rest at once", 4, 0, days + 1},
        {"more rows than the list", 500, 0, 1},
    };
    for (const Reading &r : readings) {
        SCOPED_TRACE(r.what);
        CallListReader reader(db(), t, days);
        CallList read;
        const auto take = [&](CallList piece) {
            read.orders += std::move(piece.orders);
            read.milestones += std::move(piece.milestones);
        };
        if (r.firstRows > 0)
            take(reader.next(r.firstRows));
        int guard = 0;
        while (!reader.atEnd() && ++guard < 1000)
            take(r.rows > 0 ? reader.next(r.rows) : reader.nextDays(r.span));
        ASSERT_TRUE(reader.atEnd());
        EXPECT_EQ(dwids(read.orders), dwids(whole.orders));
        EXPECT_EQ(read.milestones, whole.milestones);
        EXPECT_TRUE(reader.next(5).orders.isEmpty());
    }
}

SD_INSTANTIATE_ENGINES(CallListTest);
