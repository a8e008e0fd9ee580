#include "studiodesk/orders/widgets/shootcalendardialog.h"

#include "studiodesk/core/command.h"

#include "studiodesk/data/shootings.h"
#include "studiodesk/data/wallclock.h"
#include "studiodesk/ui/dialogframe.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sd::orders {

namespace {

// The item data that carries a shooting's order number; a day's heading carries none.
constexpr int kDwidRole = Qt::UserRole + 1;
constexpr int kDayRole = Qt::UserRole + 2;

enum Column { Time, Photographer, Child, Package, Folder, Number, ColumnCount };

// A week of the month grid: its days' headings, their listed shootings and a last row
// for what is not listed; every row of a day's column belongs to that day.
constexpr int kRowsPerWeek = kShootingsListedPerMonthDay + 2;
constexpr int kDaysPerWeek = 7;
constexpr int kDayColumnWidth = 130;

// The month grid draws no grid of its own, whose lines would part a day's rows: only the
// lines between days and between weeks.
class MonthCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        const QRect r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        if (index.row() % kRowsPerWeek == kRowsPerWeek - 1)
            painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
};

QToolButton *toolButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setAutoRaise(false);
    return b;
}

QString headingOf(QDate day, int shootings, bool whole, bool today, bool overbooked)
{
    QString text = QLocale().toString(day, QStringLiteral("M月d日 dddd"));
    if (today)
        text += QStringLiteral("（今天）");
    text += whole ? QStringLiteral("  %1 场").arg(shootings) : QStringLiteral("  %1 场以上").arg(shootings - 1);
    if (overbooked)
        text += QStringLiteral("  超出摄影师人数");
    return text;
}

} // namespace

ShootCalendarDialog::ShootCalendarDialog(data::Database &db, QDate today, QWidget *owner)
    : QDialog(owner), m_db(db), m_today(today), m_anchor(today)
{
    ui::frameDialog(*this, QStringLiteral("fmShootCalendar"), QStringLiteral("拍摄日历"), ui::Sizing::Resizable);

    m_previousButton = toolButton(QStringLiteral("btPrevious"), QStringLiteral("‹"), this);
    m_nextButton = toolButton(QStringLiteral("btNext"), QStringLiteral("›"), this);
    m_todayButton = toolButton(QStringLiteral("btToday"), QStringLiteral("今天"), this);
    m_dayEdit = new QDateEdit(today, this);
    m_dayEdit->setObjectName(QStringLiteral("deDay"));
    m_dayEdit->setCalendarPopup(true);
    m_dayEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd dddd"));
    m_dayViewButton = new QRadioButton(QStringLiteral("日"), this);
    m_dayViewButton->setObjectName(QStringLiteral("rbDay"));
    m_weekViewButton = new QRadioButton(QStringLiteral("周"), this);
    m_weekViewButton->setObjectName(QStringLiteral("rbWeek"));
    m_weekViewButton->setChecked(true);
    m_monthViewButton = new QRadioButton(QStringLiteral("月"), this);
    m_monthViewButton->setObjectName(QStringLiteral("rbMonth"));
    auto *views = new QButtonGroup(this);
    views->addButton(m_dayViewButton);
    views->addButton(m_weekViewButton);
    views->addButton(m_monthViewButton);
    m_photographersLabel = new QLabel(this);
    m_photographersLabel->setObjectName(QStringLiteral("lbPhotographers"));

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvShootings"));
    m_tree->setColumnCount(ColumnCount);
    m_tree->setHeaderLabels({QStringLiteral("时间"), QStringLiteral("摄影师"), QStringLiteral("宝宝姓名"),
                             QStringLiteral("预定套餐"), QStringLiteral("目录"), QStringLiteral("订单号")});
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(Folder, QHeaderView::Stretch);
    m_tree->setMinimumSize(640, 420);

    m_monthGrid = new QTableWidget(this);
    m_monthGrid->setObjectName(QStringLiteral("tvMonth"));
    m_monthGrid->setColumnCount(kDaysPerWeek);
    QStringList weekdays;
    for (int d = 1; d <= kDaysPerWeek; ++d)
        weekdays.append(QLocale().dayName(d, QLocale::LongFormat));
    m_monthGrid->setHorizontalHeaderLabels(weekdays);
    m_monthGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_monthGrid->horizontalHeader()->setMinimumSectionSize(kDayColumnWidth);
    m_monthGrid->verticalHeader()->hide();
    m_monthGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_monthGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_monthGrid->setShowGrid(false);
    m_monthGrid->setWordWrap(false);
    m_monthGrid->setItemDelegate(new MonthCellDelegate(m_monthGrid));
    m_monthGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_monthGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_views = new QStackedWidget(this);
    m_views->addWidget(m_tree);
    m_views->addWidget(m_monthGrid);

    auto *buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttons"));
    ui::addButton(*buttons, QStringLiteral("btClose"), QStringLiteral("关闭"), QDialogButtonBox::RejectRole);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_previousButton);
    bar->addWidget(m_dayEdit);
    bar->addWidget(m_nextButton);
    bar->addWidget(m_todayButton);
    bar->addSpacing(12);
    bar->addWidget(m_dayViewButton);
    bar->addWidget(m_weekViewButton);
    bar->addWidget(m_monthViewButton);
    bar->addStretch(1);
    bar->addWidget(m_photographersLabel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_views, 1);
    layout->addWidget(buttons);

    // Each of them reads the database: a failure goes to the error handler.
    connect(m_previousButton, &QToolButton::clicked, this, guarded([this] { step(-1); }));
    connect(m_nextButton, &QToolButton::clicked, this, guarded([this] { step(1); }));
    connect(m_todayButton, &QToolButton::clicked, this, guarded([this] { showDay(m_today); }));
    connect(m_dayEdit, &QDateEdit::dateChanged, this, guarded(this, &ShootCalendarDialog::showDay));
    connect(m_dayViewButton, &QRadioButton::toggled, this, guarded([this](bool on) {
                if (on)
                    setView(CalendarView::Day);
            }));
    connect(m_weekViewButton, &QRadioButton::toggled, this, guarded([this](bool on) {
                if (on)
                    setView(CalendarView::Week);
            }));
    connect(m_monthViewButton, &QRadioButton::toggled, this, guarded([this](bool on) {
                if (on)
                    setView(CalendarView::Month);
            }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, guarded([this](QTreeWidgetItem *item) { openItem(item); }));
    connect(m_monthGrid, &QTableWidget::itemDoubleClicked, this,
            guarded([this](QTableWidgetItem *item) { openMonthItem(item); }));

    load();
}

void ShootCalendarDialog::refresh()
{
    load();
}

void ShootCalendarDialog::showDay(QDate day)
{
    if (!day.isValid() || day == m_anchor)
        return;
    m_anchor = day;
    load();
}

void ShootCalendarDialog::setView(CalendarView view)
{
    if (view == m_view)
        return;
    m_view = view;
    {
        const QSignalBlocker blockDay(m_dayViewButton);
        const QSignalBlocker blockWeek(m_weekViewButton);
        const QSignalBlocker blockMonth(m_monthViewButton);
        m_dayViewButton->setChecked(view == CalendarView::Day);
        m_weekViewButton->setChecked(view == CalendarView::Week);
        m_monthViewButton->setChecked(view == CalendarView::Month);
    }
    load();
}

void ShootCalendarDialog::step(int steps)
{
    showDay(stepped(m_anchor, m_view, steps));
}

void ShootCalendarDialog::load()
{
    {
        const QSignalBlocker block(m_dayEdit);
        m_dayEdit->setDate(m_anchor);
    }
    if (m_view == CalendarView::Month) {
        m_days = readShootingMonth(m_db, m_anchor);
        fillMonth();
        m_views->setCurrentWidget(m_monthGrid);
    } else {
        m_days = readShootingDays(m_db, daysShown(m_anchor, m_view), m_anchor);
        fillTree();
        m_views->setCurrentWidget(m_tree);
    }
    m_photographersLabel->setText(QStringLiteral("摄影师 %1 位").arg(m_days.photographers()));
}

void ShootCalendarDialog::fillTree()
{
    m_tree->clear();
    const QColor overbookedColour(Qt::red);
    for (const QDate day : daysShown(m_anchor, m_view)) {
        const QList<Shooting> shootings = m_days.on(day);
        const int count = m_days.count(day);
        const bool today = day == m_today;
        const bool overbooked = m_days.overbooked(day);
        auto *heading = new QTreeWidgetItem(m_tree);
        heading->setFirstColumnSpanned(true);
        heading->setText(Time, headingOf(day, count, m_days.countedWhole(day), today, overbooked));
        heading->setData(Time, kDayRole, day);
        heading->setFlags(Qt::ItemIsEnabled);
        QFont font = heading->font(Time);
        font.setBold(today);
        heading->setFont(Time, font);
        if (today)
            heading->setBackground(Time, palette().alternateBase());
        if (overbooked)
            heading->setForeground(Time, overbookedColour);
        for (const Shooting &s : shootings) {
            auto *item = new QTreeWidgetItem(heading);
            item->setText(Time, shootingTimeText(s.at));
            item->setText(Photographer, s.cameramanName.isEmpty() && s.cameramanDwid != 0
                                            ? QString::number(s.cameramanDwid)
                                            : s.cameramanName);
            item->setText(Child, s.child);
            item->setText(Package, s.package);
            item->setText(Folder, s.folderName);
            item->setText(Number, QString::number(s.dwid));
            item->setData(Time, kDwidRole, s.dwid);
        }
        if (count > shootings.size()) {
            auto *more = new QTreeWidgetItem(heading);
            more->setFirstColumnSpanned(true);
            more->setText(Time, m_days.countedWhole(day)
                                    ? QStringLiteral("……还有 %1 场未列出").arg(count - shootings.size())
                                    : QStringLiteral("……还有更多拍摄未列出"));
            more->setFlags(Qt::ItemIsEnabled);
        }
        heading->setExpanded(true);
    }
    for (int c = 0; c < ColumnCount; ++c) {
        if (c != Folder)
            m_tree->resizeColumnToContents(c);
    }
}

QTableWidgetItem *ShootCalendarDialog::monthItem(int row, int column, QDate day, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setData(kDayRole, day);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (day == m_today)
        item->setBackground(palette().alternateBase());
    if (day.month() != m_anchor.month())
        item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    m_monthGrid->setItem(row, column, item);
    return item;
}

void ShootCalendarDialog::fillMonth()
{
    const QList<QDate> days = daysShown(m_anchor, CalendarView::Month);
    m_monthGrid->clearContents();
    m_monthGrid->setRowCount(static_cast<int>(days.size() / kDaysPerWeek) * kRowsPerWeek);
    for (qsizetype i = 0; i < days.size(); ++i) {
        const QDate day = days.at(i);
        const int top = static_cast<int>(i / kDaysPerWeek) * kRowsPerWeek;
        const int column = static_cast<int>(i % kDaysPerWeek);
        const int count = m_days.count(day);
        const bool whole = m_days.countedWhole(day);

        QString title = day.day() == 1 ? QLocale().toString(day, QStringLiteral("M月d日")) : QString::number(day.day());
        if (day == m_today)
            title += QStringLiteral(" 今天");
        if (count > 0)
            title += whole ? QStringLiteral("  %1 场").arg(count) : QStringLiteral("  %1 场以上").arg(count - 1);
        QTableWidgetItem *heading = monthItem(top, column, day, title);
        QFont font = heading->font();
        font.setBold(day == m_today);
        heading->setFont(font);
        if (m_days.overbooked(day)) {
            heading->setText(title + QStringLiteral("  超出"));
            heading->setToolTip(QStringLiteral("超出摄影师人数"));
            heading->setForeground(QColor(Qt::red));
        }

        const QList<Shooting> shootings = m_days.on(day);
        for (int line = 0; line < kShootingsListedPerMonthDay; ++line) {
            if (line >= shootings.size()) {
                monthItem(top + 1 + line, column, day, QString());
                continue;
            }
            const Shooting &s = shootings.at(line);
            const QString who =
                s.cameramanName.isEmpty() && s.cameramanDwid != 0 ? QString::number(s.cameramanDwid) : s.cameramanName;
            QTableWidgetItem *item = monthItem(top + 1 + line, column, day,
                                               QStringLiteral("%1 %2 %3").arg(shootingTimeText(s.at), who, s.child));
            item->setData(kDwidRole, s.dwid);
            item->setToolTip(QStringLiteral("订单%1 %2 %3").arg(QString::number(s.dwid), s.package, s.folderName));
        }
        const qsizetype more = count - shootings.size();
        monthItem(top + kRowsPerWeek - 1, column, day,
                  more <= 0 ? QString()
                  : whole   ? QStringLiteral("…还有%1个").arg(more)
                            : QStringLiteral("…还有%1个以上").arg(more - 1));
    }
}

void ShootCalendarDialog::openMonthItem(QTableWidgetItem *item)
{
    if (!item)
        return;
    if (const QVariant dwid = item->data(kDwidRole); dwid.isValid()) {
        Q_EMIT openOrder(dwid.toInt());
        return;
    }
    const QDate day = item->data(kDayRole).toDate();
    if (!day.isValid())
        return;
    m_anchor = day;
    setView(CalendarView::Day);
}

void ShootCalendarDialog::openItem(QTreeWidgetItem *item)
{
    const QVariant dwid = item ? item->data(Time, kDwidRole) : QVariant();
    if (dwid.isValid())
        Q_EMIT openOrder(dwid.toInt());
}

} // namespace sd::orders
