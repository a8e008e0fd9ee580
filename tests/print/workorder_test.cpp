#include "studiodesk/data/schema.h"
#include "studiodesk/data/unreadable.h"
#include "studiodesk/print/workorder.h"

#include <QLocale>
#include <QMap>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

using namespace sd;
using namespace sd::print;

namespace {

data::Record order(const QVariantMap &values)
{
    QStringList names;
    for (const data::Column &c : data::ordersTable().columns)
        names.append(c.name);
    auto columns = std::make_shared<const data::Columns>(names, &data::ordersTable());
    QList<QVariant> row;
    for (const QString &name : names)
        row.append(values.value(name));
    return data::Record(columns, row);
}

QVariant money(const char *text)
{
    return QVariant::fromValue(*Money::parse(QString::fromLatin1(text)));
}

QMap<QString, QString> texts(const QVariantMap &values, const AppConfig &config = AppConfig::defaults())
{
    QMap<QString, QString> out;
    for (const auto &[name, text] : workOrderTexts(order(values), config, QDate(2010, 4, 7)))
        out.insert(name, text);
    return out;
}

TEST(WorkOrder, AmountsPaymentAndCapitals)
{
    struct Case {
        const char *jiage;
        const char *houqi;
        const char *income;
        const char *memo48;
        const char *memo50;
        const char *memo52;
    };
    const Case cases[] = {
        {"0", "0", "0", "￥0", "全部付清", "大写：零元整  小写：￥0"},
        {"1000", "280", "100", "￥1280", "支付部分", "大写：壹佰元整  小写：￥100"},
        {"1000.5", "280", "1280.5", "￥1280.5", "全部付清", "大写：壹仟贰佰捌拾元伍角整  小写：￥1280.5"},
        {"1280.49", nullptr, "1280.5", "￥1280.49", "全部付清", "大写：壹仟贰佰捌拾元伍角整  小写：￥1280.5"},
        // A float would make 0.07 * 100 = 7.000000000000001 fen; the text stays exact.
        {"0.07", "0", "0.07", "￥0.07", "全部付清", "大写：柒分  小写：￥0.07"},
    };
    for (const Case &c : cases) {
        const auto m = [](const char *t) { return t ? money(t) : QVariant(); };
        const auto out = texts({{QStringLiteral("jiage"), m(c.jiage)},
                                {QStringLiteral("houqi"), m(c.houqi)},
                                {QStringLiteral("income_jiage"), m(c.income)}});
        EXPECT_EQ(out.value(QStringLiteral("Memo48")).toStdString(), c.memo48) << c.jiage;
        EXPECT_EQ(out.value(QStringLiteral("Memo50")).toStdString(), c.memo50) << c.jiage;
        EXPECT_EQ(out.value(QStringLiteral("Memo52")).toStdString(), c.memo52) << c.jiage;
    }
}

// An amount stored beyond what the program reads (another program wrote 1e60), or a sum it
// cannot compute, would print as a wrong amount; the sheet is refused, naming the order.
TEST(WorkOrder, RefusesAnAmountItCannotReadOrAdd)
{
    const QVariant unreadable = QVariant::fromValue(data::Unreadable{QStringLiteral("1e+60")});
    const auto fen = [](std::int64_t f) { return QVariant::fromValue(Money::fromFen(f)); };
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    const struct {
        QVariantMap values;
        QStringList mentions; // empty: printed
    } cases[] = {
        {{{QStringLiteral("jiage"), unreadable}},
         {QStringLiteral("订单 7 "), QStringLiteral("拍摄价格"), QStringLiteral("1e+60")}},
        {{{QStringLiteral("houqi"), unreadable}}, {QStringLiteral("后期消费"), QStringLiteral("1e+60")}},
        {{{QStringLiteral("income_jiage"), unreadable}}, {QStringLiteral("实收价格"), QStringLiteral("1e+60")}},
        {{{QStringLiteral("dwid"), unreadable}}, {QStringLiteral("订单 1e+60 ")}},
        {{{QStringLiteral("jiage"), fen(highest)}, {QStringLiteral("houqi"), fen(1)}},
         {QStringLiteral("拍摄价格加后期消费")}},
        {{{QStringLiteral("jiage"), fen(lowest)}, {QStringLiteral("houqi"), fen(-1)}},
         {QStringLiteral("拍摄价格加后期消费")}},
        {{{QStringLiteral("jiage"), fen(highest)}, {QStringLiteral("houqi"), fen(0)}}, {}},
        {{{QStringLiteral("jiage"), fen(highest)}, {QStringLiteral("houqi"), fen(lowest)}}, {}},
        {{{QStringLiteral("jiage"), QVariant()}, {QStringLiteral("houqi"), fen(lowest)}}, {}},
    };
    for (const auto &c : cases) {
        QVariantMap values = c.values;
        if (!values.contains(QStringLiteral("dwid")))
            values.insert(QStringLiteral("dwid"), 7);
        const QString refusal = workOrderRefusal(order(values));
        EXPECT_EQ(refusal.isEmpty(), c.mentions.isEmpty()) << refusal.toStdString();
        for (const QString &m : c.mentions)
            EXPECT_TRUE(refusal.contains(m)) << m.toStdString() << " in " << refusal.toStdString();
    }
}

TEST(WorkOrder, FieldsDatesAndParticulars)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    AppConfig config = AppConfig::defaults();
    config.name = QStringLiteral("小石头");
    config.address = QStringLiteral("东路1号");
    config.tel = QStringLiteral("123");
    config.web = QStringLiteral("https://x.example/");
    const QDateTime afternoon(QDate(2010, 5, 1), QTime(14, 30));
    const QDateTime midnight(QDate(2010, 5, 2), QTime(0, 0));
    const auto out = texts({{QStringLiteral("dwid"), 42},
                            {QStringLiteral("link_man"), QStringLiteral("王")},
                            {QStringLiteral("paishe_date"), afternoon},
                            {QStringLiteral("birthday"), QVariant()},
                            {QStringLiteral("remark"), QStringLiteral("a\nb")}},
                           config);
    EXPECT_EQ(out.value(QStringLiteral("lbNum")), QStringLiteral("42"));
    EXPECT_EQ(out.value(QStringLiteral("Memo5")), QStringLiteral("王"));
    EXPECT_EQ(out.value(QStringLiteral("Memo35")), QLocale().toString(afternoon.date(), QLocale::ShortFormat) +
                                                       QLatin1Char(' ') + QStringLiteral("14:30:00"));
    EXPECT_EQ(out.value(QStringLiteral("Memo30")), QString());
    EXPECT_EQ(out.value(QStringLiteral("Memo39")), QStringLiteral("a\nb"));
    EXPECT_EQ(out.value(QStringLiteral("lbDate")), QStringLiteral("2010年4月7日"));
    EXPECT_EQ(out.value(QStringLiteral("lbContract")),
              QStringLiteral("名称:小石头\n地址:东路1号\n电话:123\n网址:https://x.example/"));
    // A studio with a fax has it as a fifth line; one without prints its labels alone.
    config.fax = QStringLiteral("124");
    EXPECT_EQ(texts({}, config).value(QStringLiteral("lbContract")),
              QStringLiteral("名称:小石头\n地址:东路1号\n电话:123\n网址:https://x.example/\n传真:124"));
    EXPECT_EQ(texts({}).value(QStringLiteral("lbContract")), QStringLiteral("名称:\n地址:\n电话:\n网址:"));
    config.fax.clear();
    for (const QLocale &l :
         {QLocale(QLocale::Chinese, QLocale::China), QLocale(QLocale::English, QLocale::UnitedStates)})
        EXPECT_FALSE(longTimeFormat(l).contains(QLatin1Char('t'))) << longTimeFormat(l).toStdString();
    EXPECT_EQ(sheetValue(midnight), QLocale().toString(midnight.date(), QLocale::ShortFormat));

    // Written in the sheet's order, each object once.
    QStringList names;
    for (const auto &[name, text] : workOrderTexts(order({}), config, QDate(2010, 4, 7)))
        names.append(name);
    EXPECT_EQ(names.join(QLatin1Char(',')),
              QStringLiteral("lbNum,Memo5,Memo15,Memo17,Memo19,Memo23,Memo25,Memo28,Memo32,Memo30,Memo35,Memo39,"
                             "Memo46,Memo48,Memo50,Memo52,lbDate,lbContract"));
}

TEST(WorkOrder, ShortAmountsAndPrinterLookup)
{
    const struct {
        const char *money;
        const char *text;
    } amounts[] = {{"1280.00", "1280"}, {"1280.50", "1280.5"}, {"0.05", "0.05"}, {"-3.10", "-3.1"}, {"0", "0"}};
    for (const auto &a : amounts)
        EXPECT_EQ(shortAmount(*Money::parse(QString::fromLatin1(a.money))).toStdString(), a.text);

    const QStringList printers{QStringLiteral("HP"), QStringLiteral("hp"), QStringLiteral("HP ")};
    EXPECT_EQ(printerIndexByName(printers, QStringLiteral("hp")), 1);
    EXPECT_EQ(printerIndexByName(printers, QStringLiteral("HP ")), 2);
    EXPECT_EQ(printerIndexByName(printers, QStringLiteral("Hp")), -1);
    EXPECT_EQ(printerIndexByName({}, QString()), -1);
}

} // namespace
