#include "studiodesk/orders/returningfamily.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

#include <gtest/gtest.h>

using namespace sd;
using namespace sd::orders;
using sd::test::newOrder;
using sd::test::orderRecord;

namespace {

const QLocale kChinese(QLocale::Chinese, QLocale::China);

// An order of the family; `dwid` 0 leaves the number to the database.
QVariantMap family(int dwid, const QDateTime &submitted, const QString &contact, const QString &child)
{
    QVariantMap v{{QStringLiteral("submit_date"), submitted},
                  {QStringLiteral("link_man"), contact},
                  {QStringLiteral("baby_name"), child},
                  {QStringLiteral("tel"), QStringLiteral("021-6123 4567")},
                  {QStringLiteral("QQ"), QStringLiteral("887766")},
                  {QStringLiteral("MSN"), QStringLiteral("tang@msn.cn")},
                  {QStringLiteral("Email"), QStringLiteral("tang@163.com")},
                  {QStringLiteral("address"), QStringLiteral("上海市徐汇区漕溪北路88号")}};
    if (dwid != 0)
        v.insert(QStringLiteral("dwid"), dwid);
    return v;
}

struct MessageCase {
    const char *label;
    QDateTime submitted;
    const char16_t *contact;
    const char16_t *child;
    const char16_t *message;
};

const MessageCase kMessages[] = {
    {"the contact person names the family", QDateTime(QDate(2026, 5, 2), QTime(15, 30)), u"汤思远", u"汤小宝",
     u"老客户: 3 个订单, 最近 2026/5/2 汤思远"},
    {"the child when no contact was written", QDateTime(QDate(2025, 12, 31), QTime(0, 0)), u"  ", u"汤小宝",
     u"老客户: 3 个订单, 最近 2025/12/31 汤小宝"},
    {"an order without a submit date shows its name", QDateTime(), u"汤思远", u"", u"老客户: 3 个订单, 最近 汤思远"},
    {"nothing but the count when nothing is known", QDateTime(), u"", u"", u"老客户: 3 个订单"},
};

class ReturningFamilyFindTest : public sd::test::EngineTest {};

} // namespace

TEST(ReturningFamily, SaysHowManyOrdersAndTheNewestsDayAndName)
{
    for (const MessageCase &c : kMessages) {
        const data::RecordList orders{
            orderRecord(family(9, c.submitted, QString::fromUtf16(c.contact), QString::fromUtf16(c.child))),
            orderRecord(family(5, QDateTime(QDate(2020, 1, 1), QTime()), QStringLiteral("别人"), {})),
            orderRecord(family(2, QDateTime(QDate(2019, 1, 1), QTime()), QStringLiteral("别人"), {}))};
        const std::optional<ReturningFamily> f = ReturningFamily::fromOrders(orders);
        ASSERT_TRUE(f) << c.label;
        EXPECT_EQ(f->message(kChinese), QString::fromUtf16(c.message)) << c.label;
        EXPECT_EQ(f->orderNumbers(), (QList<int>{9, 5, 2})) << c.label;
    }
    EXPECT_FALSE(ReturningFamily::fromOrders({}));
}

TEST(ReturningFamily, OffersTheNewestOrdersContactAsWritten)
{
    const data::RecordList orders{
        orderRecord(family(9, QDateTime(QDate(2026, 5, 2), QTime()), QStringLiteral("汤思远"), {})),
        orderRecord({{QStringLiteral("dwid"), 4}, {QStringLiteral("link_man"), QStringLiteral("旧联系人")}})};
    const FamilyContact expected{QStringLiteral("汤思远"),       QStringLiteral("021-6123 4567"),
                                 QStringLiteral("887766"),       QStringLiteral("tang@msn.cn"),
                                 QStringLiteral("tang@163.com"), QStringLiteral("上海市徐汇区漕溪北路88号")};
    EXPECT_EQ(ReturningFamily::fromOrders(orders)->newestContact(), expected);
}

TEST(ReturningFamily, ShortNumbersAreNotLookedUp)
{
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"", u""},        {u"1234", u""},
        {u" 12-34 ", u""}, {u"12 345", u"12345"},
        {u"无", u""},      {u"021-6123 4567", u"02161234567"},
    };
    for (const auto &[typed, key] : cases)
        EXPECT_EQ(contactLookupKey(QString::fromUtf16(typed)), QString::fromUtf16(key))
            << QString::fromUtf16(typed).toStdString();
}

TEST_P(ReturningFamilyFindTest, FindsTheFamilyByEitherNumberAndNothingByShortOnes)
{
    const int older =
        newOrder(db(), family(0, QDateTime(QDate(2025, 3, 1), QTime(9, 0)), QStringLiteral("汤思远"), {}));
    QVariantMap newestValues = family(0, QDateTime(QDate(2026, 5, 2), QTime(9, 0)), QStringLiteral("汤太太"), {});
    newestValues.insert(QStringLiteral("tel"), QStringLiteral("13812345678"));
    const int newest = newOrder(db(), newestValues);
    newOrder(db(), {{QStringLiteral("tel"), QStringLiteral("1234")}, {QStringLiteral("QQ"), QStringLiteral("1234")}});

    // By the telephone alone the newest (other telephone, same QQ) is not one of them.
    std::optional<ReturningFamily> f = ReturningFamily::find(db(), QStringLiteral("02161234567"), {});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->orderNumbers(), QList<int>{older});
    f = ReturningFamily::find(db(), QStringLiteral("021 6123-4567"), QStringLiteral("887766"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->orderNumbers(), (QList<int>{newest, older}));
    EXPECT_EQ(f->message(kChinese), QStringLiteral("老客户: 2 个订单, 最近 2026/5/2 汤太太"));
    EXPECT_FALSE(ReturningFamily::find(db(), QStringLiteral("1234"), QStringLiteral("1234")));
    EXPECT_FALSE(ReturningFamily::find(db(), QStringLiteral("13900000000"), {}));
}

SD_INSTANTIATE_ENGINES(ReturningFamilyFindTest);
