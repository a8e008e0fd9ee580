#include "studiodesk/data/statements.h"
#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

using namespace sd;
using namespace sd::data;
using sd::test::dwids;
using sd::test::newOrder;

namespace {

class BirthdaysTest : public sd::test::EngineTest {
protected:
    int child(const QString &name, const QString &tel, const QVariant &birthday)
    {
        QVariantMap v{{QStringLiteral("baby_name"), name}, {QStringLiteral("tel"), tel}};
        if (birthday.isValid())
            v.insert(QStringLiteral("birthday"), birthday);
        return newOrder(db(), v);
    }
    static QDateTime at(const char *text) { return parseSqlDate(QString::fromLatin1(text)); }
};

} // namespace

TEST_P(BirthdaysTest, RangesIncludeBothEndsWhateverTheTimeOfDay)
{
    child(QStringLiteral("甲"), QStringLiteral("1"), at("2026-03-09 23:59:59"));
    const int first = child(QStringLiteral("乙"), QStringLiteral("2"), at("2026-03-10 00:00:00"));
    const int last = child(QStringLiteral("丙"), QStringLiteral("3"), at("2026-03-12 18:30:00"));
    child(QStringLiteral("丁"), QStringLiteral("4"), at("2026-03-13 00:00:00"));
    const int other = child(QStringLiteral("戊"), QStringLiteral("5"), at("2020-01-01 00:00:00"));
    child(QStringLiteral("己"), QStringLiteral("6"), QVariant());

    const QList<DayRange> ranges = {{QDate(2020, 1, 1), QDate(2020, 1, 1)}, {QDate(2026, 3, 10), QDate(2026, 3, 12)}};
    EXPECT_EQ(dwids(newestOrdersBornIn(db(), ranges)), (QList<int>{first, last, other}));
    EXPECT_TRUE(newestOrdersBornIn(db(), {}).isEmpty());
    EXPECT_EQ(earliestBirthday(db()), QDate(2020, 1, 1));
}

TEST_P(BirthdaysTest, OnlyTheNewestOrderOfAChildCounts)
{
    const QDateTime born = at("2025-06-01 00:00:00");
    const QDateTime elsewhere = at("2025-09-01 00:00:00");
    // A child's newer order with another birthday decides: the older one is not listed.
    child(QStringLiteral("小明"), QStringLiteral("139"), born);
    child(QStringLiteral("小明"), QStringLiteral("139"), elsewhere);
    // The newer order with the same birthday stands for the child, once.
    child(QStringLiteral("小红"), QStringLiteral("138"), born);
    const int red = child(QStringLiteral("小红"), QStringLiteral("138"), born);
    // Same name, other telephone: another child; same telephone, other name: a sibling.
    const int otherTel = child(QStringLiteral("小明"), QStringLiteral("137"), born);
    const int sibling = child(QStringLiteral("小刚"), QStringLiteral("139"), born);
    // Without a name or a telephone an order stands for itself.
    const int noName1 = child(QString(), QStringLiteral("136"), born);
    const int noName2 = child(QString(), QStringLiteral("136"), born);
    const int noTel1 = child(QStringLiteral("小华"), QString(), born);
    const int noTel2 = child(QStringLiteral("小华"), QString(), born);

    EXPECT_EQ(dwids(newestOrdersBornIn(db(), {{QDate(2025, 6, 1), QDate(2025, 6, 1)}})),
              (QList<int>{red, otherTel, sibling, noName1, noName2, noTel1, noTel2}));
}

TEST_P(BirthdaysTest, NoBirthdayAnywhereGivesNoEarliest)
{
    EXPECT_FALSE(earliestBirthday(db()).isValid());
    child(QStringLiteral("甲"), QStringLiteral("1"), QVariant());
    EXPECT_FALSE(earliestBirthday(db()).isValid());
}

SD_INSTANTIATE_ENGINES(BirthdaysTest);
