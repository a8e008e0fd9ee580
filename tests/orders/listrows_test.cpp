// The rows a list holds: their texts packed in one block, the keys they sort by, and a
// long list made on several threads exactly as a short one is made row by row.

#include "tests/orders/ordertestutil.h"
#include "tests/support/testorders.h"

#include "studiodesk/data/databaseerror.h"

#include "studiodesk/orders/orderrow.h"
#include "studiodesk/orders/ordersort.h"
#include "studiodesk/orders/widgets/orderlistmodel.h"

#include <QPixmap>

#include <gtest/gtest.h>

using namespace sd;
using namespace sd::orders;

namespace {

std::array<RowTexts::Cell, kOrderColumnCount> cells(const QStringList &texts)
{
    std::array<RowTexts::Cell, kOrderColumnCount> out;
    for (qsizetype c = 0; c < texts.size(); ++c)
        out[static_cast<std::size_t>(c)].head = texts.at(c);
    return out;
}

QStringList all(const RowTexts &texts)
{
    return QStringList(texts.begin(), texts.end());
}

TEST(RowTexts, EachCellComesBackAsItWentIn)
{
    const QStringList in = {QStringLiteral("12"),
                            QString(),
                            QStringLiteral("小明"),
                            QStringLiteral("男"),
                            QString(),
                            QStringLiteral("x"),
                            QString(),
                            QStringLiteral("-3"),
                            QStringLiteral("王"),
                            QString(),
                            QStringLiteral("路"),
                            QString(),
                            QString(),
                            QString(),
                            QString(),
                            QStringLiteral("末")};
    RowTexts texts;
    texts.assign(cells(in));
    EXPECT_EQ(all(texts), in);
    EXPECT_EQ(texts.characters(), 11);
    EXPECT_TRUE(texts.isEmpty(1));
    EXPECT_EQ(texts[2], QStringLiteral("小明"));

    // A cell of two pieces, and one set afterwards: the others stay.
    auto parts = cells(in);
    parts[4] = {u"2024/1/5", u" 14:30"};
    texts.assign(parts);
    EXPECT_EQ(texts.at(4), QStringLiteral("2024/1/5 14:30"));
    texts.set(1, u"Yes");
    texts.set(15, {});
    QStringList expected = in;
    expected[4] = QStringLiteral("2024/1/5 14:30");
    expected[1] = QStringLiteral("Yes");
    expected[15] = QString();
    EXPECT_EQ(all(texts), expected);

    EXPECT_THROW(texts.at(kOrderColumnCount), std::out_of_range);
    RowTexts none;
    EXPECT_EQ(all(none), QStringList(kOrderColumnCount, QString()));
}

TEST(RowTexts, AnOverlongTextIsCutAtItsLimit)
{
    RowTexts texts;
    auto parts = cells({});
    const QString longText(RowTexts::kMaxText + 10, QLatin1Char('a'));
    parts[3] = {longText, u"tail"};
    parts[4] = {u"next", {}};
    texts.assign(parts);
    EXPECT_EQ(texts.at(3).size(), RowTexts::kMaxText);
    EXPECT_EQ(texts.at(4), QStringLiteral("next"));
}

// An order of the design stage, with a name, a designer and texts in most columns.
data::Record order(int dwid, const QString &name, const QString &address)
{
    return test::orderRecord(
        {{QStringLiteral("dwid"), dwid},
         {QStringLiteral("status"), 30},
         {QStringLiteral("baby_name"), name},
         {QStringLiteral("baby_sex"), dwid % 2 ? QStringLiteral("男") : QStringLiteral("女")},
         {QStringLiteral("address"), address},
         {QStringLiteral("tel"), QString::number(13800000000LL + dwid)},
         {QStringLiteral("zhizuo_dwid"), dwid % 3 ? 101 : 999},
         {QStringLiteral("submit_date"), QDateTime(QDate(2024, 1, 1).addDays(dwid % 400), QTime(dwid % 24, dwid % 60))},
         {QStringLiteral("zhizuo_date2"), QDateTime(QDate(2024, 5, 1).addDays(-(dwid % 50)), QTime(9, 0))},
         {QStringLiteral("jiage"), test::money("100")},
         {QStringLiteral("income_jiage"), test::money(dwid % 2 ? "100" : "0")}});
}

StaffNames staff()
{
    QStringList names;
    for (const data::Column &c : data::staffTable().columns)
        names.append(c.name);
    const auto columns = std::make_shared<const data::Columns>(names, &data::staffTable());
    QList<QVariant> values(columns->size());
    values[columns->indexOf(u"dwid")] = 101;
    values[columns->indexOf(u"name")] = QStringLiteral("刘设计");
    return StaffNames({data::Record(columns, values)});
}

class ListRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::useChineseLocale();
        appConfig().picfilepath = QStringLiteral("/photos");
    }
    test::GlobalsGuard m_globals;
    const QDateTime m_now{QDate(2024, 6, 1), QTime(12, 0)};
};

TEST_F(ListRows, ALongListIsMadeAsEachRowAlone)
{
    // Past the length from which several threads make the rows.
    data::RecordList records;
    for (int i = 1; i <= 25001; ++i)
        records.append(
            order(i, i % 5 ? QStringLiteral("宝宝%1").arg(i % 97) : QString(), QStringLiteral("路%1号").arg(i)));
    const auto folderOf = [](const QString &path) { return path.endsWith(QLatin1Char('7')); };
    OrderRowBuilder many(staff(), m_now, folderOf);
    const std::vector<OrderRow> rows = many.build(records);
    ASSERT_EQ(rows.size(), std::size_t(records.size()));
    OrderRowBuilder one(staff(), m_now, folderOf);
    for (qsizetype i = 0; i < records.size(); i += 997) {
        const OrderRow alone = one.build(records.at(i));
        const OrderRow &made = rows[std::size_t(i)];
        EXPECT_EQ(made.dwid, alone.dwid);
        EXPECT_EQ(made.stageDays, alone.stageDays);
        EXPECT_EQ(made.icon, alone.icon);
        EXPECT_EQ(all(made.texts), all(alone.texts)) << i;
    }
    EXPECT_EQ(rows.back().texts.at(ColDwid), QStringLiteral("25001"));
}

TEST_F(ListRows, AMissingColumnThrowsForALongListToo)
{
    QStringList names = {QStringLiteral("dwid"), QStringLiteral("status")};
    const auto columns = std::make_shared<const data::Columns>(names, &data::ordersTable());
    data::RecordList records;
    for (int i = 0; i < 25000; ++i)
        records.append(order(i + 1, QStringLiteral("a"), {}));
    records.append(data::Record(columns, {1, 30}));
    OrderRowBuilder builder(staff(), m_now, [](const QString &) { return false; });
    EXPECT_THROW(builder.build(records), data::DatabaseError);
}

TEST_F(ListRows, KeysNeedNoMakingForEmptyTextsTheDesignerAndThePhotoColumn)
{
    OrderRowBuilder builder(staff(), m_now, [](const QString &) { return true; });
    OrderRow row = builder.build(order(7, QStringLiteral("小明"), {}));
    ASSERT_EQ(row.texts.at(ColPhotoFolder), QStringLiteral("Yes"));
    for (int c : {int(ColDesigner), int(ColPhotoFolder), int(ColLinkMan)})
        EXPECT_TRUE(row.hasSortKey(c)) << c;
    EXPECT_FALSE(row.hasSortKey(ColAddress) && !row.texts.isEmpty(ColAddress));
    for (int c = 1; c < kOrderColumnCount; ++c) {
        if (sortsAsInteger(c))
            continue;
        EXPECT_EQ(row.keyOf(c), gbk::SortKey(row.texts.at(std::size_t(c)))) << c;
        EXPECT_EQ(row.sortKey(c), gbk::SortKey(row.texts.at(std::size_t(c)))) << c;
    }
    // A designer the staff names do not know shows nothing and sorts as nothing.
    OrderRow unknown = builder.build(order(9, QStringLiteral("x"), {}));
    EXPECT_EQ(unknown.texts.at(ColDesigner), QString());
    EXPECT_EQ(unknown.sortKey(ColDesigner), gbk::SortKey());
}

QList<QIcon> icons()
{
    QPixmap p(16, 16);
    p.fill(Qt::red);
    return QList<QIcon>(23, QIcon(p));
}

QStringList column(const OrderListModel &model, int c)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out.append(model.data(model.index(r, c)).toString());
    return out;
}

// The keys a model keeps for a sorted column follow every change of its rows.
TEST_F(ListRows, ASortAfterTheRowsChangedUsesTheirNewTexts)
{
    OrderRowBuilder builder(staff(), m_now, [](const QString &) { return false; });
    OrderListModel model(icons());
    model.setRows(builder.build(data::RecordList{order(1, QStringLiteral("b"), {}), order(2, QStringLiteral("d"), {}),
                                                 order(3, QStringLiteral("c"), {})}));
    model.sort(ColBabyName, Qt::AscendingOrder);
    EXPECT_EQ(column(model, ColBabyName), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));

    model.replaceRow(model.positionOf(2), builder.build(order(2, QStringLiteral("a"), {})));
    model.appendRow(builder.build(order(4, QStringLiteral("bb"), {})));
    model.sort(ColBabyName, Qt::AscendingOrder);
    EXPECT_EQ(column(model, ColBabyName),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("bb"), QStringLiteral("c")}));

    model.removeRows(0, 2);
    model.appendRow(builder.build(order(5, QStringLiteral("0"), {})));
    model.sort(ColBabyName, Qt::DescendingOrder);
    EXPECT_EQ(column(model, ColBabyName),
              (QStringList{QStringLiteral("c"), QStringLiteral("bb"), QStringLiteral("0")}));

    model.setRows(
        builder.build(data::RecordList{order(6, QStringLiteral("z"), {}), order(7, QStringLiteral("y"), {})}));
    model.sort(ColBabyName, Qt::AscendingOrder);
    EXPECT_EQ(column(model, ColBabyName), (QStringList{QStringLiteral("y"), QStringLiteral("z")}));
}

// Keys that share their first eight bytes are told apart by the rest, and a key that is
// a prefix of another sorts first; equal keys keep their places.
TEST_F(ListRows, LongKeysSortByAllTheirBytes)
{
    OrderRowBuilder builder(staff(), m_now, [](const QString &) { return false; });
    const QStringList addresses = {QStringLiteral("上海市徐汇区2号"), QStringLiteral("上海市徐汇区10号"),
                                   QStringLiteral("上海市徐汇区"),    QStringLiteral("上海市徐汇区2号"),
                                   QStringLiteral("上海市闵行区"),    QStringLiteral("abcdefgh"),
                                   QStringLiteral("ABCDEFGHI")};
    data::RecordList records;
    for (qsizetype i = 0; i < addresses.size(); ++i)
        records.append(order(int(i) + 1, {}, addresses.at(i)));
    OrderListModel model(icons());
    model.setRows(builder.build(records));
    model.sort(ColAddress, Qt::AscendingOrder);
    QStringList expected = addresses;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString &a, const QString &b) { return gbk::compare(a, b) < 0; });
    EXPECT_EQ(column(model, ColAddress), expected);
    // The first of the two equal addresses stays first, right before the other.
    EXPECT_EQ(model.positionOf(4), model.positionOf(1) + 1);
}

} // namespace
