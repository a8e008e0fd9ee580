#include "studiodesk/search/quickquery.h"

#include "studiodesk/data/procedures.h"
#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace sd;
using search::QuickHit;
using search::QuickQueryParams;

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace sd::search {
inline void PrintTo(const QuickQueryParams &p, std::ostream *os)
{
    *os << '{' << p.szParam1.toStdString() << ", " << p.szParam2.toStdString() << '}';
}
} // namespace sd::search

namespace {

TEST(QuickQueryParams, TheTextBecomesTheTwoValues)
{
    struct Case {
        const char *text;
        const char *param1;
        const char *param2;
    };
    const Case cases[] = {
        {"1024", "bh", "1024"},
        {"-7", "bh", "-7"},
        {"007", "bh", "7"},                          // read as a number, passed in decimal
        {"1024a", "baby_name", "1024a"},             // not wholly a number
        {"99999999999", "baby_name", "99999999999"}, // beyond an int
        {"1.5", "baby_name", "1.5"},
        {"小明", "baby_name", "小明"},
        {"", "baby_name", ""},
        {"tel=5551234", "tel", "5551234"},
        {"a=b=c", "a", "c"}, // the word before the first "=", the value after the last
        {"=x", "", "x"},
        {"x=", "x", ""},
        {"bh=12", "bh", "12"},
        {"联系人=王", "联系人", "王"},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(search::quickQueryParams(text),
                  (QuickQueryParams{QString::fromUtf8(c.param1), QString::fromUtf8(c.param2)}))
            << c.text;
    }
}

TEST(QuickQuerySearches, ATextIsRememberedOnceWhateverItsCase)
{
    const QStringList searches = {QStringLiteral("Wang"), QStringLiteral("小明"), QStringLiteral("1024")};
    struct Case {
        const char *text;
        bool isNew;
    };
    const Case cases[] = {
        {"Wang", false}, {"WANG", false}, {"wang", false}, {"小明", false},
        {"1024", false}, {"Wan", true},   {"小明 ", true}, {"", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(search::isNewSearch(searches, QString::fromUtf8(c.text)), c.isNew) << c.text;
}

QuickHit hit(int dwid, const char *linkMan, const char *name)
{
    QuickHit h;
    h.dwid = dwid;
    h.texts = {QString::number(dwid), QString::fromUtf8(linkMan), QString::fromUtf8(name), QString(), QString()};
    return h;
}

std::vector<int> dwidsInOrder(const std::vector<QuickHit> &hits, const std::vector<int> &order)
{
    std::vector<int> dwids;
    dwids.reserve(order.size());
    for (int i : order)
        dwids.push_back(hits[static_cast<std::size_t>(i)].dwid);
    return dwids;
}

TEST(QuickHitSort, ClicksShareOneCountAndTheContactSortsByNumber)
{
    // Names chosen so that text order and number order differ; "bob" and "Bob" are equal.
    const std::vector<QuickHit> hits = {hit(9, "Zed", "bob"), hit(10, "Amy", "alice"), hit(2, "Max", "Bob"),
                                        hit(30, "Kim", "carl")};
    struct Click {
        int column;
        std::vector<int> dwids;
    };
    const Click clicks[] = {
        {search::ColHitBabyName, {30, 9, 2, 10}}, // first click: descending; equal names keep their places
        {search::ColHitBabyName, {10, 9, 2, 30}}, // second: ascending
        {search::ColHitLinkMan, {30, 10, 9, 2}},  // third, on another column: descending, by number
        {search::ColHitDwid, {2, 9, 10, 30}},     // numbers, not texts: 9 before 10
    };
    search::QuickHitSort sort;
    for (const Click &c : clicks) {
        const std::vector<int> order = sort.click(c.column, hits);
        EXPECT_EQ(dwidsInOrder(hits, order), c.dwids) << "click " << sort.counter();
        EXPECT_EQ(sort.column(), c.column);
    }
}

TEST(QuickHit, ShowsTheTextForms)
{
    const QLocale locale(QLocale::Chinese, QLocale::China);
    const QDateTime midnight(QDate(2023, 5, 6), QTime(0, 0));
    const QDateTime withTime(QDate(2023, 5, 6), QTime(14, 30));
    struct Case {
        QVariant birthday;
        QString expected;
    };
    const Case cases[] = {
        {midnight, locale.toString(midnight.date(), QLocale::ShortFormat)},
        {withTime, locale.toString(withTime.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                       locale.toString(withTime.time(), QLocale::ShortFormat)},
        {QVariant(), QString()},
    };
    const auto columns = std::make_shared<const data::Columns>(
        QStringList{QStringLiteral("dwid"), QStringLiteral("link_man"), QStringLiteral("baby_name"),
                    QStringLiteral("birthday"), QStringLiteral("baby_sex")});
    for (const Case &c : cases) {
        const data::Record order(columns, {77, QStringLiteral("王"), QVariant(), c.birthday, QStringLiteral("男孩")});
        const QuickHit h = search::quickHit(order, locale);
        EXPECT_EQ(h.dwid, 77);
        EXPECT_EQ(h.texts, (std::array<QString, 5>{QStringLiteral("77"), QStringLiteral("王"), QString(), c.expected,
                                                   QStringLiteral("男孩")}));
    }
}

class QuickQueryTest : public test::EngineTest {
protected:
    int order(const char *name, const char *tel)
    {
        return test::insertOrder(db(), {{QStringLiteral("baby_name"), QString::fromUtf8(name)},
                                        {QStringLiteral("tel"), QString::fromUtf8(tel)},
                                        {QStringLiteral("link_man"), QStringLiteral("王")}})
            .integer(u"dwid");
    }
    std::vector<int> found(const QString &text)
    {
        std::vector<int> dwids;
        for (const QuickHit &h : search::runQuickQuery(db(), text).hits)
            dwids.push_back(h.dwid);
        return dwids;
    }
    int orderCount()
    {
        return db().select(QStringLiteral("SELECT count(*) AS n FROM t_orders")).front().value(u"n").toInt();
    }
};

TEST_P(QuickQueryTest, EachTextFormFindsItsOrders)
{
    const int ming = order("小明", "5551234");
    const int ming2 = order("大明", "5559999");
    const int hong = order("小红", "5551234");
    struct Case {
        QString text;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {QString::number(hong), {hong}},
        {QString::number(hong) + QLatin1Char('a'), {}},
        {QStringLiteral("明"), {ming, ming2}},
        {QStringLiteral("小明"), {ming}},
        {QStringLiteral("tel=5551234"), {ming, hong}},
        {QStringLiteral("电话=9999"), {ming2}},
        {QStringLiteral("bh=") + QString::number(ming2), {ming2}},
        {QStringLiteral("nosuchcolumn=1"), {}},
        {QStringLiteral("tel=x=5559999"), {ming2}},
        {QString(), {ming, ming2, hong}}, // an empty name is part of every name
    };
    for (const Case &c : cases)
        EXPECT_EQ(found(c.text), c.expected) << c.text.toStdString();
}

TEST_P(QuickQueryTest, ExactlyOneHitIsTakenAtOnce)
{
    const int ming = order("小明", "1");
    order("小红", "2");
    struct Case {
        QString text;
        std::size_t hits;
        bool single;
    };
    const Case cases[] = {
        {QString::number(ming), 1, true},
        {QStringLiteral("小"), 2, false},
        {QStringLiteral("nobody"), 0, false},
    };
    for (const Case &c : cases) {
        const search::QuickQueryResult r = search::runQuickQuery(db(), c.text);
        EXPECT_EQ(r.hits.size(), c.hits) << c.text.toStdString();
        EXPECT_EQ(r.selectSingleHit, c.single) << c.text.toStdString();
    }
}

TEST_P(QuickQueryTest, TypedSqlFindsNothingAndChangesNothing)
{
    order("小明", "5551234");
    order("小红", "5551234");
    const int before = orderCount();
    for (const char *text : {"x' OR '1'='1", "1; DROP TABLE t_orders", "%", "_", "tel=x' OR '1'='1", "tel=%",
                             "bh=1 OR 1", "baby_name=_%", "link_man) OR (1=1=x", "'; DELETE FROM t_orders; --"}) {
        EXPECT_TRUE(found(QString::fromUtf8(text)).empty()) << text;
    }
    EXPECT_EQ(orderCount(), before);
}

TEST_P(QuickQueryTest, OnlyAnOrderThatStillExistsIsFetched)
{
    const int kept = order("小明", "1");
    const int gone = order("小红", "2");
    db().execute(QStringLiteral("DELETE FROM t_orders WHERE dwid = ?"), {gone});
    orders::OrderResultSet orders(db());
    EXPECT_FALSE(search::fetchChosenOrder(orders, std::nullopt));
    EXPECT_FALSE(search::fetchChosenOrder(orders, gone));
    ASSERT_TRUE(search::fetchChosenOrder(orders, kept));
    EXPECT_EQ(orders.current().integer(u"dwid"), kept);
}

SD_INSTANTIATE_ENGINES(QuickQueryTest);

} // namespace
