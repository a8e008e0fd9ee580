#include "studiodesk/data/editrow.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/orders/orderrow.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/enginefixture.h"

#include "tests/support/testorders.h"

#include <QDir>
#include <QTemporaryDir>

using namespace sd;
using namespace sd::orders;
using sd::test::insertOrder;
using sd::test::orderRecord;

namespace {

// Rows of orders as stored and read back by each engine.
class OrderRowTest : public sd::test::EngineTest {
protected:
    void SetUp() override
    {
        sd::test::useChineseLocale();
        EngineTest::SetUp();
        appConfig().picfilepath = QStringLiteral("null");
        m_now = db().serverNow();
    }

    void addStaff(int dwid, const QString &name)
    {
        data::EditRow s = data::EditRow::append(data::staffTable());
        s.set(u"dwid", dwid);
        s.set(u"name", name);
        db().post(s);
    }

    OrderRow rowOf(int dwid)
    {
        const auto order = data::sp_order_select_id(db(), dwid);
        EXPECT_TRUE(order);
        OrderRowBuilder builder(StaffNames::load(db()), m_now);
        return builder.build(*order);
    }

    sd::test::GlobalsGuard m_globals;
    QDateTime m_now;
};

QStringList texts(const OrderRow &row)
{
    return QStringList(row.texts.begin(), row.texts.end());
}

} // namespace

TEST_P(OrderRowTest, EveryColumnShowsItsValue)
{
    // 23 bytes in GBK: the cut at 20 may not split the tenth character.
    addStaff(201, QStringLiteral("A张三李四王五赵六钱七孙"));
    const data::Record stored =
        insertOrder(db(), {{QStringLiteral("status"), 50},
                           {QStringLiteral("zhizuo_date2"), m_now.addDays(-30)},
                           {QStringLiteral("xiangce_date2"), m_now.addDays(-12).addSecs(-3600)},
                           {QStringLiteral("baby_name"), QStringLiteral("小明")},
                           {QStringLiteral("baby_sex"), QStringLiteral("男")},
                           {QStringLiteral("birthday"), QDateTime(QDate(2023, 4, 5), QTime(0, 0))},
                           {QStringLiteral("paishe_date"), QDateTime(QDate(2024, 1, 20), QTime(14, 30, 15))},
                           {QStringLiteral("submit_date"), QDateTime(QDate(2024, 3, 9), QTime(8, 5))},
                           {QStringLiteral("zhizuo_dwid"), 201},
                           {QStringLiteral("link_man"), QStringLiteral("王芳")},
                           {QStringLiteral("tel"), QStringLiteral("13800000000")},
                           {QStringLiteral("address"), QStringLiteral("南湖路1号")},
                           {QStringLiteral("QQ"), QStringLiteral("10001")},
                           {QStringLiteral("MSN"), QStringLiteral("w@msn.example")},
                           {QStringLiteral("Email"), QStringLiteral("w@mail.example")},
                           {QStringLiteral("remark"), QStringLiteral("加急")},
                           {QStringLiteral("jiage"), test::money("80")},
                           {QStringLiteral("houqi"), test::money("20")},
                           {QStringLiteral("income_jiage"), test::money("100")}});
    const int id = stored.integer(u"dwid");

    OrderRow row = rowOf(id);
    EXPECT_EQ(row.dwid, id);
    EXPECT_EQ(row.stageDays, 12); // a courier order counts from xiangce_date2
    EXPECT_EQ(row.icon, stages::kIconPaid);
    EXPECT_EQ(texts(row),
              (QStringList{QString::number(id), QString(), QStringLiteral("小明"), QStringLiteral("男"),
                           QStringLiteral("2023/4/5"), QStringLiteral("2024/1/20 14:30"),
                           QStringLiteral("A张三李四王五赵六钱"), QStringLiteral("12"), QStringLiteral("王芳"),
                           QStringLiteral("13800000000"), QStringLiteral("南湖路1号"), QStringLiteral("10001"),
                           QStringLiteral("w@msn.example"), QStringLiteral("w@mail.example"),
                           QStringLiteral("2024/3/9 08:05"), QStringLiteral("加急")}));
    // The designer's key comes with the staff names; the others are made when asked for.
    EXPECT_TRUE(row.hasSortKey(ColDesigner));
    EXPECT_FALSE(row.hasSortKey(ColBabyName));
    for (int c = 1; c < kOrderColumnCount; ++c) {
        if (!sortsAsInteger(c)) {
            EXPECT_EQ(row.sortKey(c), gbk::SortKey(row.texts.at(std::size_t(c)))) << c;
        }
    }
}

TEST_P(OrderRowTest, NullColumnsShowEmptyText)
{
    const int id = insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("小明")}}).integer(u"dwid");
    sd::test::nullEveryColumn(db(), id);

    const OrderRow row = rowOf(id);
    QStringList expected(kOrderColumnCount, QString());
    expected[ColDwid] = QString::number(id);
    expected[ColStageDays] = QStringLiteral("0");
    EXPECT_EQ(texts(row), expected);
    EXPECT_EQ(row.stageDays, 0);
    EXPECT_EQ(row.icon, stages::kIconUnpaid);
}

TEST_P(OrderRowTest, DesignerIsLookedUpByNumber)
{
    addStaff(202, QStringLiteral("刘设计"));
    const int known = insertOrder(db(), {{QStringLiteral("zhizuo_dwid"), 202}}).integer(u"dwid");
    const int unknown = insertOrder(db(), {{QStringLiteral("zhizuo_dwid"), 999}}).integer(u"dwid");
    EXPECT_EQ(rowOf(known).texts.at(ColDesigner), QStringLiteral("刘设计"));
    EXPECT_EQ(rowOf(unknown).texts.at(ColDesigner), QString());
    EXPECT_EQ(rowOf(unknown).sortKey(ColDesigner), gbk::SortKey());
}

SD_INSTANTIATE_ENGINES(OrderRowTest);

// ---------------------------------------------------------------------------------------

namespace {

class PhotoColumnTest : public ::testing::Test {
protected:
    void SetUp() override { sd::test::useChineseLocale(); }

    // The row of order `dwid` named `name`, with every probed path recorded and answered
    // by `exists`.
    OrderRow row(int dwid, const QString &name, bool exists = true)
    {
        OrderRowBuilder builder(StaffNames(), QDateTime::currentDateTime(), [this, exists](const QString &path) {
            m_probed.append(path);
            return exists;
        });
        return builder.build(orderRecord({{QStringLiteral("dwid"), dwid}, {QStringLiteral("baby_name"), name}}));
    }

    sd::test::GlobalsGuard m_globals;
    QStringList m_probed;
};

} // namespace

TEST_F(PhotoColumnTest, AnUnsetRootShowsNothingAndTouchesNoDisk)
{
    for (const char *root : {"null", "NULL", "NuLl", "", "  "}) {
        appConfig().picfilepath = QString::fromLatin1(root);
        EXPECT_EQ(row(12, QStringLiteral("小明")).texts.at(ColPhotoFolder), QString()) << root;
        EXPECT_EQ(appConfig().picfilepath, QString::fromLatin1(root));
    }
    EXPECT_TRUE(m_probed.isEmpty());
}

TEST_F(PhotoColumnTest, TheRootGainsItsSeparatorInTheSettingItself)
{
    appConfig().picfilepath = QStringLiteral("/photos");
    EXPECT_EQ(row(12, QStringLiteral("小明")).texts.at(ColPhotoFolder), QStringLiteral("Yes"));
    EXPECT_EQ(appConfig().picfilepath, QStringLiteral("/photos/"));
    EXPECT_EQ(row(12, QStringLiteral("小明"), false).texts.at(ColPhotoFolder), QString());
    EXPECT_EQ(appConfig().picfilepath, QStringLiteral("/photos/"));
    // Without a name the folder is just "_" and the number.
    row(13, QString());
    EXPECT_EQ(m_probed, (QStringList{QStringLiteral("/photos/小明_12"), QStringLiteral("/photos/小明_12"),
                                     QStringLiteral("/photos/_13")}));
}

TEST_F(PhotoColumnTest, ANameThatIsNoPlainFolderNameIsNeverProbed)
{
    appConfig().picfilepath = QStringLiteral("/photos/");
    for (const char *name : {"../x", "a/b", "a\\b", ".", "..", "a\tb"}) {
        EXPECT_EQ(row(12, QString::fromLatin1(name)).texts.at(ColPhotoFolder), QString()) << name;
    }
    EXPECT_TRUE(m_probed.isEmpty());
}

TEST(PhotoColumnOnDisk, YesWhenTheFolderExists)
{
    sd::test::GlobalsGuard globals;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("小明_7")));
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("小红"))); // the name alone does not count
    appConfig().picfilepath = root.path();

    OrderRowBuilder builder(StaffNames(), QDateTime::currentDateTime());
    const auto folderOf = [&](int dwid, const char *name) {
        return builder
            .build(
                orderRecord({{QStringLiteral("dwid"), dwid}, {QStringLiteral("baby_name"), QString::fromUtf8(name)}}))
            .texts.at(ColPhotoFolder);
    };
    EXPECT_EQ(folderOf(7, "小明"), QStringLiteral("Yes"));
    EXPECT_EQ(folderOf(8, "小明"), QString());
    EXPECT_EQ(folderOf(9, "小红"), QString());
    EXPECT_EQ(appConfig().picfilepath, root.path() + QLatin1Char('/'));
}

TEST(ValueText, NullDatesAndNumbers)
{
    sd::test::useChineseLocale();
    struct Case {
        QVariant value;
        const char *text;
    };
    const QList<Case> cases = {
        {QVariant(), ""},
        {QVariant(QMetaType::fromType<QString>()), ""},
        {QDateTime(QDate(2024, 5, 3), QTime(0, 0)), "2024/5/3"},
        {QDateTime(QDate(2024, 5, 3), QTime(0, 0, 1)), "2024/5/3 00:00"},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)), "2024/12/31 23:59"},
        {QDateTime(), ""},
        {1234567, "1234567"},
        {-5, "-5"},
        {QVariant::fromValue(Money::fromFen(123450)), "1234.50"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(valueText(c.value), QString::fromUtf8(c.text)) << c.text;
}
