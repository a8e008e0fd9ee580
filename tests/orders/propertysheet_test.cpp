#include "studiodesk/core/rights.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/orders/propertysheet.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/enginefixture.h"

#include "tests/support/testorders.h"

#include <QTimeZone>

#include <memory>
#include <optional>

using namespace sd;
using namespace sd::orders;
using sd::test::insertOrder;

namespace {

QDateTime at(int month, int day, int hour = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, 0));
}

// The clock the sheets run to; no case depends on the real date.
const QDateTime kNow = at(12, 24, 10);

class PropertySheetTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        test::useChineseLocale();
        EngineTest::SetUp();
    }

    void add(const data::Table &table, int dwid, QStringView nameColumn, const QString &name)
    {
        data::EditRow row = data::EditRow::append(table);
        row.set(u"dwid", dwid);
        row.set(nameColumn, name);
        db().post(row);
    }

    data::Record stored(int dwid) { return *data::sp_order_select_id(db(), dwid); }

    int orderCount() { return db().select(QStringLiteral("SELECT count(*) AS n FROM t_orders")).front().integer(u"n"); }

    static AppState withRights(std::uint32_t rights) { return AppState{7, rights, kNow}; }

    test::GlobalsGuard m_globals;
};

struct CycleCase {
    const char *name;
    int status;
    std::optional<QDateTime> zhizuo, zhizuo2, xiangce2, finish;
    Cycles expected;
};

TEST_P(PropertySheetTest, CyclesAsStoredAndReadBack)
{
    const std::optional<QDateTime> none;
    const CycleCase cases[] = {
        // Closed at the album date whatever today is.
        {"AlbumStage", 40, at(2, 20), at(3, 1), at(3, 11), none, {10, 288, 307}},
        // Below the album stage an album date of an earlier round does not close it.
        {"DesignStageWithOldAlbumDate", 33, none, at(3, 1), at(3, 11), none, {298, 288, 0}},
        {"AlbumStageWithoutAlbumDate", 40, none, at(3, 1), none, none, {298, 0, 0}},
        {"FinishedToFinishDate", 60, at(3, 1), at(3, 5), at(3, 11), at(3, 21, 12), {6, 10, 20}},
        {"FinishedWithoutFinishDateToNow", 60, at(3, 1), at(3, 5), at(3, 11), none, {6, 288, 298}},
        {"FinishDateBelowFinishedIgnored", 50, at(3, 1), at(3, 5), at(3, 11), at(3, 21), {6, 288, 298}},
        {"NoDates", 40, none, none, none, none, {0, 0, 0}},
        // 1 day 23 hours gives 1; 1.5 days ahead of now gives -1.
        {"PartDaysTruncateTowardZero", 30, at(12, 25, 22), at(12, 22, 11), none, none, {1, 0, -1}},
    };
    for (const CycleCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto orNull = [](const std::optional<QDateTime> &d) { return d ? QVariant(*d) : QVariant(); };
        const int dwid = insertOrder(db(), {{QStringLiteral("status"), c.status},
                                            {QStringLiteral("zhizuo_date"), orNull(c.zhizuo)},
                                            {QStringLiteral("zhizuo_date2"), orNull(c.zhizuo2)},
                                            {QStringLiteral("xiangce_date2"), orNull(c.xiangce2)},
                                            {QStringLiteral("finish_date"), orNull(c.finish)}})
                             .integer(u"dwid");
        const PropertySheet sheet(db(), dwid, kNow);
        EXPECT_EQ(sheet.cycles(), c.expected);
        EXPECT_EQ(sheet.text(SheetField::DesignCycle), QString::number(c.expected.design));
        EXPECT_EQ(sheet.text(SheetField::AlbumCycle), QString::number(c.expected.album));
        EXPECT_EQ(sheet.text(SheetField::TotalCycle), QString::number(c.expected.total));
    }
}

TEST(PropertySheetCycles, DaysAreCountedOnTheWallClock)
{
    // Berlin's clocks go forward on 29 March: 29 days 23 hours elapse, the calendar says 30.
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    EXPECT_EQ(wholeDays(QDateTime(QDate(2026, 3, 1), QTime(0, 0), berlin),
                        QDateTime(QDate(2026, 3, 31), QTime(0, 0), berlin)),
              30);
    EXPECT_EQ(wholeDays(QDateTime(), kNow), 0);
}

TEST_P(PropertySheetTest, ShowsEveryValueWithLookedUpNamesCut)
{
    // 23 bytes: the cut at 20 may not split the tenth character.
    add(data::staffTable(), 201, u"name", QStringLiteral("A张三李四王五赵六钱七孙"));
    add(data::staffTable(), 202, u"name", QStringLiteral("李摄影"));
    add(data::unitTable(), 9, u"unit_name", QStringLiteral("超长的相册厂商名称测试用"));
    add(data::statusTable(), 45, u"status", QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    const int dwid =
        insertOrder(db(), {{QStringLiteral("status"), 45},
                           {QStringLiteral("link_man"), QStringLiteral("王芳")},
                           {QStringLiteral("tel"), QStringLiteral("13800000000")},
                           {QStringLiteral("address"), QStringLiteral("南湖路1号")},
                           {QStringLiteral("QQ"), QStringLiteral("10001")},
                           {QStringLiteral("MSN"), QStringLiteral("w@msn.example")},
                           {QStringLiteral("Email"), QStringLiteral("w@mail.example")},
                           {QStringLiteral("paishe_date"), QDateTime(QDate(2024, 1, 20), QTime(14, 30, 15))},
                           {QStringLiteral("price"), QStringLiteral("特惠系列")},
                           {QStringLiteral("jiage"), test::money("1280.50")},
                           {QStringLiteral("houqi"), test::money("99.99")},
                           {QStringLiteral("income_jiage"), test::money("100")},
                           {QStringLiteral("EMS_method"), QStringLiteral("快递送货")},
                           {QStringLiteral("kuaidi_address"), QStringLiteral("北京路2号")},
                           {QStringLiteral("baby_name"), QStringLiteral("小明")},
                           {QStringLiteral("birthday"), QDateTime(QDate(2023, 4, 5), QTime(0, 0))},
                           {QStringLiteral("baby_sex"), QStringLiteral("男孩")},
                           {QStringLiteral("card_num"), QStringLiteral("VIP-7")},
                           {QStringLiteral("remark"), QStringLiteral("第一行\r\n第二行")},
                           {QStringLiteral("zhizuo_dwid"), 201},
                           {QStringLiteral("cameraman_dwid"), 202},
                           {QStringLiteral("yewu_dwid"), 999},
                           {QStringLiteral("xiangce_dwid"), 9},
                           {QStringLiteral("source"), 3},
                           {QStringLiteral("kuaidi_date"), QDateTime(QDate(2026, 3, 12), QTime(9, 5))},
                           {QStringLiteral("zhizuo_count"), 3},
                           {QStringLiteral("design_price"), test::money("30")}})
            .integer(u"dwid");

    const PropertySheet sheet(db(), dwid, kNow);
    ASSERT_TRUE(sheet.exists());
    const struct {
        SheetField field;
        QString text;
    } expected[] = {
        {SheetField::Dwid, QString::number(dwid)},
        {SheetField::LinkMan, QStringLiteral("王芳")},
        {SheetField::Email, QStringLiteral("w@mail.example")},
        {SheetField::PaisheDate, QStringLiteral("2024/1/20 14:30")},
        {SheetField::Price, QStringLiteral("特惠系列")},
        // The price with the after-sale spending, exact to the fen.
        {SheetField::ShootingPrice, QStringLiteral("1380.49")},
        {SheetField::IncomeJiage, QStringLiteral("100.00")},
        {SheetField::KuaidiAddress, QStringLiteral("北京路2号")},
        {SheetField::Birthday, QStringLiteral("2023/4/5")},
        {SheetField::CardNum, QStringLiteral("VIP-7")},
        {SheetField::Remark, QStringLiteral("第一行\n第二行")},
        {SheetField::StatusName, QStringLiteral("ABCDEFGHIJKLMNOPQRST")},
        {SheetField::Designer, QStringLiteral("A张三李四王五赵六钱")},
        {SheetField::Cameraman, QStringLiteral("李摄影")},
        {SheetField::Salesperson, QString()}, // no staff 999
        {SheetField::AlbumMaker, QStringLiteral("超长的相册厂商名称测")},
        {SheetField::Source, QStringLiteral("网站")},
        {SheetField::KuaidiDate, QStringLiteral("2026/3/12 09:05")},
        {SheetField::ZhizuoCount, QStringLiteral("3")},
        {SheetField::DesignPrice, QStringLiteral("30.00")},
        {SheetField::DesignNumber, QStringLiteral("0")},
    };
    for (const auto &e : expected)
        EXPECT_EQ(sheet.text(e.field), e.text) << "field " << static_cast<int>(e.field);
}

TEST_P(PropertySheetTest, NullColumnsShowEmptyTextAndZeroAmounts)
{
    const int dwid = insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("小明")}}).integer(u"dwid");
    test::nullEveryColumn(db(), dwid);
    const PropertySheet sheet(db(), dwid, kNow);
    for (int f = 0; f < kSheetFieldCount; ++f) {
        const auto field = static_cast<SheetField>(f);
        switch (field) {
        case SheetField::Dwid:
            EXPECT_EQ(sheet.text(field), QString::number(dwid));
            break;
        case SheetField::ShootingPrice:
        case SheetField::IncomeJiage:
            EXPECT_EQ(sheet.text(field), QStringLiteral("0.00")) << f;
            break;
        case SheetField::DesignCycle:
        case SheetField::AlbumCycle:
        case SheetField::TotalCycle:
        case SheetField::DesignNumber:
            EXPECT_EQ(sheet.text(field), QStringLiteral("0")) << f;
            break;
        default:
            EXPECT_EQ(sheet.text(field), QString()) << f;
        }
    }
}

TEST_P(PropertySheetTest, OkWritesTheBoxesOnlyWithTheIncomeReportRight)
{
    const struct {
        std::uint32_t rights;
        PropertySheet::SaveOutcome outcome;
    } cases[] = {
        // Bit 1 alone suffices, even for a finished order: bit 256 is not asked for.
        {RightIncomeReport, PropertySheet::SaveOutcome::Posted},
        {kAllRights & ~RightIncomeReport, PropertySheet::SaveOutcome::Dropped},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rights);
        const data::Record before = insertOrder(db(), {{QStringLiteral("status"), 60},
                                                       {QStringLiteral("remark"), QStringLiteral("旧\r\n要求")},
                                                       {QStringLiteral("modify"), QStringLiteral("偏暗")},
                                                       {QStringLiteral("design_number"), QVariant()},
                                                       {QStringLiteral("design_content"), QStringLiteral("标准A")}});
        const int dwid = before.integer(u"dwid");
        PropertySheet sheet(db(), dwid, kNow);
        PropertyEdits edits = sheet.filledEdits();
        EXPECT_EQ(edits, (PropertyEdits{QStringLiteral("旧\n要求"), QString(), QStringLiteral("偏暗"), 0,
                                        QStringLiteral("标准A")}));
        edits.photoSel = QStringLiteral("1,2,3\n7");
        edits.modify = QStringLiteral("调亮");

        EXPECT_EQ(sheet.save(edits, withRights(c.rights)), c.outcome);
        const data::Record after = stored(dwid);
        // The untouched requirements keep their stored line breaks either way.
        EXPECT_EQ(after.value(u"remark"), before.value(u"remark"));
        EXPECT_EQ(after.value(u"design_content"), before.value(u"design_content"));
        if (c.outcome == PropertySheet::SaveOutcome::Posted) {
            EXPECT_EQ(after.text(u"photo_sel"), QStringLiteral("1,2,3\n7"));
            EXPECT_EQ(after.text(u"modify"), QStringLiteral("调亮"));
            EXPECT_FALSE(after.isNull(u"design_number"));
            EXPECT_EQ(after.integer(u"design_number"), 0);
        } else {
            EXPECT_EQ(after.values(), before.values());
        }
    }
}

TEST_P(PropertySheetTest, UntouchedSheetWritesOnlyTheNullScoreAsZero)
{
    const data::Record before = insertOrder(db(), {{QStringLiteral("status"), 30},
                                                   {QStringLiteral("design_number"), QVariant()},
                                                   {QStringLiteral("design_content"), QVariant()}});
    const int dwid = before.integer(u"dwid");
    PropertySheet sheet(db(), dwid, kNow);
    EXPECT_EQ(sheet.save(sheet.filledEdits(), withRights(RightIncomeReport)), PropertySheet::SaveOutcome::Posted);

    data::Record after = stored(dwid);
    EXPECT_EQ(after.integer(u"design_number"), 0);
    EXPECT_TRUE(after.isNull(u"photo_sel"));
    EXPECT_TRUE(after.isNull(u"design_content"));
    after.setValue(u"design_number", before.value(u"design_number"));
    EXPECT_EQ(after.values(), before.values());

    // A score that is stored is written back as it is.
    db().execute(QStringLiteral("UPDATE t_orders SET design_number = 8 WHERE dwid = ?"), {dwid});
    PropertySheet again(db(), dwid, kNow);
    EXPECT_EQ(again.text(SheetField::DesignNumber), QStringLiteral("8"));
    again.save(again.filledEdits(), withRights(RightIncomeReport));
    EXPECT_EQ(stored(dwid).integer(u"design_number"), 8);
}

TEST_P(PropertySheetTest, AnOrderThatIsGoneIsNeverCreated)
{
    const data::Record order = insertOrder(db(), {{QStringLiteral("remark"), QStringLiteral("x")}});
    const int dwid = order.integer(u"dwid");
    const int missing = dwid + 100;
    const int count = orderCount();

    // Gone before the sheet opens: it shows nothing and OK writes nothing.
    PropertySheet gone(db(), missing, kNow);
    EXPECT_FALSE(gone.exists());
    for (int f = 0; f < kSheetFieldCount; ++f)
        EXPECT_EQ(gone.text(static_cast<SheetField>(f)), QString()) << f;
    PropertyEdits edits = gone.filledEdits();
    edits.remark = QStringLiteral("新要求");
    EXPECT_EQ(gone.save(edits, withRights(kAllRights)), PropertySheet::SaveOutcome::Vanished);

    // Gone while the sheet is open: the post is refused, which is said, and inserts nothing.
    PropertySheet open(db(), dwid, kNow);
    ASSERT_TRUE(db().remove(data::ordersTable(), order));
    EXPECT_EQ(open.save(edits, withRights(kAllRights)), PropertySheet::SaveOutcome::Deleted);
    EXPECT_FALSE(data::sp_order_select_id(db(), missing));
    EXPECT_FALSE(data::sp_order_select_id(db(), dwid));
    EXPECT_EQ(orderCount(), count - 1);
}

TEST_P(PropertySheetTest, AnotherWorkstationsChangeOfTheSameBoxIsAConflictAndOfAnotherOneStays)
{
    const int dwid = insertOrder(db(), {{QStringLiteral("remark"), QStringLiteral("原要求")},
                                        {QStringLiteral("photo_sel"), QStringLiteral("1,2")},
                                        {QStringLiteral("design_number"), 5}})
                         .integer(u"dwid");
    const AppState state = withRights(RightIncomeReport);
    const std::unique_ptr<data::Database> other = openSecond();
    PropertySheet here(db(), dwid, kNow);
    PropertySheet there(*other, dwid, kNow);

    PropertyEdits theirs = there.filledEdits();
    theirs.remark = QStringLiteral("那边的要求");
    theirs.modify = QStringLiteral("那边的意见");
    ASSERT_EQ(there.save(theirs, state), PropertySheet::SaveOutcome::Posted);

    // Both changed the requests: nothing of this sheet is written; it now holds their texts.
    PropertyEdits mine = here.filledEdits();
    mine.remark = QStringLiteral("这里的要求");
    mine.photoSel = QStringLiteral("3,4");
    EXPECT_EQ(here.save(mine, state), PropertySheet::SaveOutcome::Conflict);
    EXPECT_EQ(here.conflicts(), QStringList{QStringLiteral("remark")});
    EXPECT_EQ(here.text(SheetField::Remark), QStringLiteral("那边的要求"));
    EXPECT_EQ(here.text(SheetField::Modify), QStringLiteral("那边的意见"));
    EXPECT_EQ(stored(dwid).text(u"remark"), QStringLiteral("那边的要求"));
    EXPECT_EQ(stored(dwid).text(u"photo_sel"), QStringLiteral("1,2"));

    // Saved again, the boxes go over the row as stored now; the opinion only they wrote stays.
    mine.modify = here.text(SheetField::Modify);
    EXPECT_EQ(here.save(mine, state), PropertySheet::SaveOutcome::Posted);
    const data::Record after = stored(dwid);
    EXPECT_EQ(after.text(u"remark"), QStringLiteral("这里的要求"));
    EXPECT_EQ(after.text(u"photo_sel"), QStringLiteral("3,4"));
    EXPECT_EQ(after.text(u"modify"), QStringLiteral("那边的意见"));
    EXPECT_EQ(after.integer(u"design_number"), 5);
}

SD_INSTANTIATE_ENGINES(PropertySheetTest);

} // namespace
