#include "studiodesk/orders/widgets/shootcalendardialog.h"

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
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sd::orders {

namespace {

// The item data that carries a shooting's order number; a day's heading carries none.
constexpr int kDwidRole = Qt::UserRole + 1;
constexpr int kDayRole = Qt::UserRole + 2;

enum Column { Time, Photographer, Child, Package, Folder, Number, ColumnCount };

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
    auto *views = new QButtonGroup(this);
    views->addButton(m_dayViewButton);
    views->addButton(m_weekViewButton);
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
    bar->addStretch(1);
    bar->addWidget(m_photographersLabel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);

    connect(m_previousButton, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_nextButton, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_todayButton, &QToolButton::clicked, this, [this] { showDay(m_today); });
    connect(m_dayEdit, &QDateEdit::dateChanged, this, &ShootCalendarDialog::showDay);
    connect(m_dayViewButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setView(CalendarView::Day);
    });
    connect(m_weekViewButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setView(CalendarView::Week);
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { openItem(item); });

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
        m_dayViewButton->setChecked(view == CalendarView::Day);
        m_weekViewButton->setChecked(view == CalendarView::Week);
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
    m_days = readShootingDays(m_db, daysShown(m_anchor, m_view), m_anchor);
    m_photographersLabel->setText(QStringLiteral("摄影师 %1 位").arg(m_days.photographers()));
    fillTree();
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
            item->setText(Time, s.at.toString(QStringLiteral("HH:mm")));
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

void ShootCalendarDialog::openItem(QTreeWidgetItem *item)
{
    const QVariant dwid = item ? item->data(Time, kDwidRole) : QVariant();
    if (dwid.isValid())
        Q_EMIT openOrder(dwid.toInt());
}

} // namespace sd::orders
