// One order's road through the real main window: entered, edited, paid, moved through its
// stages with every stamped date checked, and a finished order refused to a user without
// the right to change it.
#include "studiodesk/data/wallclock.h"
#include "studiodesk/orders/widgets/ordereditdialog.h"
#include "studiodesk/orders/widgets/shootingdatedialog.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/support/findchild.h"
#include "tests/support/modal.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace sd;
using sd::test::onNextModal;

namespace {

class OrderFlowTest : public test::MainWindowFixture {
protected:
    // Drops the upper list's rows on folder `dwid`, answering the confirmation with Yes.
    void dropOn(int folder)
    {
        m_prompter.answers.push_back(true);
        Q_EMIT tree().dropped(&folderList(), folderNode(folder));
    }
    void selectOnly(int dwid)
    {
        orders::OrderListView &list = folderList();
        QApplication::setActiveWindow(&window());
        focusAndSelect(list, {list.orderModel().positionOf(dwid)});
    }
};

TEST_P(OrderFlowTest, AnOrderIsEnteredEditedPaidAndMovedThroughItsStages)
{
    openWindow();
    const QDateTime now = appState().serverNow;
    showFolder(data::kNewOrderFolder);
    orders::OrderListView &list = folderList();
    ASSERT_EQ(list.model()->rowCount(), 0);

    // Entered: the editor fills the particulars and the price.
    onNextModal([](QWidget *modal) {
        auto *editor = qobject_cast<orders::OrderEditDialog *>(modal);
        ASSERT_NE(editor, nullptr);
        test::child<QLineEdit>(*editor, "edLinkMan")->setText(QStringLiteral("王芳"));
        test::child<QLineEdit>(*editor, "edBabyName")->setText(QStringLiteral("小雨"));
        test::child<QLineEdit>(*editor, "edJiage")->setText(QStringLiteral("1280.5"));
        test::child<QLineEdit>(*editor, "edHouqi")->setText(QStringLiteral("99.99"));
        test::child<QPushButton>(*editor, "btOk")->click();
    });
    trigger("ListMenu2New");
    ASSERT_EQ(list.model()->rowCount(), 1);
    const int dwid = list.orderModel().dwidAt(0);
    EXPECT_EQ(stored(dwid).text(u"baby_name"), QStringLiteral("小雨"));
    EXPECT_EQ(stored(dwid).money(u"jiage"), *Money::parse(QStringLiteral("1280.50")));
    EXPECT_EQ(stored(dwid).integer(u"submit_dwid"), appState().staffDwid);

    // Edited: a new telephone number, the rest kept.
    selectOnly(dwid);
    onNextModal([](QWidget *modal) {
        auto *editor = qobject_cast<orders::OrderEditDialog *>(modal);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(test::child<QLineEdit>(*editor, "edJiage")->text(), QStringLiteral("1280.50"));
        test::child<QLineEdit>(*editor, "edTel")->setText(QStringLiteral("13800001111"));
        test::child<QPushButton>(*editor, "btOk")->click();
    });
    trigger("ListMenu2Edit");
    EXPECT_EQ(stored(dwid).text(u"tel"), QStringLiteral("13800001111"));
    EXPECT_EQ(stored(dwid).money(u"houqi"), *Money::parse(QStringLiteral("99.99")));

    // Paid in full: exactly the price and the after-sale spending.
    selectOnly(dwid);
    m_prompter.answers.push_back(true);
    trigger("ListMenu2All");
    EXPECT_EQ(stored(dwid).money(u"income_jiage"), *Money::parse(QStringLiteral("1380.49")));
    EXPECT_EQ(list.orderModel().orderRow(0).icon, stages::kIconPaid);

    // Shooting (32): the date is asked and stored as that day at midnight.
    selectOnly(dwid);
    QDate picked;
    onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<orders::ShootingDateDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        picked = test::child<QCalendarWidget>(*dialog, "CCalendar")->selectedDate();
        test::child<QPushButton>(*dialog, "btOk")->click();
    });
    dropOn(32);
    EXPECT_EQ(list.model()->rowCount(), 0); // it left the list it came from
    data::Record order = stored(dwid);
    EXPECT_EQ(order.integer(u"status"), 20);
    EXPECT_EQ(order.integer(u"folder_dwid"), 32);
    EXPECT_EQ(order.date(u"paishe_date"), data::wallClock(picked));
    EXPECT_FALSE(order.date(u"zhizuo_date"));

    // Design (34), album (39), finished (41): each stamps its dates with the start-up clock.
    for (const auto &[from, to] : {std::pair{32, 34}, std::pair{34, 39}, std::pair{39, 41}}) {
        showFolder(from);
        selectOnly(dwid);
        dropOn(to);
        EXPECT_EQ(stored(dwid).integer(u"folder_dwid"), to);
    }
    order = stored(dwid);
    EXPECT_EQ(order.integer(u"status"), 60);
    EXPECT_EQ(order.date(u"paishe_date"), data::wallClock(picked)); // kept
    for (const char16_t *column : {u"zhizuo_date", u"zhizuo_date2", u"xiangce_date", u"xiangce_date2", u"finish_date"})
        EXPECT_EQ(order.date(column), now) << QString::fromUtf16(column).toStdString();
    EXPECT_FALSE(order.date(u"kuaidi_date")); // the courier stage was passed over

    // Finished: without the right to change it, neither the editor nor a move takes it.
    appState().rights = kAllRights & ~RightModifyFinal;
    appState().staffDwid = 5;
    showFolder(41);
    selectOnly(dwid);
    trigger("ListMenu2Edit");
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(m_prompter.messages.back().text, QStringLiteral("没有足够的权限,如果问题依然存在,请与管理员联系"));
    dropOn(39);
    EXPECT_EQ(statusPanel(3).text(), QStringLiteral("不能处理系统编号为的%1记录").arg(dwid));
    EXPECT_EQ(stored(dwid).integer(u"folder_dwid"), 41);
    EXPECT_EQ(list.model()->rowCount(), 1);
}

SD_INSTANTIATE_ENGINES(OrderFlowTest);

} // namespace
