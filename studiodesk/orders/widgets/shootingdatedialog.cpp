#include "studiodesk/orders/widgets/shootingdatedialog.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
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

ShootingDateDialog::ShootingDateDialog(QString &answer, QWidget *owner) : QDialog(owner), m_answer(answer)
{
    setObjectName(QStringLiteral("fmChoiseDate"));
    setWindowTitle(QStringLiteral("选择日期"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    CCalendar = new QCalendarWidget(this);
    CCalendar->setObjectName(QStringLiteral("CCalendar"));
    // The caption names the month and the two small buttons turn it, so the calendar's own
    // navigation bar would only say the same twice.
    CCalendar->setNavigationBarVisible(false);
    CCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    CCalendar->setMinimumSize(kCalendarWidth, kCalendarHeight);

    btBack = button(QStringLiteral("btBack"), QStringLiteral("<"), this);
    btNext = button(QStringLiteral("btNext"), QStringLiteral(">"), this);
    for (QPushButton *small : {btBack, btNext}) {
        small->setFixedWidth(kSmallButtonWidth);
        small->setAutoDefault(false);
    }
    btOk = button(QStringLiteral("btOk"), QStringLiteral("确定"), this);
    btOk->setDefault(true);
    btCancel = button(QStringLiteral("btCancel"), QStringLiteral("取消"), this);
    btCancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btBack);
    buttons->addWidget(btNext);
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CCalendar);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The grid keeps Return and Enter to itself; here they are the default button's, as
    // everywhere else in the dialog.
    for (QTableView *grid : CCalendar->findChildren<QTableView *>())
        grid->installEventFilter(this);

    connect(CCalendar, &QCalendarWidget::selectionChanged, this, &ShootingDateDialog::CCalendarChange);
    connect(btBack, &QPushButton::clicked, this, &ShootingDateDialog::btBackClick);
    connect(btNext, &QPushButton::clicked, this, &ShootingDateDialog::btNextClick);
    connect(btOk, &QPushButton::clicked, this, &ShootingDateDialog::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The workstation's day, not the server's: the user picks from the calendar on the desk.
    CCalendar->setSelectedDate(QDate::currentDate());
    // The calendar may have started on that day already and then signals no change.
    CCalendarChange();
}

QString ShootingDateDialog::captionFor(QDate day)
{
    return QStringLiteral("%1,%2")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(QLocale().monthName(day.month(), QLocale::LongFormat));
}

bool ShootingDateDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            btOk->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShootingDateDialog::CCalendarChange()
{
    setWindowTitle(captionFor(CCalendar->selectedDate()));
}

void ShootingDateDialog::btBackClick()
{
    CCalendar->setSelectedDate(CCalendar->selectedDate().addMonths(-1));
}

void ShootingDateDialog::btNextClick()
{
    CCalendar->setSelectedDate(CCalendar->selectedDate().addMonths(1));
}

void ShootingDateDialog::btOkClick()
{
    m_answer = choiceDateText(CCalendar->selectedDate());
    accept();
}

} // namespace sd::orders
