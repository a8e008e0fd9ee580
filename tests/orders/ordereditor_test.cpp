#include "studiodesk/data/procedures.h"
#include "studiodesk/data/wallclock.h"
#include "studiodesk/orders/ordereditor.h"
#include "studiodesk/orders/ordereditrecord.h"
#include "studiodesk/orders/orderresultset.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/enginefixture.h"

#include "tests/support/fulleditrecord.h"
#include "tests/support/testorders.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace sd;
using namespace sd::orders;
using sd::test::amount;
using sd::test::fullEditRecord;
using sd::test::insertOrder;

namespace {

// A stored date: a reading of the wall clock.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0)
{
    return data::wallClock(QDate(y, mo, d), QTime(h, mi));
}

// What the editor's controls show for `r` before the user touches them.
EditorInput shown(const OrderEditRecord &r)
{
    EditorInput in;
    in.link_man = r.link_man;
    in.tel = r.tel;
    in.address = r.address;
    in.kuaidi_address = r.kuaidi_address;
    in.QQ = r.QQ;
    in.MSN = r.MSN;
    in.Email = r.Email;
    in.baby_name = r.baby_name;
    in.card_num = r.card_num;
    if (r.birthday)
        in.birthday = r.birthday->date();
    in.baby_sex = r.baby_sex;
    if (r.paishe_date) {
        in.paishe_date = r.paishe_date->date();
        in.paishe_time = r.paishe_date->time();
    }
    in.price = r.price;
    in.remark = r.remark;
    in.jiage = r.jiage.toString();
    in.houqi = r.houqi.toString();
    in.income_jiage = r.income_jiage.toString();
    in.zhizuo_dwid = QString::number(r.zhizuo_dwid);
    in.design_price = r.design_price.toString();
    in.cameraman_dwid = QString::number(r.cameraman_dwid);
    in.cameraman_price = r.cameraman_price.toString();
    in.xiangce_price = r.xiangce_price.toString();
    in.yewu_dwid = QString::number(r.yewu_dwid);
    in.yewu_money = r.yewu_money.toString();
    in.EMS_method = r.EMS_method;
    return in;
}

TEST(OrderEditorRules, AmountDueIsExactOrAnInputError)
{
    struct Case {
        const char *jiage, *houqi, *income, *due;
    };
    const Case cases[] = {
        {"0", "0", "0", "0.00元"},
        {"0.00", "0.00", "0.00", "0.00元"},
        {"100", "20.5", "0.5", "120.00元"},
        {"0", "0", "50", "-50.00元"},
        // Beyond what single precision holds to the fen.
        {"16777217.01", "0", "0", "16777217.01元"},
        {"99999999.99", "99999999.99", "0.01", "199999999.97元"},
        {" 12 ", "0", "0", "12.00元"},
        {"abc", "0", "0", "输入错误"},
        {"0", "", "0", "输入错误"},
        {"0", "0", "1.234", "输入错误"},
        {"1,000", "0", "0", "输入错误"},
        {"10000000000000000", "0", "0", "输入错误"}, // more than a money column holds
    };
    for (const Case &c : cases) {
        EXPECT_EQ(
            amountDueText(QString::fromLatin1(c.jiage), QString::fromLatin1(c.houqi), QString::fromLatin1(c.income)),
            QString::fromUtf8(c.due))
            << c.jiage << " " << c.houqi << " " << c.income;
    }
    EXPECT_EQ(amountOf(QStringLiteral("9999999999999999.99")), Money::fromFen(kMaxAmountFen));
    EXPECT_EQ(amountOf(QStringLiteral("-9999999999999999.99")), Money::fromFen(-kMaxAmountFen));
}

TEST(OrderEditorRules, StaffNumbersAndTheTruncatedSalesperson)
{
    struct Case {
        const char *text;
        std::optional<int> staff;     // a designer's or photographer's edit, and the name labels
        std::optional<int> truncated; // the salesperson on OK
    };
    const Case cases[] = {
        {"7", 7, 7},
        {" 3 ", 3, 3},
        {"-2", -2, -2},
        {"7.9", std::nullopt, 7},
        {"-7.9", std::nullopt, -7},
        {"1e2", std::nullopt, 100},
        {"", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"3号", std::nullopt, std::nullopt},
        {"2147483648", std::nullopt, std::nullopt},
        {"2147483647.9", std::nullopt, 2147483647},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(staffNumberOf(QString::fromUtf8(c.text)), c.staff) << c.text;
        EXPECT_EQ(truncatedNumberOf(QString::fromUtf8(c.text)), c.truncated) << c.text;
    }
}

TEST(OrderEditorRules, OkTakesEveryFieldOver)
{
    OrderEditRecord record;
    record.dwid = 17;
    record.xiangce_dwid = 3; // no album maker selected: kept
    const OrderEditRecord typed = fullEditRecord();
    EditorInput in = shown(typed);
    in.xiangce_dwid = std::nullopt;
    in.source = typed.source;
    in.yewu_dwid = QStringLiteral("1.9");

    ASSERT_EQ(takeEditorInput(in, record), std::nullopt);
    OrderEditRecord expected = typed;
    expected.dwid = 17;
    expected.xiangce_dwid = 3;
    // The shooting at the day and time its controls show.
    EXPECT_EQ(expected.paishe_date, at(2024, 5, 1, 14, 30));
    EXPECT_EQ(record, expected);
}

TEST(OrderEditorRules, TheShootingIsThePickedDayAtTheShownTimeAndMayBeCleared)
{
    struct Case {
        const char *what;
        std::optional<QDateTime> before;
        std::optional<QDate> picked;
        QTime time; // the time edit; 00:00 shows 未定时间
        std::optional<QDateTime> after;
    };
    const Case cases[] = {
        {"same day and time", at(2024, 5, 1, 14, 30), QDate(2024, 5, 1), QTime(14, 30), at(2024, 5, 1, 14, 30)},
        {"another day at the time shown", at(2024, 5, 1, 14, 30), QDate(2024, 5, 2), QTime(14, 30),
         at(2024, 5, 2, 14, 30)},
        {"another time", at(2024, 5, 1, 14, 30), QDate(2024, 5, 1), QTime(9, 0), at(2024, 5, 1, 9)},
        {"the time taken away", at(2024, 5, 1, 14, 30), QDate(2024, 5, 1), QTime(0, 0), at(2024, 5, 1)},
        {"none before, no time", std::nullopt, QDate(2024, 5, 2), QTime(0, 0), at(2024, 5, 2)},
        {"none before, a time", std::nullopt, QDate(2024, 5, 2), QTime(10, 30), at(2024, 5, 2, 10, 30)},
        {"no time control at all", std::nullopt, QDate(2024, 5, 2), QTime(), at(2024, 5, 2)},
        {"cleared", at(2024, 5, 1, 14, 30), std::nullopt, QTime(14, 30), std::nullopt},
    };
    for (const Case &c : cases) {
        OrderEditRecord record;
        record.paishe_date = c.before;
        EditorInput in = shown(record);
        in.paishe_date = c.picked;
        in.paishe_time = c.time;
        ASSERT_EQ(takeEditorInput(in, record), std::nullopt) << c.what;
        EXPECT_EQ(record.paishe_date, c.after) << c.what;
    }

    // The birthday, without a time control, keeps its time on the same day.
    OrderEditRecord born;
    born.birthday = at(2020, 1, 2, 8, 15);
    EditorInput sameDay = shown(born);
    ASSERT_EQ(takeEditorInput(sameDay, born), std::nullopt);
    EXPECT_EQ(born.birthday, at(2020, 1, 2, 8, 15));
    sameDay.birthday = QDate(2020, 1, 3);
    ASSERT_EQ(takeEditorInput(sameDay, born), std::nullopt);
    EXPECT_EQ(born.birthday, at(2020, 1, 3));

    // An order without a birthday keeps none while the picker shows its stand-in day.
    OrderEditRecord noBirthday;
    ASSERT_EQ(takeEditorInput(shown(noBirthday), noBirthday), std::nullopt);
    EXPECT_EQ(noBirthday.birthday, std::nullopt);
}

TEST(OrderEditorRules, ABadFieldRefusesTheWholeInputAndNamesTheField)
{
    const QString fiftyBytes = QString(25, QChar(u'汉'));
    struct Case {
        std::function<void(EditorInput &)> spoil;
        const char16_t *column;
        const char16_t *mentions;
    };
    const Case cases[] = {
        {[](EditorInput &in) { in.jiage = QStringLiteral("12,5"); }, u"jiage", u"“拍摄价格”的“12,5”"},
        {[](EditorInput &in) { in.houqi = QString(); }, u"houqi", u"后期消费"},
        {[](EditorInput &in) { in.income_jiage = QStringLiteral("1.005"); }, u"income_jiage", u"实收价格"},
        {[](EditorInput &in) { in.design_price = QStringLiteral("abc"); }, u"design_price", u"制作费用"},
        {[](EditorInput &in) { in.yewu_money = QStringLiteral("10000000000000000"); }, u"yewu_money", u"业务提成"},
        {[](EditorInput &in) { in.zhizuo_dwid = QStringLiteral("3.5"); }, u"zhizuo_dwid", u"后期制作"},
        {[](EditorInput &in) { in.cameraman_dwid = QString(); }, u"cameraman_dwid", u"摄影师"},
        {[](EditorInput &in) { in.yewu_dwid = QStringLiteral("abc"); }, u"yewu_dwid", u"业务员"},
        {[&](EditorInput &in) { in.link_man = fiftyBytes + QLatin1Char('x'); }, u"link_man", u"最多只能有50个字节"},
        {[](EditorInput &in) { in.remark = QString(301, QLatin1Char('r')); }, u"remark", u"其它要求"},
        {[&](EditorInput &in) { in.kuaidi_address = fiftyBytes.repeated(4) + QChar(u'汉'); }, u"kuaidi_address",
         u"现在有202个字节"},
        // The first field at fault in page order is the one named.
        {[&](EditorInput &in) {
             in.yewu_dwid = QStringLiteral("x");
             in.tel = fiftyBytes + fiftyBytes;
         },
         u"tel", u"联系电话"},
    };
    for (const Case &c : cases) {
        const QString column = QString::fromUtf16(c.column);
        const OrderEditRecord before = fullEditRecord();
        OrderEditRecord record = before;
        EditorInput in = shown(record);
        in.link_man = fiftyBytes; // at the limit: fine
        in.paishe_date = std::nullopt;
        c.spoil(in);
        const std::optional<EditorRefusal> refusal = takeEditorInput(in, record);
        ASSERT_TRUE(refusal.has_value()) << column.toStdString();
        EXPECT_EQ(refusal->column, column);
        EXPECT_TRUE(refusal->message.contains(QString::fromUtf16(c.mentions))) << refusal->message.toStdString();
        EXPECT_EQ(record, before) << column.toStdString();
    }
}

TEST(OrderEditorRules, ANewOrderStartsEmptyWithTodayAsBirthday)
{
    OrderEditRecord expected;
    expected.birthday = at(2024, 2, 29);
    EXPECT_EQ(newOrderRecord(QDate(2024, 2, 29)), expected);
    EXPECT_EQ(editedOrderColumns().size(), 27);
    EXPECT_FALSE(editedOrderColumns().contains(QStringLiteral("folder_dwid")));
}

class OrderEditRecordTest : public sd::test::EngineTest {
protected:
    data::Record stored(int dwid) { return *data::sp_order_select_id(db(), dwid); }
};

TEST_P(OrderEditRecordTest, ANewOrderIsStoredExactlyAsTyped)
{
    OrderEditRecord record = newOrderRecord(QDate(2024, 3, 1));
    EditorInput in = shown(fullEditRecord());
    in.xiangce_dwid = 2;
    in.source = 4;
    in.yewu_dwid = QStringLiteral("7.9");
    in.paishe_date = std::nullopt;
    in.birthday = QDate(2023, 6, 1);
    ASSERT_EQ(takeEditorInput(in, record), std::nullopt);

    OrderResultSet orders(db());
    const data::Record &posted = orders.post(newOrderRow(record, 3));
    const int dwid = posted.integer(u"dwid");
    EXPECT_GT(dwid, 0);
    EXPECT_EQ(orders.current().integer(u"dwid"), dwid);

    const data::Record order = stored(dwid);
    EXPECT_EQ(order.integer(u"folder_dwid"), data::kNewOrderFolder);
    EXPECT_EQ(order.integer(u"submit_dwid"), 3);
    EXPECT_EQ(order.integer(u"status"), data::kNewOrderStatus);
    EXPECT_TRUE(order.date(u"submit_date").has_value());
    EXPECT_TRUE(order.isNull(u"paishe_date"));
    EXPECT_EQ(order.integer(u"yewu_dwid"), 7);
    EXPECT_EQ(order.money(u"jiage"), amount("131072.01"));
    EXPECT_EQ(order.money(u"houqi"), amount("99999999.99"));
    EXPECT_EQ(order.money(u"design_price"), amount("16777217.03"));
    EXPECT_EQ(order.text(u"remark"), QStringLiteral("第一行\n第二行"));

    OrderEditRecord expected = record;
    expected.dwid = dwid;
    EXPECT_EQ(editRecordFromOrder(order), expected);
}

TEST_P(OrderEditRecordTest, AnEditWritesOnlyWhatChangedAndKeepsNulls)
{
    // An order from elsewhere with most columns NULL, and a finished one fully filled.
    const int sparse = insertOrder(db(), {{QStringLiteral("folder_dwid"), 32},
                                          {QStringLiteral("jiage"), QVariant()},
                                          {QStringLiteral("link_man"), QStringLiteral("李雷")}})
                           .integer(u"dwid");
    OrderEditRecord full = fullEditRecord();
    const int filled = OrderResultSet(db()).post(newOrderRow(full, 1)).integer(u"dwid");

    for (const int dwid : {sparse, filled}) {
        const data::Record order = stored(dwid);
        OrderEditRecord record = editRecordFromOrder(order);
        ASSERT_EQ(takeEditorInput(shown(record), record), std::nullopt);
        EXPECT_FALSE(orderEditRow(order, record).hasChanges()) << dwid;
    }

    // Clearing the shooting date and changing one amount by a cent.
    OrderResultSet orders(db());
    ASSERT_TRUE(orders.openOrderById(filled));
    OrderEditRecord record = editRecordFromOrder(orders.current());
    EditorInput in = shown(record);
    in.paishe_date = std::nullopt;
    in.houqi = QStringLiteral("99999999.98");
    ASSERT_EQ(takeEditorInput(in, record), std::nullopt);
    const data::EditRow row = orderEditRow(orders.current(), record);
    EXPECT_EQ(row.changes().size(), 2);
    orders.post(row);
    EXPECT_EQ(orders.current().money(u"houqi"), amount("99999999.98"));
    const data::Record after = stored(filled);
    EXPECT_TRUE(after.isNull(u"paishe_date"));
    EXPECT_EQ(after.money(u"houqi"), amount("99999999.98"));
    EXPECT_EQ(after.money(u"jiage"), amount("131072.01"));
    EXPECT_EQ(after.integer(u"folder_dwid"), data::kNewOrderFolder);

    // The sparse order's NULL amount stays NULL, and its contact person is cleared to
    // empty text once the user empties it.
    ASSERT_TRUE(orders.openOrderById(sparse));
    record = editRecordFromOrder(orders.current());
    in = shown(record);
    in.link_man.clear();
    in.baby_name = QStringLiteral("韩梅梅");
    ASSERT_EQ(takeEditorInput(in, record), std::nullopt);
    orders.post(orderEditRow(orders.current(), record));
    const data::Record sparseAfter = stored(sparse);
    EXPECT_TRUE(sparseAfter.isNull(u"jiage"));
    EXPECT_FALSE(sparseAfter.isNull(u"link_man"));
    EXPECT_EQ(sparseAfter.text(u"link_man"), QString());
    EXPECT_EQ(sparseAfter.text(u"baby_name"), QStringLiteral("韩梅梅"));
}

TEST_P(OrderEditRecordTest, TextsUpToTheirColumnsWidthAreStoredAndLongerOnesRefused)
{
    OrderResultSet orders(db());
    const int dwid = orders.post(newOrderRow(fullEditRecord(), 1)).integer(u"dwid");
    OrderEditRecord record = editRecordFromOrder(stored(dwid));
    EditorInput in = shown(record);
    in.link_man = QString(25, QChar(u'汉'));                         // 50 bytes
    in.remark = QString(150, QChar(u'注'));                          // 300 bytes
    in.baby_name = QString(24, QChar(u'宝')) + QStringLiteral("xy"); // 50 bytes, mixed
    ASSERT_EQ(takeEditorInput(in, record), std::nullopt);
    orders.post(orderEditRow(stored(dwid), record));
    EXPECT_EQ(editRecordFromOrder(stored(dwid)), record);

    in.baby_name += QLatin1Char('z');
    in.jiage = QStringLiteral("1");
    ASSERT_TRUE(takeEditorInput(in, record).has_value());
    EXPECT_FALSE(orderEditRow(stored(dwid), record).hasChanges());
}

SD_INSTANTIATE_ENGINES(OrderEditRecordTest);

} // namespace
