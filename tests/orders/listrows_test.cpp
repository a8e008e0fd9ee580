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

// A row whose texts are all of one short length but one, of any length and make: the
// lengths are kept in one byte each up to 255 characters and in two beyond.
TEST(RowTexts, TextsOfEveryLengthComeBackInEveryColumn)
{
    const QString grin = QString::fromUtf16(u"\U0001F600"); // two UTF-16 units
    const QString name = QString::fromUtf16(u"\U00020BB7\u5409");
    struct Case {
        const char *what;
        QString text;
    };
    const std::vector<Case> cases = {
        {"empty", QString()},
        {"one character", QStringLiteral("男")},
        {"255 characters", QString(255, QLatin1Char('x'))},
        {"256 characters", QString(256, QLatin1Char('y'))},
        {"a character beyond the BMP", grin},
        {"128 of them, 256 units", grin.repeated(128)},
        {"a name beyond the BMP", name},
        {"the longest kept", QString(RowTexts::kMaxText, QChar(0x5B9D))},
    };
    for (const Case &k : cases) {
        for (std::size_t column : {std::size_t(0), std::size_t(7), std::size_t(kOrderColumnCount - 1)}) {
            QStringList in;
            for (int c = 0; c < kOrderColumnCount; ++c)
                in.append(c % 3 ? QStringLiteral("t%1").arg(c) : QString());
            in[qsizetype(column)] = k.text;
            RowTexts texts;
            texts.assign(cells(in));
            EXPECT_EQ(all(texts), in) << k.what << " in column " << column;
            EXPECT_EQ(texts.view(column).size(), k.text.size()) << k.what;
            qsizetype characters = 0;
            for (const QString &t : in)
                characters += t.size();
            EXPECT_EQ(texts.characters(), characters) << k.what;

            // A copy holds texts of its own: changing it leaves the original as it was.
            RowTexts copy(texts);
            copy.set(column == 0 ? 1 : 0, u"改");
            EXPECT_EQ(all(texts), in) << k.what;
            EXPECT_EQ(copy.at(column), k.text) << k.what;
            RowTexts assigned;
            assigned = copy;
            EXPECT_EQ(all(assigned), all(copy)) << k.what;
            const RowTexts moved(std::move(assigned));
            EXPECT_EQ(all(moved), all(copy)) << k.what;
        }
    }
}

// set() makes the row anew from its own texts, across both ways of keeping the lengths.
TEST(RowTexts, SetCarriesTheOtherTextsBetweenShortAndLongRows)
{
    QStringList in;
    for (int c = 0; c < kOrderColumnCount; ++c)
        in.append(QStringLiteral("第%1列").arg(c));
    RowTexts texts;
    texts.assign(cells(in));
    const QString address(300, QChar(0x8DEF));
    texts.set(ColAddress, address);
    in[ColAddress] = address;
    EXPECT_EQ(all(texts), in);
    texts.set(ColAddress, u"短");
    in[ColAddress] = QStringLiteral("短");
    EXPECT_EQ(all(texts), in);
    for (std::size_t c = 0; c < kOrderColumnCount; ++c)
        texts.set(c, {});
    EXPECT_EQ(texts.characters(), 0);
    EXPECT_EQ(all(texts), QStringList(kOrderColumnCount, QString()));
    texts.set(ColRemark, u"末");
    EXPECT_EQ(texts.at(ColRemark), QStringLiteral("末"));
    EXPECT_EQ(texts.characters(), 1);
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

// A row's designer key points at a key the staff names made, which must outlive the
// builder and the staff names; a copied row keeps the keys it had made.
TEST_F(ListRows, RowsKeepTheirKeysWhenTheirMakersAreGoneAndWhenCopied)
{
    std::vector<OrderRow> rows;
    {
        OrderRowBuilder builder(staff(), m_now, [](const QString &) { return false; });
        rows = builder.build(data::RecordList{order(1, QStringLiteral("乙"), {}), order(2, QStringLiteral("甲"), {}),
                                              order(3, QStringLiteral("丙"), {})});
    }
    ASSERT_EQ(rows[0].texts.at(ColDesigner), QStringLiteral("刘设计"));
    ASSERT_TRUE(rows[0].hasSortKey(ColDesigner));
    EXPECT_EQ(rows[0].sortKey(ColDesigner), gbk::SortKey(QStringLiteral("刘设计")));
    // Order 3 has no known designer: an empty text, sorting before the names.
    EXPECT_EQ(rows[2].sortKey(ColDesigner), gbk::SortKey());

    (void)rows[1].sortKey(ColBabyName);
    const OrderRow copy = rows[1];
    EXPECT_TRUE(copy.hasSortKey(ColBabyName));
    EXPECT_EQ(copy.keyOf(ColBabyName), gbk::SortKey(QStringLiteral("甲")));
    EXPECT_EQ(all(copy.texts), all(rows[1].texts));

    OrderListModel model(icons());
    model.setRows(std::move(rows));
    model.sort(ColDesigner, Qt::DescendingOrder);
    EXPECT_EQ(column(model, ColDesigner), (QStringList{QStringLiteral("刘设计"), QStringLiteral("刘设计"), QString()}));
    model.sort(ColBabyName, Qt::AscendingOrder);
    QStringList names = {QStringLiteral("乙"), QStringLiteral("甲"), QStringLiteral("丙")};
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return gbk::compare(a, b) < 0; });
    EXPECT_EQ(column(model, ColBabyName), names);
}

// A row replaced by one with long texts and characters beyond the BMP shows them in every
// column and sorts by them; the rows around it stay as they were.
TEST_F(ListRows, AReplacedRowShowsAndSortsByItsNewTexts)
{
    OrderRowBuilder builder(staff(), m_now, [](const QString &) { return false; });
    OrderListModel model(icons());
    model.setRows(builder.build(data::RecordList{order(1, QStringLiteral("b"), QStringLiteral("北路")),
                                                 order(2, QStringLiteral("c"), QStringLiteral("南路"))}));
    const QStringList before = column(model, ColAddress);
    const QString name = QString::fromUtf16(u"\U00020BB7\u5409");
    const QString address = QStringLiteral("东路") + QString(400, QLatin1Char('a'));
    const OrderRow replacement = builder.build(order(2, name, address));
    model.replaceRow(model.positionOf(2), replacement);
    const int at = model.positionOf(2);
    for (int c = 0; c < kOrderColumnCount; ++c)
        EXPECT_EQ(model.data(model.index(at, c)).toString(), replacement.texts.at(std::size_t(c))) << c;
    EXPECT_EQ(model.data(model.index(at, ColBabyName)).toString(), name);
    EXPECT_EQ(model.data(model.index(at, ColAddress)).toString(), address);
    EXPECT_EQ(model.data(model.index(model.positionOf(1), ColAddress)).toString(), before.at(0));

    model.sort(ColAddress, Qt::AscendingOrder);
    QStringList expected = {before.at(0), address};
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString &a, const QString &b) { return gbk::compare(a, b) < 0; });
    EXPECT_EQ(column(model, ColAddress), expected);
}

} // namespace
