#include "tests/app/mainwindowfixture.h"

#include "studiodesk/data/wallclock.h"
#include "studiodesk/orders/widgets/ordereditdialog.h"
#include "studiodesk/orders/widgets/shootcalendardialog.h"
#include "tests/support/findchild.h"
#include "tests/support/modal.h"
#include "tests/support/testorders.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using namespace sd;

namespace {

class CalendarCommandTest : public test::MainWindowFixture {
protected:
    int shootingToday(int hour, const QVariantMap &more = {})
    {
        QVariantMap v = more;
        v.insert(QStringLiteral("paishe_date"), data::wallClock(QDate::currentDate(), QTime(hour, 0)));
        v.insert(QStringLiteral("cameraman_dwid"), 501);
        return test::newOrder(db(), v);
    }
    // The shooting rows of the calendar's heading of today.
    static QTreeWidgetItem *todaysFirst(QWidget *calendar)
    {
        auto *tree = test::child<QTreeWidget>(*calendar, "tvShootings");
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *h = tree->topLevelItem(i);
            if (h->data(0, Qt::UserRole + 2).toDate() == QDate::currentDate())
                return h->childCount() > 0 ? h->child(0) : nullptr;
        }
        return nullptr;
    }
};

TEST_P(CalendarCommandTest, TheMenuItemAndTheToolButtonOpenTheCalendarOverTheWindow)
{
    openWindow();
    auto *bar = test::child<QToolBar>(window(), "ToolBar");
    EXPECT_TRUE(bar->actions().contains(&action("btShootCalendar")));
    for (const char *name : {"MainMenuShootCalendar", "btShootCalendar"}) {
        bool seen = false;
        test::onNextModal([&](QWidget *modal) {
            seen = qobject_cast<orders::ShootCalendarDialog *>(modal) != nullptr && modal->parentWidget() == &window();
            modal->close();
        });
        trigger(name);
        EXPECT_TRUE(seen) << name;
    }
}

TEST_P(CalendarCommandTest, ADoubleClickOpensTheEditorAndTheCalendarShowsWhatItSaved)
{
    const int dwid = shootingToday(10, {{QStringLiteral("baby_name"), QStringLiteral("王小明")}});
    openWindow();
    showFolder(data::kNewOrderFolder);
    const int row = folderList().orderModel().positionOf(dwid);
    ASSERT_GE(row, 0);

    QString editedNumber;
    QString childAfter;
    test::onNextModal([&](QWidget *calendar) {
        QTreeWidgetItem *item = todaysFirst(calendar);
        ASSERT_NE(item, nullptr);
        test::onNextModal([&](QWidget *editor) {
            ASSERT_NE(qobject_cast<orders::OrderEditDialog *>(editor), nullptr);
            editedNumber = test::child<QLabel>(*editor, "lbDwid1")->text();
            test::child<QLineEdit>(*editor, "edBabyName")->setText(QStringLiteral("王小红"));
            test::child<QPushButton>(*editor, "btOk")->click();
        });
        auto *tree = test::child<QTreeWidget>(*calendar, "tvShootings");
        // A double click arrives after the press of its first click.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        childAfter = todaysFirst(calendar)->text(2);
        calendar->close();
    });
    trigger("MainMenuShootCalendar");

    EXPECT_EQ(editedNumber, QString::number(dwid));
    EXPECT_EQ(stored(dwid).text(u"baby_name"), QStringLiteral("王小红"));
    EXPECT_EQ(childAfter, QStringLiteral("王小红"));
    // The list behind the calendar shows the order as saved.
    EXPECT_EQ(folderList().model()->index(row, orders::ColBabyName).data().toString(), QStringLiteral("王小红"));
}

TEST_P(CalendarCommandTest, AFinishedOrderOpensOnlyWithTheRightToChangeIt)
{
    const int dwid = shootingToday(10, {{QStringLiteral("status"), 60}});
    appState().rights = 0;
    openWindow();
    test::onNextModal([&](QWidget *calendar) {
        QTreeWidgetItem *item = todaysFirst(calendar);
        ASSERT_NE(item, nullptr);
        auto *tree = test::child<QTreeWidget>(*calendar, "tvShootings");
        // A double click arrives after the press of its first click.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        // The refusal is a message, not the editor: the calendar is still the modal window.
        EXPECT_EQ(QApplication::activeModalWidget(), calendar);
        calendar->close();
    });
    trigger("MainMenuShootCalendar");
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(stored(dwid).integer(u"status"), 60);
}

SD_INSTANTIATE_ENGINES(CalendarCommandTest);

} // namespace
