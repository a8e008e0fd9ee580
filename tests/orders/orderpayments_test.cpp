#include "studiodesk/core/rights.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/orders/orderpayments.h"
#include "tests/support/enginefixture.h"

#include "tests/support/testorders.h"

#include <optional>

using namespace sd;
using namespace sd::orders;
using sd::stages::PaymentCommand;
using sd::test::money;
using sd::test::newOrder;
using Outcome = PaymentStep::Outcome;

namespace {

class OrderPaymentsTest : public sd::test::EngineTest {
protected:
    int order(int status, const QVariant &jiage, const QVariant &houqi, const QVariant &income = {})
    {
        return newOrder(db(), {{QStringLiteral("status"), status},
                               {QStringLiteral("jiage"), jiage},
                               {QStringLiteral("houqi"), houqi},
                               {QStringLiteral("income_jiage"), income}});
    }
    std::optional<Money> incomeOf(int dwid)
    {
        const data::Record stored = *data::sp_order_select_id(db(), dwid);
        if (stored.isNull(u"income_jiage"))
            return std::nullopt;
        return stored.money(u"income_jiage");
    }
    AppState user(std::uint32_t rights) const { return AppState{7, rights, {}}; }
};

TEST_P(OrderPaymentsTest, EachCommandWritesItsAmountAndIcon)
{
    struct Case {
        PaymentCommand command;
        const char *jiage;
        const char *houqi;
        const char *income;
        const char *written;
        int icon;
    };
    const Case cases[] = {
        {PaymentCommand::PaidInFull, "300", "50", nullptr, "350.00", stages::kIconPaid},
        // Exact to the fen, where a float would be a cent off.
        {PaymentCommand::PaidInFull, "131072.01", "99999.99", "5", "231072.00", stages::kIconPaid},
        // Nothing due: 0 written, and the command's own icon until the next fill.
        {PaymentCommand::PaidInFull, "0", nullptr, "20", "0.00", stages::kIconPaid},
        {PaymentCommand::Deposit, "1000", "0", nullptr, "100.00", stages::kIconNone},
        {PaymentCommand::Deposit, "80", "20", "0", "100.00", stages::kIconNone},
        {PaymentCommand::Unpaid, "80", "20", "100", "0.00", stages::kIconUnpaid},
        // Already unpaid: the post changes nothing and still succeeds.
        {PaymentCommand::Unpaid, "80", "20", "0", "0.00", stages::kIconUnpaid},
    };
    OrderResultSet orders(db());
    for (const Case &c : cases) {
        const auto m = [](const char *text) { return text ? money(text) : QVariant(); };
        const int dwid = order(40, m(c.jiage), m(c.houqi), m(c.income));
        const PaymentStep step = setOrderPayment(orders, dwid, c.command, user(0));
        EXPECT_EQ(step.outcome, Outcome::Changed) << c.jiage;
        EXPECT_EQ(step.icon, c.icon) << c.jiage;
        EXPECT_EQ(incomeOf(dwid), Money::parse(QString::fromLatin1(c.written))) << c.jiage;
    }
}

TEST_P(OrderPaymentsTest, FinalOrdersNeedTheRightAndVanishedOrdersAreSkipped)
{
    OrderResultSet orders(db());
    const int finished = order(60, money("300"), money("0"), money("0"));
    const int courier = order(50, money("300"), money("0"), money("0"));

    EXPECT_EQ(
        setOrderPayment(orders, finished, PaymentCommand::PaidInFull, user(kAllRights & ~RightModifyFinal)).outcome,
        Outcome::Refused);
    EXPECT_EQ(incomeOf(finished), Money());
    EXPECT_EQ(setOrderPayment(orders, courier, PaymentCommand::PaidInFull, user(0)).outcome, Outcome::Changed);
    EXPECT_EQ(setOrderPayment(orders, finished, PaymentCommand::PaidInFull, user(RightModifyFinal)).outcome,
              Outcome::Changed);
    EXPECT_EQ(incomeOf(finished), Money::fromYuan(300));

    data::EditRow gone = data::EditRow::edit(data::ordersTable(), *data::sp_order_select_id(db(), courier));
    ASSERT_TRUE(db().remove(data::ordersTable(), gone.original()));
    EXPECT_EQ(setOrderPayment(orders, courier, PaymentCommand::Unpaid, user(kAllRights)).outcome, Outcome::Vanished);
}

TEST_P(OrderPaymentsTest, ReadsTheAmountsOfTheDatabaseNotOfAnEarlierFetch)
{
    OrderResultSet orders(db());
    const int dwid = order(40, money("300"), money("0"));
    ASSERT_TRUE(orders.openOrderById(dwid));
    // Another workstation raises the price after this one listed the order.
    std::unique_ptr<data::Database> second = openSecond();
    data::EditRow raise = data::EditRow::edit(data::ordersTable(), *data::sp_order_select_id(*second, dwid));
    raise.set(u"houqi", money("45.5"));
    second->post(raise);

    EXPECT_EQ(setOrderPayment(orders, dwid, PaymentCommand::PaidInFull, user(0)).outcome, Outcome::Changed);
    EXPECT_EQ(incomeOf(dwid), Money::parse(QStringLiteral("345.50")));
}

SD_INSTANTIATE_ENGINES(OrderPaymentsTest);

} // namespace
