#include "studiodesk/orders/widgets/shootingdatedialog.h"

#include "studiodesk/orders/widgets/shootingtimeedit.h"
#include "studiodesk/ui/dialogframe.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace sd::orders {

namespace {

constexpr int kCalendarWidth = 320;
constexpr int kCalendarHeight = 120;
constexpr int kSmallButtonWidth = 24;

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// The caption a selected day gives the window: "YYYY,MMMM", the month's name in the
// present locale.
QString monthCaption(QDate day)
{
    return QStringLiteral("%1,%2")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(QLocale().monthName(day.month(), QLocale::LongFormat));
}

} // namespace

QString choiceDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // QLocale reads "yy" as 19yy, which would move a day picked today back a century.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString choiceDateText(QDate day)
{
    return QLocale().toString(day, choiceDateFormat());
}

QDate choiceDateFromText(const QString &text)
{
    return QLocale().toDate(text, choiceDateFormat());
}

ShootingDateDialog::ShootingDateDialog(QString &answer, QWidget *owner, QTime *time)
    : QDialog(owner), m_answer(answer), m_time(time)
{
    ui::frameDialog(*this, QStringLiteral("fmChoiseDate"), QStringLiteral("选择日期"));

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("CCalendar"));
    // The caption names the month and the two small buttons turn it, so the calendar's own
    // navigation bar would only say the same twice.
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setMinimumSize(kCalendarWidth, kCalendarHeight);

    m_timeEdit = new ShootingTimeEdit(this);
    m_timeEdit->setObjectName(QStringLiteral("tmTime"));
    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(new QLabel(QStringLiteral("拍摄时间"), this));
    timeRow->addWidget(m_timeEdit, 1);

    auto *previousMonth = button(QStringLiteral("btBack"), QStringLiteral("<"), this);
    auto *nextMonth = button(QStringLiteral("btNext"), QStringLiteral(">"), this);
    for (QPushButton *small : {previousMonth, nextMonth}) {
        small->setFixedWidth(kSmallButtonWidth);
        small->setAutoDefault(false);
    }
    const ui::OkCancel okCancel = ui::okCancelButtons(*this, QStringLiteral("确定"), QStringLiteral("取消"));
    m_okButton = okCancel.ok;

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(previousMonth);
    buttons->addWidget(nextMonth);
    buttons->addWidget(okCancel.box, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_calendar);
    layout->addLayout(timeRow);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The grid keeps Return and Enter to itself; here they are the default button's, as
    // everywhere else in the dialog.
    for (QTableView *grid : m_calendar->findChildren<QTableView *>())
        grid->installEventFilter(this);

    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &ShootingDateDialog::showMonthInCaption);
    connect(previousMonth, &QPushButton::clicked, this, [this] { turnMonth(-1); });
    connect(nextMonth, &QPushButton::clicked, this, [this] { turnMonth(1); });
    connect(m_okButton, &QPushButton::clicked, this, &ShootingDateDialog::acceptSelectedDay);

    // The workstation's day, not the server's: the user picks from the calendar on the desk.
    m_calendar->setSelectedDate(QDate::currentDate());
    // The calendar may have started on that day already and then signals no change.
    showMonthInCaption();
}

bool ShootingDateDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            m_okButton->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShootingDateDialog::showMonthInCaption()
{
    setWindowTitle(monthCaption(m_calendar->selectedDate()));
}

void ShootingDateDialog::turnMonth(int months)
{
    m_calendar->setSelectedDate(m_calendar->selectedDate().addMonths(months));
}

void ShootingDateDialog::acceptSelectedDay()
{
    m_answer = choiceDateText(m_calendar->selectedDate());
    if (m_time)
        *m_time = m_timeEdit->time();
    accept();
}

} // namespace sd::orders
