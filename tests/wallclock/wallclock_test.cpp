// Stored dates are wall-clock readings. Whatever zone the workstation runs in, a reading
// that zone skips (the spring-forward hour) or shows twice (the fall-back hour) is written,
// read, compared and subtracted as the reading it is, on both engines and through the
// windows that make such readings.

#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/data/dialect.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/stages.h"
#include "studiodesk/data/wallclock.h"
#include "studiodesk/orders/ordereditrecord.h"
#include "studiodesk/orders/ordermove.h"
#include "studiodesk/orders/propertysheet.h"
#include "studiodesk/orders/widgets/ordereditdialog.h"
#include "studiodesk/print/periodrange.h"
#include "studiodesk/print/reportqueries.h"
#include "studiodesk/print/widgets/perioddialog.h"
#include "studiodesk/search/findquery.h"
#include "tests/support/enginefixture.h"
#include "tests/support/findchild.h"
#include "tests/support/scopedtimezone.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testorders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

// Readable failures: texts as they are, dates as they read and with their Qt::TimeSpec.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QDateTime &dt, std::ostream *os)
{
    *os << (dt.isValid() ? dt.toString(Qt::ISODate).toStdString() : std::string("invalid"))
        << (dt.timeSpec() == Qt::UTC ? " (reading)" : " (local)");
}
inline void PrintTo(const QVariant &v, std::ostream *os)
{
    *os << v.typeName() << ' ' << '"' << v.toString().toStdString() << '"';
}

using namespace sd;
using sd::data::formatSqlDate;
using sd::data::parseSqlDate;
using sd::test::ScopedTimeZone;

namespace {

// A day whose midnight Sao Paulo skipped (00:00 became 01:00).
const QDate kSaoPauloGapDay{2012, 10, 21};
// A day whose midnight Tehran skipped.
const QDate kTehranGapDay{2020, 3, 21};

// Folders of the template tree and their codes.
constexpr orders::MoveTarget kShootingFolder{32, 20};

class WallClockTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        m_state = appState();
    }
    void TearDown() override
    {
        appState() = m_state;
        EngineTest::TearDown();
    }

    // The column as the engine holds it, in the text form both engines give.
    QString storedText(int dwid, const QString &column)
    {
        const data::RecordList rows = db().select(
            QStringLiteral("SELECT CAST(%1 AS text) AS t FROM t_orders WHERE dwid = ?").arg(column), {dwid});
        return rows.isEmpty() || rows.front().isNull(u"t") ? QString() : rows.front().text(u"t");
    }
    data::Record stored(int dwid) { return *data::sp_order_select_id(db(), dwid); }
    int insertOrder(const QVariantMap &values) { return test::insertOrder(db(), values).integer(u"dwid"); }
    // An order with dates given as stored text, written past the data layer.
    int insertRawDates(int status, const QList<std::pair<QString, QString>> &dates)
    {
        const int dwid = insertOrder({{QStringLiteral("status"), status}});
        for (const auto &[column, text] : dates)
            db().execute(QStringLiteral("UPDATE t_orders SET %1 = ? WHERE dwid = ?").arg(column), {text, dwid});
        return dwid;
    }

private:
    AppState m_state;
};

// Readings each zone skips or repeats, and one of an ordinary day beside them.
struct ZoneReading {
    const char *zone;
    const char *reading;
    const char *what;
};
constexpr ZoneReading kReadings[] = {
    {"America/Sao_Paulo", "2012-10-21 00:00:00", "a midnight skipped"},
    {"America/Sao_Paulo", "2012-10-21 00:59:59", "the last second of the skipped hour"},
    {"Asia/Tehran", "2020-03-21 00:00:00", "a midnight skipped"},
    {"Asia/Tehran", "2020-03-21 00:30:15", "inside the skipped hour"},
    {"Asia/Shanghai", "1986-05-04 02:00:00", "the skipped hour of a year with summer time"},
    {"Asia/Shanghai", "1940-06-01 00:00:00", "a midnight skipped long ago"},
    {"Europe/Berlin", "2024-03-31 02:30:00", "inside the skipped hour"},
    {"Europe/Berlin", "2024-10-27 02:30:00", "inside the hour shown twice"},
    {"Europe/Berlin", "2024-07-01 12:00:00", "an ordinary day"},
};

std::string where(const ZoneReading &c)
{
    return std::string(c.zone) + " " + c.reading + " (" + c.what + ")";
}

TEST_P(WallClockTest, AReadingThatTheZoneSkipsOrRepeatsIsWrittenAndReadBackAsItIs)
{
    for (const ZoneReading &c : kReadings) {
        const ScopedTimeZone zone(c.zone);
        const QString text = QString::fromLatin1(c.reading);
        const QDateTime reading = parseSqlDate(text);
        ASSERT_TRUE(reading.isValid()) << where(c);
        EXPECT_EQ(formatSqlDate(reading), text) << where(c);

        // Written through the data layer, on insert and on update.
        const data::Record inserted =
            test::insertOrder(db(), {{QStringLiteral("paishe_date"), reading}, {QStringLiteral("birthday"), reading}});
        const int dwid = inserted.integer(u"dwid");
        EXPECT_EQ(storedText(dwid, QStringLiteral("paishe_date")), text) << where(c);
        EXPECT_EQ(inserted.date(u"paishe_date"), reading) << where(c);
        data::EditRow change = data::EditRow::edit(data::ordersTable(), inserted);
        change.set(u"xiangce_date2", reading);
        db().post(change);
        EXPECT_EQ(storedText(dwid, QStringLiteral("xiangce_date2")), text) << where(c);

        // Read back: the same reading, which compares equal to what was written, and a
        // row written with it again is no change.
        const data::Record back = stored(dwid);
        for (const char16_t *column : {u"paishe_date", u"birthday", u"xiangce_date2"}) {
            const std::optional<QDateTime> got = back.date(column);
            ASSERT_TRUE(got.has_value()) << where(c);
            EXPECT_EQ(*got, reading) << where(c);
            EXPECT_EQ(formatSqlDate(*got), text) << where(c);
        }
        data::EditRow again = data::EditRow::edit(data::ordersTable(), back);
        again.set(u"paishe_date", reading);
        EXPECT_FALSE(again.hasChanges()) << where(c);

        // Written past the data layer, read through it.
        const int raw = insertRawDates(30, {{QStringLiteral("zhizuo_date2"), text}});
        EXPECT_EQ(stored(raw).date(u"zhizuo_date2"), reading) << where(c);
    }
}

TEST_P(WallClockTest, StageDaysAreCalendarDaysAcrossAClockChange)
{
    struct Case {
        const char *zone;
        int status;
        const char *column; // the stage's base date
        const char *base;
        const char *now;
        int days;
    };
    const Case cases[] = {
        // A day of 23 hours is a whole day, and a day of 25 hours no more than one.
        {"Europe/Berlin", 40, "xiangce_date2", "2024-03-30 12:00:00", "2024-03-31 12:00:00", 1},
        {"Europe/Berlin", 40, "xiangce_date2", "2024-03-30 12:00:00", "2024-03-31 11:59:59", 0},
        {"Europe/Berlin", 30, "zhizuo_date2", "2024-10-26 12:00:00", "2024-10-27 11:59:59", 0},
        {"Europe/Berlin", 30, "zhizuo_date2", "2024-10-26 12:00:00", "2024-10-28 12:00:00", 2},
        // From a reading inside the gap, and back to one.
        {"America/Sao_Paulo", 50, "xiangce_date2", "2012-10-21 00:30:00", "2012-10-22 00:30:00", 1},
        {"America/Sao_Paulo", 50, "xiangce_date2", "2012-10-22 00:30:00", "2012-10-21 00:00:00", -1},
    };
    for (const Case &c : cases) {
        const ScopedTimeZone zone(c.zone);
        const std::string what = std::string(c.zone) + " " + c.base + " to " + c.now;
        const int dwid = insertRawDates(c.status, {{QString::fromLatin1(c.column), QString::fromLatin1(c.base)}});
        const stages::StageDates dates = orders::stageDatesOf(stored(dwid));
        const QDateTime now = parseSqlDate(QString::fromLatin1(c.now));
        EXPECT_EQ(stages::daysInStage(c.status, dates, now), c.days) << what;
    }
}

TEST_P(WallClockTest, AgesAtTheShootAreCalendarDays)
{
    struct Case {
        const char *zone;
        const char *born;
        int daysLater;
        search::AgeGroup group;
    };
    const Case cases[] = {
        // Born at a midnight the zone skipped, shot 150 days later: six months, no longer 100 days.
        {"America/Sao_Paulo", "2012-10-21 00:00:00", 150, search::AgeGroup::Months6},
        {"America/Sao_Paulo", "2012-10-21 00:00:00", 149, search::AgeGroup::Days100},
        // 150 days that hold a 23-hour one.
        {"Europe/Berlin", "2024-03-01 12:00:00", 150, search::AgeGroup::Months6},
    };
    for (const Case &c : cases) {
        const ScopedTimeZone zone(c.zone);
        const std::string what = std::string(c.zone) + " " + c.born + " +" + std::to_string(c.daysLater);
        const QDateTime born = parseSqlDate(QString::fromLatin1(c.born));
        const int dwid = insertOrder({{QStringLiteral("status"), 30},
                                      {QStringLiteral("birthday"), born},
                                      {QStringLiteral("paishe_date"), born.addDays(c.daysLater)}});
        EXPECT_EQ(search::findOrders(db(), {c.group, std::nullopt}), QList<int>{dwid}) << what;
        db().execute(QStringLiteral("DELETE FROM t_orders"));
    }
}

TEST_P(WallClockTest, AReportOfTodayRunsFromItsFirstSecondWhereThatSecondIsSkipped)
{
    struct Case {
        const char *zone;
        QDate today;
    };
    const Case cases[] = {
        {"Asia/Tehran", kTehranGapDay},
        {"Asia/Shanghai", QDate(1986, 5, 4)},
        {"America/Sao_Paulo", kSaoPauloGapDay},
    };
    for (const Case &c : cases) {
        const ScopedTimeZone zone(c.zone);
        const std::string what = std::string(c.zone) + " " + c.today.toString(Qt::ISODate).toStdString();
        const QString day = c.today.toString(Qt::ISODate);
        const print::Period period = print::periodOf(print::presetRange(print::Preset::Today, c.today));
        EXPECT_EQ(db().bind(data::ColumnType::Date, period.from), QVariant(day + QStringLiteral(" 00:00:00"))) << what;
        EXPECT_EQ(db().bind(data::ColumnType::Date, period.to), QVariant(day + QStringLiteral(" 23:59:59"))) << what;

        const QString before = c.today.addDays(-1).toString(Qt::ISODate) + QStringLiteral(" 23:59:59");
        const QString after = c.today.addDays(1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
        const int first = insertRawDates(30, {{QStringLiteral("paishe_date"), day + QStringLiteral(" 00:00:00")}});
        const int last = insertRawDates(30, {{QStringLiteral("paishe_date"), day + QStringLiteral(" 23:59:59")}});
        insertRawDates(30, {{QStringLiteral("paishe_date"), before}});
        insertRawDates(30, {{QStringLiteral("paishe_date"), after}});

        const data::RecordList rows = print::selectReport(db(), print::Report::Income, period);
        ASSERT_EQ(rows.size(), 2) << what;
        EXPECT_EQ(rows.at(0).integer(u"dwid"), first) << what;
        EXPECT_EQ(rows.at(1).integer(u"dwid"), last) << what;
        EXPECT_EQ(rows.at(0).date(u"paishe_date"), period.from) << what;
        db().execute(QStringLiteral("DELETE FROM t_orders"));
    }
}

TEST(WallClockWindows, ThePeriodChooserTakesTodayWhereItsMidnightIsSkipped)
{
    const ScopedTimeZone zone("Asia/Tehran");
    test::ScriptedPrompter prompter;
    print::Period period;
    print::PeriodDialog dialog(period, nullptr, kTehranGapDay);
    dialog.show();
    // 当天, the first of the list.
    QTest::keyClick(test::child<QComboBox>(dialog, "ComboBox1"), Qt::Key_Home);
    ASSERT_EQ(test::child<QComboBox>(dialog, "ComboBox1")->currentIndex(), static_cast<int>(print::Preset::Today));
    QTest::mouseClick(test::child<QPushButton>(dialog, "btOk"), Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(formatSqlDate(period.from), QStringLiteral("2020-03-21 00:00:00"));
    EXPECT_EQ(formatSqlDate(period.to), QStringLiteral("2020-03-21 23:59:59"));
}

TEST_P(WallClockTest, TheEditorWritesABirthdayOnADayWithoutMidnightIntact)
{
    const ScopedTimeZone zone("America/Sao_Paulo");
    appState().rights = kAllRights;
    test::ScriptedPrompter prompter;
    const QString midnight = QStringLiteral("2012-10-21 00:00:00");

    // An order that has it: the picker shows the day, OK keeps it.
    {
        const int dwid = insertRawDates(10, {{QStringLiteral("birthday"), midnight}});
        const data::Record order = stored(dwid);
        orders::OrderEditRecord record = orders::editRecordFromOrder(order);
        orders::OrderEditDialog dialog(db(), record, {});
        dialog.show();
        EXPECT_EQ(test::child<QDateEdit>(dialog, "dtBirthday")->date(), kSaoPauloGapDay);
        QTest::mouseClick(test::child<QPushButton>(dialog, "btOk"), Qt::LeftButton);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        db().post(orders::orderEditRow(order, record));
        EXPECT_EQ(storedText(dwid, QStringLiteral("birthday")), midnight);
    }
    // A new order given the day in both pickers.
    {
        orders::OrderEditRecord record = orders::newOrderRecord(QDate(2013, 1, 2));
        orders::OrderEditDialog dialog(db(), record, {});
        dialog.show();
        test::child<QDateEdit>(dialog, "dtBirthday")->setDate(kSaoPauloGapDay);
        test::child<QCheckBox>(dialog, "chkPaishe")->setChecked(true);
        test::child<QDateEdit>(dialog, "dtPaishe")->setDate(kSaoPauloGapDay);
        QTest::mouseClick(test::child<QPushButton>(dialog, "btOk"), Qt::LeftButton);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        const int dwid = db().post(orders::newOrderRow(record, 1)).integer(u"dwid");
        EXPECT_EQ(storedText(dwid, QStringLiteral("birthday")), midnight);
        EXPECT_EQ(storedText(dwid, QStringLiteral("paishe_date")), midnight);
    }
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_P(WallClockTest, TheShootingDateAskedOnAMoveIsStoredAtItsMidnight)
{
    const ScopedTimeZone zone("America/Sao_Paulo");
    const int dwid =
        insertOrder({{QStringLiteral("status"), 10}, {QStringLiteral("folder_dwid"), data::kNewOrderFolder}});
    orders::OrderResultSet orders(db());
    const AppState state{7, 0, parseSqlDate(QStringLiteral("2012-10-20 18:00:00"))};
    ASSERT_TRUE(orders::moveOrderToFolder(orders, dwid, kShootingFolder, state,
                                          [] { return std::optional<QDate>(kSaoPauloGapDay); }));
    EXPECT_EQ(storedText(dwid, QStringLiteral("paishe_date")), QStringLiteral("2012-10-21 00:00:00"));
}

} // namespace

SD_INSTANTIATE_ENGINES(WallClockTest);
