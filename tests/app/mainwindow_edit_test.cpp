// "修改" while another workstation changes or deletes the same order: the editor saves on
// OK and stays open with what was typed when the save cannot go through, and the list row
// follows the database.
#include "studiodesk/core/errorhandler.h"
#include "studiodesk/orders/ordercolumns.h"
#include "studiodesk/orders/widgets/ordereditdialog.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/support/findchild.h"
#include "tests/support/modal.h"
#include "tests/support/testorders.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <memory>

using namespace sd;
using sd::test::child;
using sd::test::onNextModal;

namespace {

class OrderEditSaveTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        setErrorHandler(ErrorHandler([] { ADD_FAILURE() << "reconnect"; }));
        m_other = openSecond();
    }
    void TearDown() override
    {
        setErrorHandler(ErrorHandler([] {}));
        MainWindowFixture::TearDown();
    }

    // Orders in the folder of new orders, listed and the first one selected.
    QList<int> listOrders(int count)
    {
        QList<int> dwids;
        for (int i = 0; i < count; ++i) {
            dwids.append(test::newOrder(db(), {{QStringLiteral("link_man"), QStringLiteral("王芳")},
                                               {QStringLiteral("tel"), QStringLiteral("111")},
                                               {QStringLiteral("address"), QStringLiteral("旧地址")},
                                               {QStringLiteral("baby_name"), QStringLiteral("小雨")},
                                               {QStringLiteral("remark"), QStringLiteral("旧要求")}}));
        }
        openWindow();
        showFolder(data::kNewOrderFolder);
        return dwids;
    }
    void select(int dwid)
    {
        QApplication::setActiveWindow(&window());
        focusAndSelect(folderList(), {folderList().orderModel().positionOf(dwid)});
    }
    // What the upper list shows of order `dwid` in `column`.
    QString listed(int dwid, int column)
    {
        const int position = folderList().orderModel().positionOf(dwid);
        return folderList().model()->index(position, column).data().toString();
    }
    void writeElsewhere(int dwid, const QVariantMap &values)
    {
        data::EditRow row = data::EditRow::edit(data::ordersTable(), *data::sp_order_select_id(*m_other, dwid));
        for (auto it = values.begin(); it != values.end(); ++it)
            row.set(it.key(), it.value());
        m_other->post(row);
    }
    int orderCount() { return db().select(QStringLiteral("SELECT count(*) AS n FROM t_orders")).front().integer(u"n"); }

    static orders::OrderEditDialog *editorOf(QWidget *modal) { return qobject_cast<orders::OrderEditDialog *>(modal); }
    static QLineEdit *edit(QWidget &editor, const char *name) { return child<QLineEdit>(editor, name); }
    static QLabel *note(QWidget &editor, const char *name) { return child<QLabel>(editor, name); }
    static void click(QWidget &editor, const char *name) { child<QPushButton>(editor, name)->click(); }

    std::unique_ptr<data::Database> m_other;
};

TEST_P(OrderEditSaveTest, AConflictKeepsWhatWasTypedShowsTheirValuesAndSavesOnTheNextOk)
{
    struct Case {
        const char *name;
        bool takeTheirs; // "载入其他电脑的修改" before the second OK
        QString tel;     // stored in the end
        QString remark;
    };
    const Case cases[] = {
        {"KeepsWhatWasTyped", false, QStringLiteral("222"), QStringLiteral("这里的要求")},
        {"TakesTheirs", true, QStringLiteral("333"), QStringLiteral("那边的要求")},
    };
    const QList<int> dwids = listOrders(2);
    for (qsizetype i = 0; i < 2; ++i) {
        const Case &c = cases[i];
        const int dwid = dwids.at(i);
        SCOPED_TRACE(c.name);
        m_prompter.messages.clear();
        select(dwid);
        bool reached = false;
        onNextModal([&](QWidget *modal) {
            orders::OrderEditDialog *editor = editorOf(modal);
            ASSERT_NE(editor, nullptr);
            edit(*editor, "edTel")->setText(QStringLiteral("222"));
            edit(*editor, "edBabyName")->setText(QStringLiteral("小明"));
            child<QPlainTextEdit>(*editor, "mmRemark")->setPlainText(QStringLiteral("这里的要求"));
            writeElsewhere(dwid, {{QStringLiteral("tel"), QStringLiteral("333")},
                                  {QStringLiteral("remark"), QStringLiteral("那边的要求")},
                                  {QStringLiteral("address"), QStringLiteral("新地址")}});
            click(*editor, "btOk");

            // Still open, with everything typed; nothing of it is written yet.
            ASSERT_TRUE(editor->isVisible());
            EXPECT_EQ(edit(*editor, "edTel")->text(), QStringLiteral("222"));
            EXPECT_EQ(edit(*editor, "edBabyName")->text(), QStringLiteral("小明"));
            EXPECT_EQ(child<QPlainTextEdit>(*editor, "mmRemark")->toPlainText(), QStringLiteral("这里的要求"));
            EXPECT_EQ(stored(dwid).text(u"baby_name"), QStringLiteral("小雨"));
            ASSERT_EQ(m_prompter.messages.size(), 1);
            const test::ScriptedPrompter::Message &said = m_prompter.messages.front();
            EXPECT_EQ(said.caption, QStringLiteral("保存冲突"));
            EXPECT_EQ(said.icon, MessageIcon::Warning);
            for (const QString &named : {QStringLiteral("联系电话"), QStringLiteral("其它要求"),
                                         QStringLiteral("家庭地址"), QStringLiteral("载入其他电脑的修改")})
                EXPECT_TRUE(said.text.contains(named)) << named.toStdString() << ' ' << said.text.toStdString();

            // The other values beside the fields both changed, on the page that opens, and
            // the tab of the other page marked.
            auto *pages = child<QTabWidget>(*editor, "PageControl1");
            EXPECT_EQ(pages->currentWidget(), child<QWidget>(*editor, "TabSheet1"));
            EXPECT_TRUE(note(*editor, "edTelTheirs")->isVisible());
            EXPECT_EQ(note(*editor, "edTelTheirs")->text(), QStringLiteral("其他电脑: 333"));
            EXPECT_FALSE(note(*editor, "mmRemarkTheirs")->isHidden());
            EXPECT_EQ(note(*editor, "mmRemarkTheirs")->text(), QStringLiteral("其他电脑: 那边的要求"));
            EXPECT_TRUE(pages->tabBar()->tabTextColor(1).isValid());
            EXPECT_FALSE(pages->tabBar()->tabTextColor(2).isValid());
            // The field only the other workstation changed shows its value, with no note.
            EXPECT_EQ(edit(*editor, "edAddress")->text(), QStringLiteral("新地址"));
            EXPECT_TRUE(note(*editor, "edAddressTheirs")->isHidden());
            EXPECT_TRUE(note(*editor, "edBabyNameTheirs")->isHidden());

            // The list behind shows the order as stored now.
            EXPECT_EQ(listed(dwid, orders::ColTel), QStringLiteral("333"));
            EXPECT_EQ(listed(dwid, orders::ColAddress), QStringLiteral("新地址"));
            EXPECT_EQ(listed(dwid, orders::ColRemark), QStringLiteral("那边的要求"));
            EXPECT_EQ(listed(dwid, orders::ColBabyName), QStringLiteral("小雨"));

            auto *theirs = child<QPushButton>(*editor, "btTheirs");
            EXPECT_TRUE(theirs->isVisible());
            if (c.takeTheirs) {
                theirs->click();
                EXPECT_EQ(edit(*editor, "edTel")->text(), QStringLiteral("333"));
                EXPECT_EQ(child<QPlainTextEdit>(*editor, "mmRemark")->toPlainText(), QStringLiteral("那边的要求"));
                EXPECT_EQ(edit(*editor, "edBabyName")->text(), QStringLiteral("小明"));
            }
            click(*editor, "btOk");
            EXPECT_FALSE(editor->isVisible());
            EXPECT_EQ(editor->result(), QDialog::Accepted);
            reached = true;
        });
        trigger("ListMenu2Edit");
        ASSERT_TRUE(reached);
        EXPECT_EQ(m_prompter.messages.size(), 1);

        const data::Record after = stored(dwid);
        EXPECT_EQ(after.text(u"tel"), c.tel);
        EXPECT_EQ(after.text(u"remark"), c.remark);
        EXPECT_EQ(after.text(u"baby_name"), QStringLiteral("小明"));
        EXPECT_EQ(after.text(u"address"), QStringLiteral("新地址"));
        EXPECT_EQ(listed(dwid, orders::ColTel), c.tel);
        EXPECT_EQ(listed(dwid, orders::ColBabyName), QStringLiteral("小明"));
        EXPECT_EQ(listed(dwid, orders::ColAddress), QStringLiteral("新地址"));
    }
}

TEST_P(OrderEditSaveTest, ChangesOfDifferentFieldsMergeAndCloseTheEditorAtOnce)
{
    const int dwid = listOrders(1).front();
    select(dwid);
    onNextModal([&](QWidget *modal) {
        orders::OrderEditDialog *editor = editorOf(modal);
        ASSERT_NE(editor, nullptr);
        edit(*editor, "edTel")->setText(QStringLiteral("222"));
        writeElsewhere(dwid, {{QStringLiteral("address"), QStringLiteral("新地址")}});
        click(*editor, "btOk");
        EXPECT_FALSE(editor->isVisible());
    });
    trigger("ListMenu2Edit");
    EXPECT_TRUE(m_prompter.messages.isEmpty());
    EXPECT_EQ(stored(dwid).text(u"tel"), QStringLiteral("222"));
    EXPECT_EQ(stored(dwid).text(u"address"), QStringLiteral("新地址"));
    EXPECT_EQ(listed(dwid, orders::ColTel), QStringLiteral("222"));
    EXPECT_EQ(listed(dwid, orders::ColAddress), QStringLiteral("新地址"));
}

TEST_P(OrderEditSaveTest, AnOrderDeletedElsewhereIsSaidSoAndTheEditorStaysForCopying)
{
    const QList<int> dwids = listOrders(2);
    const int dwid = dwids.front();
    select(dwid);
    const int count = orderCount();
    onNextModal([&](QWidget *modal) {
        orders::OrderEditDialog *editor = editorOf(modal);
        ASSERT_NE(editor, nullptr);
        edit(*editor, "edTel")->setText(QStringLiteral("222"));
        m_other->execute(QStringLiteral("DELETE FROM t_orders WHERE dwid = ?"), {dwid});
        click(*editor, "btOk");

        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(edit(*editor, "edTel")->text(), QStringLiteral("222"));
        ASSERT_EQ(m_prompter.messages.size(), 1);
        EXPECT_EQ(m_prompter.messages.front().caption, QStringLiteral("订单已删除"));
        EXPECT_TRUE(m_prompter.messages.front().text.contains(QStringLiteral("删除")));
        // OK cannot save it any more; the row has left the list.
        EXPECT_FALSE(child<QPushButton>(*editor, "btOk")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(*editor, "btTheirs")->isVisible());
        EXPECT_EQ(folderList().orderModel().positionOf(dwid), -1);
        click(*editor, "btCancel");
    });
    trigger("ListMenu2Edit");
    EXPECT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(orderCount(), count - 1);
    EXPECT_FALSE(data::sp_order_select_id(db(), dwid));
    EXPECT_EQ(folderList().model()->rowCount(), 1);
    EXPECT_EQ(folderList().orderModel().dwidAt(0), dwids.at(1));
}

TEST_P(OrderEditSaveTest, AnyOtherDatabaseErrorGoesToTheErrorHandlerAndTheEditorStays)
{
    const int dwid = listOrders(1).front();
    select(dwid);
    onNextModal([&](QWidget *modal) {
        orders::OrderEditDialog *editor = editorOf(modal);
        ASSERT_NE(editor, nullptr);
        edit(*editor, "edTel")->setText(QStringLiteral("222"));
        db().execute(QStringLiteral("DROP TABLE t_orders"));
        click(*editor, "btOk");
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(edit(*editor, "edTel")->text(), QStringLiteral("222"));
        ASSERT_EQ(m_prompter.messages.size(), 1);
        EXPECT_EQ(m_prompter.messages.front().caption, QStringLiteral("error"));
        EXPECT_TRUE(m_prompter.messages.front().text.contains(QStringLiteral("t_orders")))
            << m_prompter.messages.front().text.toStdString();
        click(*editor, "btCancel");
    });
    trigger("ListMenu2Edit");
    EXPECT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(listed(dwid, orders::ColTel), QStringLiteral("111"));
}

SD_INSTANTIATE_ENGINES(OrderEditSaveTest);

} // namespace
