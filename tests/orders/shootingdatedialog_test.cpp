#include "studiodesk/orders/widgets/shootingdatedialog.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/findchild.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

using sd::orders::ShootingDateDialog;
using sd::test::child;

namespace {

const QLocale kChinese(QLocale::Chinese, QLocale::China);
const QLocale kAmerican(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

// Sets the default locale for one case and puts the previous one back.
class LocaleScope final {
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;

private:
    QLocale m_previous; // the default in force before
};

QCalendarWidget *calendar(const ShootingDateDialog &dialog)
{
    return child<QCalendarWidget>(dialog, "CCalendar");
}

class ShootingDateDialogTest : public ::testing::Test {
protected:
    ShootingDateDialogTest() : m_locale(kChinese) {}

    // The dialog shown without a modal loop, so that the test clicks its buttons.
    ShootingDateDialog &open()
    {
        m_dialog = std::make_unique<ShootingDateDialog>(m_answer, nullptr, &m_time);
        m_dialog->show();
        return *m_dialog;
    }

    LocaleScope m_locale;
    QString m_answer = QStringLiteral("untouched");
    QTime m_time = QTime(23, 59); // untouched
    std::unique_ptr<ShootingDateDialog> m_dialog;
};

TEST_F(ShootingDateDialogTest, StartsOnTheWorkstationsDayWithItsMonthAsCaption)
{
    ShootingDateDialog &dialog = open();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(calendar(dialog)->selectedDate(), today);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("%1,%2").arg(today.year()).arg(kChinese.monthName(today.month())));
}

TEST_F(ShootingDateDialogTest, ReturnInTheGridIsOk)
{
    ShootingDateDialog &dialog = open();
    calendar(dialog)->setSelectedDate(QDate(2024, 2, 29));
    auto *grid = calendar(dialog)->findChild<QTableView *>();
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_answer, QStringLiteral("2024/2/29"));
}

TEST_F(ShootingDateDialogTest, CaptionIsYearCommaAndTheMonthsFullNameInTheLocale)
{
    struct Case {
        QLocale locale;
        QDate day;
        QString caption;
    };
    const Case cases[] = {
        {kChinese, QDate(2024, 1, 31), QStringLiteral("2024,一月")},
        {kChinese, QDate(2023, 12, 1), QStringLiteral("2023,十二月")},
        {kAmerican, QDate(2024, 9, 3), QStringLiteral("2024,September")},
        {kGerman, QDate(2025, 3, 15), QStringLiteral("2025,März")},
    };
    for (const Case &c : cases) {
        LocaleScope locale(c.locale);
        ShootingDateDialog &dialog = open();
        calendar(dialog)->setSelectedDate(c.day);
        EXPECT_EQ(dialog.windowTitle(), c.caption);
    }
}

TEST_F(ShootingDateDialogTest, TheKeyboardInTheGridChangesDayAndCaption)
{
    ShootingDateDialog &dialog = open();
    calendar(dialog)->setSelectedDate(QDate(2024, 1, 31));
    auto *grid = calendar(dialog)->findChild<QTableView *>();
    ASSERT_NE(grid, nullptr);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(calendar(dialog)->selectedDate(), QDate(2024, 2, 1));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("2024,二月"));
}

TEST_F(ShootingDateDialogTest, BackAndNextTurnTheSameDayByAMonth)
{
    struct Case {
        QDate from;
        bool next;
        QDate to; // a day the target month lacks becomes its last day
    };
    const Case cases[] = {
        {QDate(2024, 1, 31), true, QDate(2024, 2, 29)},   // leap year
        {QDate(2023, 1, 31), true, QDate(2023, 2, 28)},   // common year
        {QDate(2024, 12, 10), true, QDate(2025, 1, 10)},  // into the next year
        {QDate(2024, 3, 31), false, QDate(2024, 2, 29)},  // back into a shorter month
        {QDate(2024, 1, 15), false, QDate(2023, 12, 15)}, // into the year before
    };
    ShootingDateDialog &dialog = open();
    for (const Case &c : cases) {
        calendar(dialog)->setSelectedDate(c.from);
        QTest::mouseClick(c.next ? child<QPushButton>(dialog, "btNext") : child<QPushButton>(dialog, "btBack"),
                          Qt::LeftButton);
        EXPECT_EQ(calendar(dialog)->selectedDate(), c.to) << c.from.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(calendar(dialog)->monthShown(), c.to.month());
        EXPECT_EQ(calendar(dialog)->yearShown(), c.to.year());
    }
}

TEST_F(ShootingDateDialogTest, OkWritesTheDayAsShortDateTextThatReadsBackToTheSameDay)
{
    struct Case {
        QLocale locale;
        QDate day;
        QString text;
    };
    const Case cases[] = {
        {kChinese, QDate(2024, 2, 29), QStringLiteral("2024/2/29")},
        // These locales write two-digit years, which read back as the 1900s; the text
        // keeps all four digits.
        {kAmerican, QDate(2024, 2, 29), QStringLiteral("2/29/2024")},
        {kGerman, QDate(2031, 7, 4), QStringLiteral("04.07.2031")},
    };
    for (const Case &c : cases) {
        LocaleScope locale(c.locale);
        m_answer = QStringLiteral("untouched");
        ShootingDateDialog &dialog = open();
        calendar(dialog)->setSelectedDate(c.day);
        QTest::mouseClick(child<QPushButton>(dialog, "btOk"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(m_answer, c.text);
        EXPECT_EQ(sd::orders::choiceDateFromText(m_answer), c.day);
    }
}

TEST_F(ShootingDateDialogTest, CancelLeavesTheBufferAlone)
{
    ShootingDateDialog &dialog = open();
    QTest::mouseClick(child<QPushButton>(dialog, "btNext"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(dialog, "btCancel"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(m_answer, QStringLiteral("untouched"));
    EXPECT_EQ(m_time, QTime(23, 59));
}

TEST_F(ShootingDateDialogTest, OkHandsBackTheTimeBesideTheDayAndNoTimeAsMidnight)
{
    const struct {
        QTime set; // invalid: left as the dialog opens
        QString shown;
        QTime answer;
    } cases[] = {
        {QTime(), QStringLiteral("未定时间"), QTime(0, 0)},
        {QTime(14, 30), QStringLiteral("14:30"), QTime(14, 30)},
        {QTime(0, 0), QStringLiteral("未定时间"), QTime(0, 0)},
    };
    for (const auto &c : cases) {
        ShootingDateDialog &dialog = open();
        auto *time = child<QTimeEdit>(dialog, "tmTime");
        if (c.set.isValid())
            time->setTime(c.set);
        EXPECT_EQ(time->text(), c.shown);
        calendar(dialog)->setSelectedDate(QDate(2024, 2, 29));
        QTest::mouseClick(child<QPushButton>(dialog, "btOk"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(m_time, c.answer) << c.shown.toStdString();
        EXPECT_EQ(sd::orders::choiceDateFromText(m_answer), QDate(2024, 2, 29));
    }

    // Without a time buffer the dialog still hands back its day.
    QString answer;
    ShootingDateDialog dayOnly(answer, nullptr);
    dayOnly.show();
    child<QTimeEdit>(dayOnly, "tmTime")->setTime(QTime(10, 0));
    QTest::mouseClick(child<QPushButton>(dayOnly, "btOk"), Qt::LeftButton);
    EXPECT_EQ(sd::orders::choiceDateFromText(answer), QDate::currentDate());
}

TEST(ChoiceDateText, TextOfAnotherFormReadsAsNoDay)
{
    LocaleScope locale(kChinese);
    for (const QString &text : {QString(), QStringLiteral("2024-02-29"), QStringLiteral("2023/2/29")})
        EXPECT_FALSE(sd::orders::choiceDateFromText(text).isValid()) << text.toStdString();
}

} // namespace
