#include "studiodesk/data/wallclock.h"
#include "studiodesk/orders/widgets/shootcalendardialog.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/enginefixture.h"
#include "tests/support/findchild.h"
#include "tests/support/testorders.h"

#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace sd;
using namespace sd::orders;
using sd::data::wallClock;
using sd::test::child;

namespace {

// 2026-03-11 is a Wednesday; the week runs from 9 to 15 March.
const QDate kToday(2026, 3, 11);

class ShootCalendarDialogTest : public sd::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        sd::test::useChineseLocale();
        db().execute(QStringLiteral("INSERT INTO t_staff (dwid, name) VALUES (?, ?)"), {501, QStringLiteral("林摄影")});
        db().execute(QStringLiteral("INSERT INTO t_staff (dwid, name) VALUES (?, ?)"), {502, QStringLiteral("周摄影")});
    }
    void TearDown() override
    {
        m_dialog.reset();
        EngineTest::TearDown();
    }

    int shooting(QDate day, int hour, int cameraman, const QString &child = QStringLiteral("宝宝"))
    {
        return sd::test::newOrder(db(), {{QStringLiteral("paishe_date"), wallClock(day, QTime(hour, 0))},
                                         {QStringLiteral("cameraman_dwid"), cameraman},
                                         {QStringLiteral("baby_name"), child},
                                         {QStringLiteral("price"), QStringLiteral("A套餐")}});
    }

    ShootCalendarDialog &open()
    {
        m_dialog = std::make_unique<ShootCalendarDialog>(db(), kToday, nullptr);
        m_dialog->show();
        return *m_dialog;
    }
    QTreeWidget *tree() const { return child<QTreeWidget>(*m_dialog, "tvShootings"); }
    void click(const char *name) const { child<QToolButton>(*m_dialog, name)->click(); }
    QList<QDate> headings() const
    {
        QList<QDate> days;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            days.append(tree()->topLevelItem(i)->data(0, Qt::UserRole + 2).toDate());
        return days;
    }
    QTreeWidgetItem *heading(QDate day) const
    {
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            if (tree()->topLevelItem(i)->data(0, Qt::UserRole + 2).toDate() == day)
                return tree()->topLevelItem(i);
        }
        return nullptr;
    }
    QList<int> numbersOn(QDate day) const
    {
        QList<int> out;
        const QTreeWidgetItem *h = heading(day);
        for (int i = 0; h && i < h->childCount(); ++i)
            out.append(h->child(i)->text(5).toInt());
        return out;
    }

    // The month grid: each week a heading row, a row per listed shooting and a row for the
    // rest, each day a column of them.
    QTableWidget *grid() const { return child<QTableWidget>(*m_dialog, "tvMonth"); }
    static constexpr int kRowsPerWeek = kShootingsListedPerMonthDay + 2;
    QList<QTableWidgetItem *> cell(QDate day) const
    {
        QList<QTableWidgetItem *> out;
        for (int r = 0; r < grid()->rowCount(); ++r) {
            for (int c = 0; c < grid()->columnCount(); ++c) {
                QTableWidgetItem *item = grid()->item(r, c);
                if (item && item->data(Qt::UserRole + 2).toDate() == day)
                    out.append(item);
            }
        }
        return out;
    }
    QList<QDate> monthDays() const
    {
        QList<QDate> days;
        for (int r = 0; r < grid()->rowCount(); r += kRowsPerWeek) {
            for (int c = 0; c < grid()->columnCount(); ++c)
                days.append(grid()->item(r, c)->data(Qt::UserRole + 2).toDate());
        }
        return days;
    }
    void doubleClick(QTableWidgetItem *item) const
    {
        const QRect rect = grid()->visualItemRect(item);
        // A double click arrives after the press of its first click.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    std::unique_ptr<ShootCalendarDialog> m_dialog;
};

} // namespace

TEST_P(ShootCalendarDialogTest, TheWeekShowsEachDaysShootingsWithTodayAndAnOverbookedDayMarked)
{
    const QDate thursday = kToday.addDays(1);
    const int morning = shooting(kToday, 9, 501, QStringLiteral("王小明"));
    const int afternoon = shooting(kToday, 14, 502);
    const int t1 = shooting(thursday, 9, 501);
    const int t2 = shooting(thursday, 11, 502);
    const int t3 = shooting(thursday, 15, 501);
    shooting(QDate(2026, 3, 16), 9, 501); // the next week

    open();
    ASSERT_EQ(headings(), daysShown(kToday, CalendarView::Week));
    EXPECT_EQ(numbersOn(kToday), (QList<int>{morning, afternoon}));
    EXPECT_EQ(numbersOn(thursday), (QList<int>{t1, t2, t3}));
    EXPECT_TRUE(numbersOn(QDate(2026, 3, 15)).isEmpty());

    const QTreeWidgetItem *first = heading(kToday)->child(0);
    EXPECT_EQ(first->text(0), QStringLiteral("09:00"));
    EXPECT_EQ(first->text(1), QStringLiteral("林摄影"));
    EXPECT_EQ(first->text(2), QStringLiteral("王小明"));
    EXPECT_EQ(first->text(3), QStringLiteral("A套餐"));
    EXPECT_FALSE(first->text(4).isEmpty()); // the folder new orders go to

    // Today alone is bold and says so; two photographers shoot these weeks, so Thursday's
    // three shootings are one too many.
    for (const QDate day : headings()) {
        const QTreeWidgetItem *h = heading(day);
        EXPECT_EQ(h->font(0).bold(), day == kToday) << day.day();
        EXPECT_EQ(h->text(0).contains(QStringLiteral("今天")), day == kToday) << day.day();
        EXPECT_EQ(h->foreground(0).color() == QColor(Qt::red), day == thursday) << day.day();
        EXPECT_EQ(h->text(0).contains(QStringLiteral("超出")), day == thursday) << day.day();
    }
    EXPECT_EQ(child<QLabel>(*m_dialog, "lbPhotographers")->text(), QStringLiteral("摄影师 2 位"));
}

TEST_P(ShootCalendarDialogTest, ArrowsTheDayViewAndTheDateBoxMoveTheShownDays)
{
    const int nextWeek = shooting(QDate(2026, 3, 17), 10, 501);
    const int yesterday = shooting(kToday.addDays(-1), 10, 502);
    const int farAway = shooting(QDate(2026, 7, 1), 10, 501);

    ShootCalendarDialog &d = open();
    click("btNext");
    EXPECT_EQ(d.anchor(), QDate(2026, 3, 18));
    EXPECT_EQ(headings().front(), QDate(2026, 3, 16));
    EXPECT_EQ(numbersOn(QDate(2026, 3, 17)), QList<int>{nextWeek});
    click("btPrevious");
    EXPECT_EQ(d.anchor(), kToday);

    child<QRadioButton>(d, "rbDay")->click();
    EXPECT_EQ(d.view(), CalendarView::Day);
    EXPECT_EQ(headings(), QList<QDate>{kToday});
    click("btPrevious");
    EXPECT_EQ(headings(), QList<QDate>{kToday.addDays(-1)});
    EXPECT_EQ(numbersOn(kToday.addDays(-1)), QList<int>{yesterday});
    EXPECT_EQ(child<QDateEdit>(d, "deDay")->date(), kToday.addDays(-1));

    // Months away: the weeks there are read when the box jumps to them.
    child<QDateEdit>(d, "deDay")->setDate(QDate(2026, 7, 1));
    EXPECT_EQ(headings(), QList<QDate>{QDate(2026, 7, 1)});
    EXPECT_EQ(numbersOn(QDate(2026, 7, 1)), QList<int>{farAway});
    click("btToday");
    EXPECT_EQ(headings(), QList<QDate>{kToday});

    child<QRadioButton>(d, "rbWeek")->click();
    EXPECT_EQ(headings().size(), 7);
}

TEST_P(ShootCalendarDialogTest, ADoubleClickedShootingAsksForItsOrderAndRefreshShowsWhatChanged)
{
    const int dwid = shooting(kToday, 9, 501);
    ShootCalendarDialog &d = open();
    QSignalSpy opened(&d, &ShootCalendarDialog::openOrder);

    QTreeWidgetItem *item = heading(kToday)->child(0);
    const QRect rect = tree()->visualItemRect(item);
    // A double click arrives after the press of its first click.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().front().toInt(), dwid);

    // A heading is no order.
    const QRect headingRect = tree()->visualItemRect(heading(kToday));
    // A double click arrives after the press of its first click.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, headingRect.center());
    QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, headingRect.center());
    EXPECT_EQ(opened.size(), 1);

    const int added = shooting(kToday, 16, 502);
    EXPECT_EQ(numbersOn(kToday), QList<int>{dwid});
    d.refresh();
    EXPECT_EQ(numbersOn(kToday), (QList<int>{dwid, added}));
}

TEST_P(ShootCalendarDialogTest, TheMonthCountsEachDayAndListsItsFirstShootings)
{
    const QDate thursday = kToday.addDays(1);
    const int untimed = sd::test::newOrder(db(), {{QStringLiteral("paishe_date"), wallClock(kToday)},
                                                  {QStringLiteral("cameraman_dwid"), 501},
                                                  {QStringLiteral("baby_name"), QStringLiteral("李小红")}});
    const int morning = shooting(kToday, 9, 502, QStringLiteral("王小明"));
    for (const int hour : {9, 10, 11, 12, 13})
        shooting(thursday, hour, hour % 2 == 0 ? 501 : 502);
    const QDate neighbour(2026, 4, 2); // shown after March's last week
    shooting(neighbour, 10, 501);

    ShootCalendarDialog &d = open();
    child<QRadioButton>(d, "rbMonth")->click();
    EXPECT_EQ(d.view(), CalendarView::Month);
    ASSERT_TRUE(grid()->isVisible());
    EXPECT_FALSE(tree()->isVisible());
    EXPECT_EQ(monthDays(), daysShown(kToday, CalendarView::Month));
    EXPECT_EQ(grid()->rowCount(), 6 * kRowsPerWeek);

    // Today: bold, shaded, its shootings by time, no time first.
    const QList<QTableWidgetItem *> today = cell(kToday);
    ASSERT_EQ(today.size(), kRowsPerWeek);
    EXPECT_TRUE(today.at(0)->text().startsWith(QStringLiteral("11 今天")));
    EXPECT_TRUE(today.at(0)->text().contains(QStringLiteral("2 场")));
    EXPECT_TRUE(today.at(0)->font().bold());
    EXPECT_EQ(today.at(1)->text(), QStringLiteral("--:-- 林摄影 李小红"));
    EXPECT_EQ(today.at(1)->data(Qt::UserRole + 1).toInt(), untimed);
    EXPECT_EQ(today.at(2)->text(), QStringLiteral("09:00 周摄影 王小明"));
    EXPECT_EQ(today.at(2)->data(Qt::UserRole + 1).toInt(), morning);
    EXPECT_TRUE(today.at(kRowsPerWeek - 1)->text().isEmpty());
    for (const QTableWidgetItem *item : today)
        EXPECT_EQ(item->background().color(), d.palette().alternateBase().color());

    // Five on Thursday: three listed, the rest counted; beyond the two photographers.
    const QList<QTableWidgetItem *> busy = cell(thursday);
    EXPECT_EQ(busy.at(0)->text(), QStringLiteral("12  5 场  超出"));
    EXPECT_EQ(busy.at(0)->foreground().color(), QColor(Qt::red));
    EXPECT_FALSE(busy.at(0)->font().bold());
    EXPECT_EQ(busy.at(kRowsPerWeek - 1)->text(), QStringLiteral("…还有2个"));
    EXPECT_EQ(today.at(0)->foreground().color() == QColor(Qt::red), false);

    // Another month's day is greyed, its shooting listed all the same; the first of a
    // month names it.
    const QColor grey = d.palette().color(QPalette::Disabled, QPalette::Text);
    EXPECT_EQ(cell(neighbour).at(0)->foreground().color(), grey);
    EXPECT_EQ(cell(neighbour).at(1)->foreground().color(), grey);
    EXPECT_TRUE(cell(neighbour).at(1)->text().startsWith(QStringLiteral("10:00")));
    EXPECT_TRUE(cell(QDate(2026, 4, 1)).at(0)->text().startsWith(QStringLiteral("4月1日")));
    EXPECT_NE(cell(kToday).at(0)->foreground().color(), grey);
}

TEST_P(ShootCalendarDialogTest, TheMonthTurnsByMonthsAndADoubleClickOpensTheDayOrTheOrder)
{
    const int april = shooting(QDate(2026, 4, 20), 10, 501);
    const int dwid = shooting(kToday, 9, 501);
    ShootCalendarDialog &d = open();
    child<QRadioButton>(d, "rbMonth")->click();

    click("btNext");
    EXPECT_EQ(d.anchor(), QDate(2026, 4, 11));
    EXPECT_EQ(monthDays(), daysShown(QDate(2026, 4, 1), CalendarView::Month));
    EXPECT_EQ(cell(QDate(2026, 4, 20)).at(1)->data(Qt::UserRole + 1).toInt(), april);
    EXPECT_EQ(grid()->rowCount(), 5 * kRowsPerWeek);
    click("btPrevious");
    click("btPrevious");
    EXPECT_EQ(d.anchor(), QDate(2026, 2, 11));
    EXPECT_EQ(monthDays().front(), QDate(2026, 1, 26));
    child<QDateEdit>(d, "deDay")->setDate(QDate(2026, 12, 25));
    EXPECT_EQ(monthDays().back(), QDate(2027, 1, 3));
    click("btToday");
    EXPECT_EQ(d.anchor(), kToday);
    EXPECT_EQ(d.view(), CalendarView::Month);

    // A listed shooting opens its order.
    QSignalSpy opened(&d, &ShootCalendarDialog::openOrder);
    doubleClick(cell(kToday).at(1));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().front().toInt(), dwid);

    // Anywhere else in a day shows that day.
    doubleClick(cell(QDate(2026, 3, 20)).at(kRowsPerWeek - 1));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(d.view(), CalendarView::Day);
    EXPECT_TRUE(child<QRadioButton>(d, "rbDay")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(d, "rbMonth")->isChecked());
    EXPECT_EQ(headings(), QList<QDate>{QDate(2026, 3, 20)});
    EXPECT_TRUE(tree()->isVisible());
}

TEST_P(ShootCalendarDialogTest, AShootingWithoutATimeShowsNoTimeInTheDayView)
{
    sd::test::newOrder(db(),
                       {{QStringLiteral("paishe_date"), wallClock(kToday)}, {QStringLiteral("cameraman_dwid"), 501}});
    shooting(kToday, 14, 502);
    open();
    EXPECT_EQ(heading(kToday)->child(0)->text(0), QStringLiteral("--:--"));
    EXPECT_EQ(heading(kToday)->child(1)->text(0), QStringLiteral("14:00"));
}

SD_INSTANTIATE_ENGINES(ShootCalendarDialogTest);
