#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/wallclock.h"
#include "studiodesk/orders/orderchoices.h"
#include "studiodesk/orders/ordereditrecord.h"
#include "studiodesk/orders/ordersave.h"
#include "studiodesk/orders/widgets/ordereditdialog.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/enginefixture.h"
#include "tests/support/findchild.h"
#include "tests/support/fulleditrecord.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testorders.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace sd;
using namespace sd::orders;
using sd::test::amount;
using sd::test::child;

namespace {

// An order as the edit command would hand it over, its salesperson since gone from the staff.
OrderEditRecord existingOrder()
{
    OrderEditRecord r = sd::test::fullEditRecord();
    r.dwid = 815;
    r.yewu_dwid = 9;
    return r;
}

class OrderEditDialogTest : public sd::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        sd::test::useChineseLocale();
        appState().rights = kAllRights;
    }
    void TearDown() override
    {
        m_dialog.reset();
        EngineTest::TearDown();
    }

    OrderEditDialog &open(OrderEditRecord &record, OrderEditDialog::StaffPicker picker = {})
    {
        m_dialog = std::make_unique<OrderEditDialog>(db(), record, std::move(picker));
        m_dialog->show();
        return *m_dialog;
    }
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // Key events carry ASCII only; other text arrives as an input method would give it.
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
    }
    static QLineEdit *edit(const QDialog &d, const char *name) { return child<QLineEdit>(d, name); }
    static QComboBox *dropDown(const QDialog &d, const char *name) { return child<QComboBox>(d, name); }
    static QLabel *label(const QDialog &d, const char *name) { return child<QLabel>(d, name); }
    static QPushButton *button(const QDialog &d, const char *name) { return child<QPushButton>(d, name); }
    static QDateEdit *picker(const QDialog &d, const char *name) { return child<QDateEdit>(d, name); }
    static QTabWidget *pages(const QDialog &d) { return child<QTabWidget>(d, "PageControl1"); }
    static QStringList entries(const QComboBox *box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts.append(box->itemText(i));
        return texts;
    }
    data::Record stored(int dwid) { return *data::sp_order_select_id(db(), dwid); }

    sd::test::GlobalsGuard m_globals;
    sd::test::ScriptedPrompter m_prompter;
    std::unique_ptr<OrderEditDialog> m_dialog;
};

TEST_P(OrderEditDialogTest, ANewOrderStartsEmpty)
{
    OrderEditRecord record = newOrderRecord(QDate::currentDate());
    OrderEditDialog &d = open(record);

    ASSERT_EQ(pages(d)->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(pages(d)->isTabVisible(i)) << i;
    for (const char *name : {"lbDwid1", "lbDwid2", "lbDwid3", "lbDwid4"})
        EXPECT_EQ(label(d, name)->text(), QStringLiteral("0")) << name;
    for (const char *name : {"cbSex", "cbPrice", "cbEMS", "cbXiangce", "cbSource"})
        EXPECT_EQ(dropDown(d, name)->currentIndex(), -1) << name;
    EXPECT_EQ(entries(dropDown(d, "cbXiangce")), (QStringList{QStringLiteral("金典相册厂"), QStringLiteral("艺美影像"),
                                                              QStringLiteral("华彩数码冲印"), QStringLiteral("自制")}));
    EXPECT_EQ(dropDown(d, "cbSource")->count(), 6);
    EXPECT_EQ(entries(dropDown(d, "cbPrice")).size(), 5);
    EXPECT_FALSE(child<QCheckBox>(d, "chkPaishe")->isChecked());
    EXPECT_FALSE(picker(d, "dtPaishe")->isEnabled());
    EXPECT_EQ(picker(d, "dtPaishe")->date(), QDate::currentDate());
    EXPECT_EQ(picker(d, "dtBirthday")->date(), QDate::currentDate());
    for (const char *name :
         {"edJiage", "edHouqi", "edIncome", "edDesignPrice", "edCameramanPrice", "edXiangcePrice", "edYewuMoney"})
        EXPECT_EQ(edit(d, name)->text(), QStringLiteral("0.00")) << name;
    for (const char *name : {"edZhizuo", "edCameraman", "edYewu"})
        EXPECT_EQ(edit(d, name)->text(), QStringLiteral("0")) << name;
    for (const char *name : {"lbZhizuoName", "lbCameramanName", "lbYewuName"})
        EXPECT_EQ(label(d, name)->text(), QString()) << name;
    EXPECT_EQ(label(d, "lbDue")->text(), QStringLiteral("0.00元"));

    button(d, "btOk")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    OrderEditRecord expected = newOrderRecord(QDate::currentDate());
    EXPECT_EQ(record, expected);
}

TEST_P(OrderEditDialogTest, AnOrderIsShownAndComesBackUnchangedOnOk)
{
    const OrderEditRecord before = existingOrder();
    OrderEditRecord record = before;
    OrderEditDialog &d = open(record);

    EXPECT_EQ(label(d, "lbDwid3")->text(), QStringLiteral("815"));
    EXPECT_EQ(dropDown(d, "cbSex")->currentText(), QStringLiteral("女孩"));
    EXPECT_EQ(dropDown(d, "cbPrice")->currentText(), QStringLiteral("豪华系列"));
    EXPECT_EQ(dropDown(d, "cbEMS")->currentText(), QStringLiteral("自己取件"));
    EXPECT_EQ(dropDown(d, "cbXiangce")->currentText(), QStringLiteral("艺美影像"));
    EXPECT_EQ(dropDown(d, "cbSource")->currentText(), QStringLiteral("宣传单"));
    EXPECT_TRUE(child<QCheckBox>(d, "chkPaishe")->isChecked());
    EXPECT_TRUE(picker(d, "dtPaishe")->isEnabled());
    EXPECT_EQ(picker(d, "dtPaishe")->date(), QDate(2024, 5, 1));
    EXPECT_EQ(picker(d, "dtBirthday")->date(), QDate(2023, 6, 1));
    EXPECT_EQ(child<QPlainTextEdit>(d, "mmRemark")->toPlainText(), before.remark);
    EXPECT_EQ(edit(d, "edXiangcePrice")->text(), QStringLiteral("99999999.99"));
    EXPECT_EQ(label(d, "lbZhizuoName")->text(), QStringLiteral("店长"));
    EXPECT_EQ(label(d, "lbCameramanName")->text(), QStringLiteral("系统管理员"));
    EXPECT_EQ(label(d, "lbYewuName")->text(), QString());
    EXPECT_EQ(label(d, "lbDue")->text(), QStringLiteral("100131071.99元"));

    button(d, "btOk")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(record, before);
}

TEST_P(OrderEditDialogTest, TypingFollowsTheAmountDueAndTheNameLabels)
{
    OrderEditRecord record = newOrderRecord(QDate::currentDate());
    OrderEditDialog &d = open(record);

    retype(edit(d, "edJiage"), QStringLiteral("300"));
    retype(edit(d, "edHouqi"), QStringLiteral("5x"));
    EXPECT_EQ(label(d, "lbDue")->text(), QStringLiteral("输入错误"));
    retype(edit(d, "edHouqi"), QStringLiteral("50.5"));
    EXPECT_EQ(label(d, "lbDue")->text(), QStringLiteral("350.50元"));
    retype(edit(d, "edIncome"), QStringLiteral("400"));
    EXPECT_EQ(label(d, "lbDue")->text(), QStringLiteral("-49.50元"));

    retype(edit(d, "edZhizuo"), QStringLiteral("3"));
    EXPECT_EQ(label(d, "lbZhizuoName")->text(), QStringLiteral("系统管理员"));
    retype(edit(d, "edZhizuo"), QStringLiteral("3a"));
    EXPECT_EQ(label(d, "lbZhizuoName")->text(), QString());
    retype(edit(d, "edZhizuo"), QStringLiteral("1"));
    EXPECT_EQ(label(d, "lbZhizuoName")->text(), QStringLiteral("店长"));
    // The salesperson's number is truncated on OK, but its label reads integers only.
    retype(edit(d, "edYewu"), QStringLiteral("1.9"));
    EXPECT_EQ(label(d, "lbYewuName")->text(), QString());

    child<QCheckBox>(d, "chkPaishe")->click();
    EXPECT_TRUE(picker(d, "dtPaishe")->isEnabled());
    picker(d, "dtPaishe")->setDate(QDate(2025, 1, 2));
    button(d, "btOk")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(record.yewu_dwid, 1);
    EXPECT_EQ(record.zhizuo_dwid, 1);
    EXPECT_EQ(record.houqi, amount("50.50"));
    EXPECT_EQ(record.paishe_date, data::wallClock(QDate(2025, 1, 2)));
}

TEST_P(OrderEditDialogTest, ABadNumberKeepsTheDialogOpenAndWritesNothing)
{
    const OrderEditRecord before = existingOrder();
    OrderEditRecord record = before;
    OrderEditDialog &d = open(record);
    pages(d)->setCurrentIndex(0);
    child<QCheckBox>(d, "chkPaishe")->click(); // cleared, but not taken over while OK is refused
    retype(edit(d, "edLinkMan"), QStringLiteral("李雷"));
    retype(edit(d, "edJiage"), QStringLiteral("12,5"));

    button(d, "btOk")->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(m_prompter.messages.front().caption, QStringLiteral("错误"));
    EXPECT_EQ(m_prompter.messages.front().icon, MessageIcon::Error);
    EXPECT_TRUE(m_prompter.messages.front().text.contains(QStringLiteral("拍摄价格")));
    EXPECT_EQ(record, before);
    EXPECT_EQ(pages(d)->currentWidget(), child<QWidget>(d, "TabSheet2"));

    retype(edit(d, "edJiage"), QStringLiteral("12.50"));
    button(d, "btOk")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(record.jiage, amount("12.50"));
    EXPECT_EQ(record.link_man, QStringLiteral("李雷"));
    EXPECT_EQ(record.paishe_date, std::nullopt);
}

TEST_P(OrderEditDialogTest, WithoutTheCostsRightThePageIsHiddenAndKeepsItsValues)
{
    for (const std::uint32_t rights : {RightIncomeReport, RightViewCosts}) {
        appState().rights = rights;
        const OrderEditRecord before = existingOrder();
        OrderEditRecord record = before;
        OrderEditDialog &d = open(record);
        EXPECT_FALSE(pages(d)->isTabVisible(pages(d)->indexOf(child<QWidget>(d, "TabSheet3")))) << rights;
        retype(edit(d, "edTel"), QStringLiteral("110"));
        button(d, "btOk")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        OrderEditRecord expected = before;
        expected.tel = QStringLiteral("110");
        EXPECT_EQ(record, expected) << rights;
    }
}

TEST_P(OrderEditDialogTest, TheStaffButtonsAskThePickerOnBehalfOfTheDialog)
{
    OrderEditRecord record = newOrderRecord(QDate::currentDate());
    std::optional<int> answer = 3;
    QWidget *asker = nullptr;
    OrderEditDialog &d = open(record, [&](QWidget *owner) {
        asker = owner;
        return answer;
    });

    button(d, "btCameraman")->click();
    EXPECT_EQ(asker, &d);
    EXPECT_EQ(edit(d, "edCameraman")->text(), QStringLiteral("3"));
    EXPECT_EQ(label(d, "lbCameramanName")->text(), QStringLiteral("系统管理员"));
    answer = std::nullopt;
    button(d, "btCameraman")->click();
    EXPECT_EQ(edit(d, "edCameraman")->text(), QStringLiteral("3"));
    answer = 1;
    button(d, "btYewu")->click();
    EXPECT_EQ(label(d, "lbYewuName")->text(), QStringLiteral("店长"));
    EXPECT_EQ(edit(d, "edZhizuo")->text(), QStringLiteral("0"));
}

TEST_P(OrderEditDialogTest, CancelAndEscapeLeaveTheRecordAlone)
{
    for (const bool escape : {false, true}) {
        const OrderEditRecord before = existingOrder();
        OrderEditRecord record = before;
        OrderEditDialog &d = open(record);
        retype(edit(d, "edJiage"), QStringLiteral("1"));
        dropDown(d, "cbSex")->setCurrentIndex(0);
        if (escape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            button(d, "btCancel")->click();
        EXPECT_EQ(d.result(), QDialog::Rejected) << escape;
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(record, before);
    }
}

TEST_P(OrderEditDialogTest, AnOrderWithoutABirthdayKeepsNoneUnlessOneIsPicked)
{
    for (const bool pick : {false, true}) {
        OrderEditRecord record = existingOrder();
        record.birthday = std::nullopt;
        OrderEditDialog &d = open(record);
        EXPECT_EQ(picker(d, "dtBirthday")->date(), QDate::currentDate());
        if (pick)
            picker(d, "dtBirthday")->setDate(QDate(2022, 8, 8));
        button(d, "btOk")->click();
        EXPECT_EQ(record.birthday, pick ? std::optional(data::wallClock(QDate(2022, 8, 8))) : std::nullopt);
    }
}

// The drop-downs and the columns they show.
struct ListField {
    const char *column;
    const char *box;
    bool coded; // a number from a code table rather than the text itself
};
constexpr ListField kListFields[] = {
    {"baby_sex", "cbSex", false},        {"price", "cbPrice", false},  {"EMS_method", "cbEMS", false},
    {"xiangce_dwid", "cbXiangce", true}, {"source", "cbSource", true},
};

QString columnOf(const ListField &f)
{
    return QString::fromLatin1(f.column);
}

// An order whose lists' columns hold values the lists do not offer: a package of an
// older price list, texts typed elsewhere, an album maker and a source deleted since.
QVariantMap orderOffTheLists()
{
    return {{QStringLiteral("folder_dwid"), 32},
            {QStringLiteral("link_man"), QStringLiteral("王芳")},
            {QStringLiteral("price"), QStringLiteral("儿童写真")},
            {QStringLiteral("baby_sex"), QStringLiteral("男")},
            {QStringLiteral("EMS_method"), QStringLiteral("上门自取")},
            {QStringLiteral("xiangce_dwid"), 17},
            {QStringLiteral("source"), 99}};
}

TEST_P(OrderEditDialogTest, ValuesTheListsDoNotOfferAreShownAndOkWritesNothing)
{
    struct Case {
        const char *what;
        QVariantMap lists; // the list columns of the order
    };
    const QVariant null;
    const Case cases[] = {
        {"values no list offers", orderOffTheLists()},
        {"near misses of entries",
         {{QStringLiteral("price"), QStringLiteral("豪华系列 ")},
          {QStringLiteral("baby_sex"), QStringLiteral("男孩 ")},
          {QStringLiteral("EMS_method"), QStringLiteral("快递")},
          {QStringLiteral("xiangce_dwid"), -1},
          {QStringLiteral("source"), 0}}},
        {"NULL",
         {{QStringLiteral("price"), null},
          {QStringLiteral("baby_sex"), null},
          {QStringLiteral("EMS_method"), null},
          {QStringLiteral("xiangce_dwid"), null},
          {QStringLiteral("source"), null}}},
        {"empty texts and no codes",
         {{QStringLiteral("price"), QStringLiteral("")},
          {QStringLiteral("baby_sex"), QStringLiteral("")},
          {QStringLiteral("EMS_method"), QStringLiteral("")},
          {QStringLiteral("xiangce_dwid"), 0},
          {QStringLiteral("source"), 0}}},
        {"entries of the lists",
         {{QStringLiteral("price"), QStringLiteral("金质系列")},
          {QStringLiteral("baby_sex"), QStringLiteral("女孩")},
          {QStringLiteral("EMS_method"), QStringLiteral("快递送货")},
          {QStringLiteral("xiangce_dwid"), 3},
          {QStringLiteral("source"), 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QVariantMap values = c.lists;
        values.insert(QStringLiteral("folder_dwid"), 32);
        const data::Record order = stored(sd::test::insertOrder(db(), values).integer(u"dwid"));
        const OrderEditRecord read = editRecordFromOrder(order);
        OrderEditRecord record = read;
        OrderEditDialog &d = open(record);

        for (const ListField &f : kListFields) {
            SCOPED_TRACE(f.column);
            const QComboBox *box = child<QComboBox>(d, f.box);
            const QString column = columnOf(f);
            if (order.isNull(column) || order.text(column).isEmpty() || (f.coded && order.integer(column) == 0)) {
                EXPECT_EQ(box->currentIndex(), -1);
            } else if (f.coded) {
                EXPECT_EQ(box->currentData().toInt(), order.integer(column));
            } else {
                EXPECT_EQ(box->currentText(), order.text(column));
            }
        }

        button(d, "btOk")->click();
        ASSERT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(record, read);
        const data::EditRow row = orderEditRow(order, record);
        EXPECT_FALSE(row.hasChanges());
        db().post(row);
        const data::Record after = stored(order.integer(u"dwid"));
        for (const ListField &f : kListFields) {
            const QString column = columnOf(f);
            EXPECT_EQ(after.isNull(column), order.isNull(column)) << f.column;
            EXPECT_EQ(after.value(column), order.value(column)) << f.column;
        }
    }
}

TEST_P(OrderEditDialogTest, AnotherEntryAndBackGivesTheOrdersOwnValueBack)
{
    const data::Record order = stored(sd::test::insertOrder(db(), orderOffTheLists()).integer(u"dwid"));
    const OrderEditRecord read = editRecordFromOrder(order);
    {
        OrderEditRecord record = read;
        OrderEditDialog &d = open(record);
        for (const ListField &f : kListFields) {
            QComboBox *box = child<QComboBox>(d, f.box);
            const QString shown = box->currentText();
            QTest::keyClick(box, Qt::Key_Home);
            EXPECT_EQ(box->currentIndex(), 0) << f.column;
            // The order's own value is the last entry, for this order only.
            QTest::keyClick(box, Qt::Key_End);
            EXPECT_EQ(box->currentText(), shown) << f.column;
        }
        button(d, "btOk")->click();
        EXPECT_EQ(record, read);
        EXPECT_FALSE(orderEditRow(order, record).hasChanges());
    }

    // Another entry confirmed is that entry, and the next opening no longer offers the old package.
    OrderEditRecord record = read;
    OrderEditDialog &d = open(record);
    QTest::keyClick(dropDown(d, "cbPrice"), Qt::Key_Home);
    QTest::keyClick(dropDown(d, "cbXiangce"), Qt::Key_Home);
    button(d, "btOk")->click();
    const data::EditRow row = orderEditRow(order, record);
    ASSERT_EQ(row.changes().size(), 2);
    db().post(row);
    const data::Record after = stored(order.integer(u"dwid"));
    EXPECT_EQ(after.text(u"price"), QStringLiteral("特惠系列"));
    EXPECT_EQ(after.integer(u"xiangce_dwid"), 1);
    EXPECT_EQ(after.text(u"baby_sex"), QStringLiteral("男"));
    EXPECT_EQ(after.integer(u"source"), 99);

    OrderEditRecord again = editRecordFromOrder(after);
    OrderEditDialog &reopened = open(again);
    EXPECT_EQ(entries(dropDown(reopened, "cbPrice")), packageEntries());
    EXPECT_EQ(dropDown(reopened, "cbXiangce")->count(), 4);
}

// A field of each kind that this editor and another workstation both changed: the note
// under it, and the field once the other value is taken.
struct TheirField {
    const char *column;
    const char *control;
    std::function<void(OrderEditDialog &)> type; // what the user changes here
    QVariant theirs;                             // what the other workstation stores meanwhile
    QString note;                                // after "其他电脑: "
    QString taken;                               // what the field shows once their value is taken
};

// What a field shows: a date picker its day (none while switched off), a list its entry.
QString shownText(const QWidget *control)
{
    if (const auto *picker = qobject_cast<const QDateEdit *>(control))
        return picker->isEnabled() ? picker->date().toString(Qt::ISODate) : QString();
    if (const auto *box = qobject_cast<const QComboBox *>(control))
        return box->currentText();
    return qobject_cast<const QLineEdit *>(control)->text();
}

TEST_P(OrderEditDialogTest, EachKindOfFieldShowsTheOtherValueAndTakesItOnRequest)
{
    const auto longDay = [](int y, int m, int d) { return QLocale().toString(QDate(y, m, d), QLocale::LongFormat); };
    const TheirField fields[] = {
        {"birthday", "dtBirthday", [](OrderEditDialog &d) { picker(d, "dtBirthday")->setDate(QDate(2023, 6, 2)); },
         data::wallClock(QDate(2023, 6, 3)), longDay(2023, 6, 3), QStringLiteral("2023-06-03")},
        {"paishe_date", "dtPaishe", [](OrderEditDialog &d) { picker(d, "dtPaishe")->setDate(QDate(2025, 1, 2)); },
         data::wallClock(QDate(2025, 1, 3), QTime(10, 0)), longDay(2025, 1, 3) + QStringLiteral(" 10:00"),
         QStringLiteral("2025-01-03")},
        // The other workstation cancelled the appointment.
        {"paishe_date", "dtPaishe", [](OrderEditDialog &d) { picker(d, "dtPaishe")->setDate(QDate(2025, 1, 2)); },
         QVariant(), QStringLiteral("(未预约)"), QString()},
        // A value the list does not offer is offered once taken.
        {"baby_sex", "cbSex", [](OrderEditDialog &d) { dropDown(d, "cbSex")->setCurrentIndex(0); },
         QStringLiteral("男"), QStringLiteral("男"), QStringLiteral("男")},
        {"xiangce_dwid", "cbXiangce", [](OrderEditDialog &d) { dropDown(d, "cbXiangce")->setCurrentIndex(0); }, 3,
         QStringLiteral("华彩数码冲印"), QStringLiteral("华彩数码冲印")},
        {"zhizuo_dwid", "edZhizuo", [](OrderEditDialog &d) { edit(d, "edZhizuo")->setText(QStringLiteral("1")); }, 3,
         QStringLiteral("3 系统管理员"), QStringLiteral("3")},
        {"jiage", "edJiage", [](OrderEditDialog &d) { edit(d, "edJiage")->setText(QStringLiteral("120")); },
         sd::test::money("130.00"), QStringLiteral("130.00"), QStringLiteral("130.00")},
        {"tel", "edTel", [](OrderEditDialog &d) { edit(d, "edTel")->setText(QStringLiteral("222")); },
         QStringLiteral(""), QStringLiteral("(空)"), QString()},
    };
    const std::unique_ptr<data::Database> other = openSecond();
    for (const TheirField &f : fields) {
        SCOPED_TRACE(f.column);
        const QString column = QString::fromLatin1(f.column);
        const int dwid = sd::test::newOrder(db(), {{QStringLiteral("tel"), QStringLiteral("111")},
                                                   {QStringLiteral("birthday"), data::wallClock(QDate(2023, 6, 1))},
                                                   {QStringLiteral("paishe_date"), data::wallClock(QDate(2025, 1, 1))},
                                                   {QStringLiteral("baby_sex"), QStringLiteral("女孩")},
                                                   {QStringLiteral("xiangce_dwid"), 2},
                                                   {QStringLiteral("jiage"), sd::test::money("100.00")}});
        OrderSave save(db(), stored(dwid));
        OrderEditRecord record = editRecordFromOrder(stored(dwid));
        OrderEditDialog &d = open(record);
        d.saveThrough(save);
        f.type(d);
        data::EditRow theirs = data::EditRow::edit(data::ordersTable(), stored(dwid));
        theirs.set(column, f.theirs);
        const data::Record theirRow = other->post(theirs);
        m_prompter.messages.clear();
        button(d, "btOk")->click();

        ASSERT_TRUE(d.isVisible());
        ASSERT_EQ(m_prompter.messages.size(), 1);
        const QLabel *note = label(d, (f.control + std::string("Theirs")).c_str());
        EXPECT_FALSE(note->isHidden());
        EXPECT_EQ(note->text(), QStringLiteral("其他电脑: ") + f.note);
        const QWidget *control = child<QWidget>(d, f.control);
        EXPECT_NE(shownText(control), f.taken);

        button(d, "btTheirs")->click();
        EXPECT_EQ(shownText(control), f.taken);
        if (column == u"zhizuo_dwid") {
            EXPECT_EQ(label(d, "lbZhizuoName")->text(), QStringLiteral("系统管理员"));
        }
        button(d, "btOk")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(m_prompter.messages.size(), 1);
        EXPECT_EQ(stored(dwid).value(column), theirRow.value(column));
        EXPECT_EQ(stored(dwid).values(), theirRow.values());
    }
}

TEST_P(OrderEditDialogTest, WithoutASaveOkClosesAndTheCallerSavesAsBefore)
{
    // A new order has nothing to be in conflict with: the command inserts it after OK.
    OrderEditRecord record = newOrderRecord(QDate::currentDate());
    OrderEditDialog &d = open(record);
    retype(edit(d, "edTel"), QStringLiteral("222"));
    button(d, "btOk")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(record.tel, QStringLiteral("222"));
    EXPECT_FALSE(button(d, "btTheirs")->isVisible());
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

TEST_P(OrderEditDialogTest, APhotographerBookedWithinTheSlotIsAskedAboutAndNoGoesBackToTheDay)
{
    const QDate day = QDate::currentDate().addDays(3);
    const int timed = sd::test::newOrder(db(), {{QStringLiteral("paishe_date"), data::wallClock(day, QTime(10, 0))},
                                                {QStringLiteral("cameraman_dwid"), 501},
                                                {QStringLiteral("baby_name"), QStringLiteral("王小明")}});
    // Booked by its day alone.
    const int untimed = sd::test::newOrder(db(), {{QStringLiteral("paishe_date"), data::wallClock(day.addDays(1))},
                                                  {QStringLiteral("cameraman_dwid"), 501},
                                                  {QStringLiteral("baby_name"), QStringLiteral("李小红")}});
    const struct {
        const char *what;
        QDate day;
        QTime asked; // clashes with `other`
        int other;
        QTime passes; // does not
    } cases[] = {
        {"1 h after it, then 3 h after it", day, QTime(11, 0), timed, QTime(13, 0)},
        {"1 h before it, then 3 h before it", day, QTime(9, 0), timed, QTime(7, 0)},
        {"no time beside one without a time, then a time", day.addDays(1), QTime(0, 0), untimed, QTime(0, 30)},
        {"no time beside a time is free", day, QTime(0, 0), 0, QTime(0, 0)},
    };
    for (const auto &c : cases) {
        m_prompter.questions.clear();
        OrderEditRecord record = newOrderRecord(QDate::currentDate());
        OrderEditDialog &d = open(record);
        retype(edit(d, "edCameraman"), QStringLiteral("501"));
        child<QCheckBox>(d, "chkPaishe")->click();
        picker(d, "dtPaishe")->setDate(c.day);
        child<QTimeEdit>(d, "tmPaishe")->setTime(c.asked);

        if (c.other != 0) {
            m_prompter.answers = {false};
            button(d, "btOk")->click();
            ASSERT_EQ(m_prompter.questions.size(), 1) << c.what;
            EXPECT_TRUE(m_prompter.questions.front().text.contains(QString::number(c.other))) << c.what;
            EXPECT_NE(d.result(), QDialog::Accepted) << c.what;
            EXPECT_EQ(record, newOrderRecord(QDate::currentDate())) << c.what; // nothing taken over
            EXPECT_EQ(d.focusWidget(), picker(d, "dtPaishe")) << c.what;
            child<QTimeEdit>(d, "tmPaishe")->setTime(c.passes);
        }
        button(d, "btOk")->click();
        EXPECT_EQ(m_prompter.questions.size(), c.other != 0 ? 1 : 0) << c.what;
        EXPECT_EQ(d.result(), QDialog::Accepted) << c.what;
        EXPECT_EQ(record.paishe_date, data::wallClock(c.day, c.passes)) << c.what;
        EXPECT_EQ(record.cameraman_dwid, 501) << c.what;
    }

    // Yes keeps the clashing time.
    OrderEditRecord record = newOrderRecord(QDate::currentDate());
    OrderEditDialog &d = open(record);
    retype(edit(d, "edCameraman"), QStringLiteral("501"));
    child<QCheckBox>(d, "chkPaishe")->click();
    picker(d, "dtPaishe")->setDate(day);
    child<QTimeEdit>(d, "tmPaishe")->setTime(QTime(10, 30));
    m_prompter.questions.clear();
    m_prompter.answers = {true};
    button(d, "btOk")->click();
    EXPECT_EQ(m_prompter.questions.size(), 1);
    EXPECT_TRUE(m_prompter.questions.front().text.contains(QStringLiteral("王小明")));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(record.paishe_date, data::wallClock(day, QTime(10, 30)));
}

TEST_P(OrderEditDialogTest, TheShootingsTimeShowsBesideItsDayAndNoTimeReadsAsUnset)
{
    const struct {
        std::optional<QDateTime> stored;
        bool enabled;
        QString shown;
    } cases[] = {
        {data::wallClock(QDate(2025, 1, 2), QTime(14, 30)), true, QStringLiteral("14:30")},
        {data::wallClock(QDate(2025, 1, 2)), true, QStringLiteral("未定时间")},
        {std::nullopt, false, QStringLiteral("未定时间")},
    };
    for (const auto &c : cases) {
        OrderEditRecord record = newOrderRecord(QDate::currentDate());
        record.paishe_date = c.stored;
        OrderEditDialog &d = open(record);
        auto *time = child<QTimeEdit>(d, "tmPaishe");
        EXPECT_EQ(time->isEnabled(), c.enabled) << c.shown.toStdString();
        EXPECT_EQ(time->text(), c.shown);
        // Ticking and unticking 预约时间 takes the time along with the day.
        child<QCheckBox>(d, "chkPaishe")->click();
        EXPECT_EQ(time->isEnabled(), !c.enabled);
        child<QCheckBox>(d, "chkPaishe")->click();
        // Saved untouched, the shooting stays exactly as stored.
        button(d, "btOk")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(record.paishe_date, c.stored);
    }

    // A step up from no time starts the studio's morning.
    OrderEditRecord record = newOrderRecord(QDate::currentDate());
    OrderEditDialog &d = open(record);
    auto *time = child<QTimeEdit>(d, "tmPaishe");
    time->stepBy(1);
    EXPECT_EQ(time->time(), QTime(9, 0));
    time->stepBy(-1);
    EXPECT_EQ(time->time(), QTime(8, 0));
}

TEST_P(OrderEditDialogTest, AShootingKeptAsItWasOrOutsideTheSlotAsksNothing)
{
    const QDate day = QDate::currentDate().addDays(3);
    sd::test::newOrder(db(), {{QStringLiteral("paishe_date"), data::wallClock(day, QTime(1, 0))},
                              {QStringLiteral("cameraman_dwid"), 501}});
    for (const bool changed : {false, true}) {
        OrderEditRecord record = newOrderRecord(QDate::currentDate());
        record.dwid = 900;
        // Booked by an earlier save beside the other shooting; a change moves it two days on.
        record.paishe_date = data::wallClock(day, QTime(0, 30));
        record.cameraman_dwid = 501;
        OrderEditDialog &d = open(record);
        if (changed)
            picker(d, "dtPaishe")->setDate(day.addDays(2));
        button(d, "btOk")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted) << changed;
    }
    EXPECT_TRUE(m_prompter.questions.isEmpty());
}

SD_INSTANTIATE_ENGINES(OrderEditDialogTest);

} // namespace
