#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/orders/shootcalendar.h"

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLabel;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace sd::orders {

// 拍摄日历: the booked shootings of a day or a week, each day a heading with its
// shootings under it (time, photographer, child, package, the order's folder), or of a
// month, a grid of its weeks whose cells count each day's shootings and list the first
// few. ‹ and › turn a day, a week or a month, the date box jumps; today is bold on a
// shaded row or cell, a day with more shootings than photographers red. A double-click on
// a shooting asks the owner to open the order (openOrder), after which refresh() shows
// what was saved; one elsewhere in a month's day shows that day.
class ShootCalendarDialog final : public QDialog {
    Q_OBJECT

public:
    // `today` is the workstation's day the window starts on and marks.
    ShootCalendarDialog(data::Database &db, QDate today, QWidget *owner);

    QDate anchor() const { return m_anchor; }
    CalendarView view() const { return m_view; }
    const ShootingDays &days() const { return m_days; }

    // Reads the shown weeks again.
    void refresh();

Q_SIGNALS:
    void openOrder(int dwid);

private:
    void showDay(QDate day);
    void setView(CalendarView view);
    void step(int steps);
    void load();
    void fillTree();
    void fillMonth();
    QTableWidgetItem *monthItem(int row, int column, QDate day, const QString &text);
    void openItem(QTreeWidgetItem *item);
    void openMonthItem(QTableWidgetItem *item);

    data::Database &m_db;
    QDate m_today;
    QDate m_anchor;
    CalendarView m_view = CalendarView::Week;
    ShootingDays m_days;

    QToolButton *m_previousButton = nullptr;
    QToolButton *m_nextButton = nullptr;
    QDateEdit *m_dayEdit = nullptr;
    QToolButton *m_todayButton = nullptr;
    QRadioButton *m_dayViewButton = nullptr;
    QRadioButton *m_weekViewButton = nullptr;
    QRadioButton *m_monthViewButton = nullptr;
    QLabel *m_photographersLabel = nullptr;
    QStackedWidget *m_views = nullptr;
    QTreeWidget *m_tree = nullptr;
    QTableWidget *m_monthGrid = nullptr;
};

} // namespace sd::orders
