#include "studiodesk/data/stages.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <optional>
#include <ostream>
#include <string>

namespace sd::stages {

// Found by gtest through ADL, so that a mismatch names the dates.
void PrintTo(const StageDates &d, std::ostream *os)
{
    const auto one = [os](const char *name, const std::optional<QDateTime> &v) {
        *os << name << '=' << (v ? v->toString(Qt::ISODateWithMs).toStdString() : std::string("NULL")) << ' ';
    };
    one("paishe", d.paishe);
    one("zhizuo", d.zhizuo);
    one("zhizuo2", d.zhizuo2);
    one("xiangce", d.xiangce);
    one("xiangce2", d.xiangce2);
    one("kuaidi", d.kuaidi);
    one("finish", d.finish);
}

} // namespace sd::stages

namespace {

using namespace sd::stages;
using sd::Money;

using OptDate = std::optional<QDateTime>;

QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// Names each instantiated case after its row.
template<typename Case> std::string caseName(const ::testing::TestParamInfo<Case> &row)
{
    return row.param.name;
}

// The server clock of the run, and a date stamped by some earlier run.
const QDateTime kNow = utc(2024, 3, 10, 9, 30);
const QDateTime kEarlier = utc(2024, 1, 5, 14, 0);

StageDates allNull()
{
    return {};
}

StageDates allEarlier()
{
    StageDates d;
    d.paishe = d.zhizuo = d.zhizuo2 = d.xiangce = d.xiangce2 = d.kuaidi = d.finish = kEarlier;
    return d;
}

template<typename Edit> StageDates with(StageDates d, Edit edit)
{
    edit(d);
    return d;
}

// ---- entering a code ------------------------------------------------------------------

struct EntryCase {
    const char *name;
    int from;
    int to;
    StageDates before;
    StageDates after;
    bool entered;
    bool ask;
    DateFields stamped;
};

void PrintTo(const EntryCase &c, std::ostream *os)
{
    *os << c.name;
}

class EnterStatus : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EnterStatus, StampsWhatTheCodeStamps)
{
    const EntryCase &c = GetParam();
    StageDates dates = c.before;
    const StageEntry entry = enterStatus(c.from, c.to, dates, kNow);
    EXPECT_EQ(entry.entered, c.entered);
    EXPECT_EQ(entry.askShootingDate, c.ask);
    EXPECT_EQ(entry.stamped, c.stamped);
    EXPECT_EQ(dates, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnterStatus,
    ::testing::Values(
        EntryCase{"SameCodeStampsNothing", 30, 30, allNull(), allNull(), false, false, {}},
        EntryCase{"SameCodeShootingAsksNothing", 20, 20, allNull(), allNull(), false, false, {}},
        EntryCase{"DesignFromNull", 20, 30, allNull(),
                  with(allNull(), [](StageDates &d) { d.zhizuo = d.zhizuo2 = kNow; }), true, false,
                  DateField::Zhizuo | DateField::Zhizuo2},
        EntryCase{"ReworkRestampsLatestKeepsFirst", 30, 33,
                  with(allNull(), [](StageDates &d) { d.zhizuo = d.zhizuo2 = kEarlier; }),
                  with(allNull(),
                       [](StageDates &d) {
                           d.zhizuo = kEarlier;
                           d.zhizuo2 = kNow;
                       }),
                  true, false, DateField::Zhizuo2},
        EntryCase{"Design36StampsNothing", 33, 36, allNull(), allNull(), true, false, {}},
        EntryCase{"Design37StampsNothing", 36, 37, allNull(), allNull(), true, false, {}},
        EntryCase{"Design38StampsNothing", 37, 38, allNull(), allNull(), true, false, {}},
        EntryCase{"AlbumFromNull", 38, 40, allNull(),
                  with(allNull(), [](StageDates &d) { d.xiangce = d.xiangce2 = kNow; }), true, false,
                  DateField::Xiangce | DateField::Xiangce2},
        EntryCase{"AlbumAgainKeepsFirst", 50, 40, allEarlier(),
                  with(allEarlier(), [](StageDates &d) { d.xiangce2 = kNow; }), true, false, DateField::Xiangce2},
        EntryCase{"CourierFromNull", 40, 50, allNull(), with(allNull(), [](StageDates &d) { d.kuaidi = kNow; }), true,
                  false, DateField::Kuaidi},
        EntryCase{"CourierKeepsItsDate", 40, 50, allEarlier(), allEarlier(), true, false, {}},
        EntryCase{"CourierInvalidDateIsNull", 40, 50, with(allNull(), [](StageDates &d) { d.kuaidi = QDateTime(); }),
                  with(allNull(), [](StageDates &d) { d.kuaidi = kNow; }), true, false, DateField::Kuaidi},
        // Finishing fills in the four missing dates only; the "latest entry" dates and the
        // courier date are not its to fill.
        EntryCase{"FinishFillsOnlyMissing", 50, 60,
                  with(allNull(), [](StageDates &d) { d.paishe = d.xiangce = kEarlier; }),
                  with(allNull(),
                       [](StageDates &d) {
                           d.paishe = d.xiangce = kEarlier;
                           d.zhizuo = d.finish = kNow;
                       }),
                  true, false, DateField::Zhizuo | DateField::Finish},
        EntryCase{"FinishFromNull", 10, 60, allNull(),
                  with(allNull(), [](StageDates &d) { d.paishe = d.zhizuo = d.xiangce = d.finish = kNow; }), true,
                  false, DateField::Paishe | DateField::Zhizuo | DateField::Xiangce | DateField::Finish},
        EntryCase{"FinishWithAllSet", 50, 60, allEarlier(), allEarlier(), true, false, {}},
        EntryCase{"ShootingWithoutDateAsks", 10, 20, allNull(), allNull(), true, true, {}},
        EntryCase{"ShootingInvalidDateAsks",
                  10,
                  20,
                  with(allNull(), [](StageDates &d) { d.paishe = QDateTime(); }),
                  with(allNull(), [](StageDates &d) { d.paishe = QDateTime(); }),
                  true,
                  true,
                  {}},
        EntryCase{"ShootingWithDateDoesNotAsk", 30, 20, allEarlier(), allEarlier(), true, false, {}},
        EntryCase{"LeavingShootingDoesNotAsk", 20, 10, allNull(), allNull(), true, false, {}},
        EntryCase{"Code25StampsNothing", 20, 25, allNull(), allNull(), true, false, {}},
        EntryCase{"Code70StampsNothing", 60, 70, allNull(), allNull(), true, false, {}},
        EntryCase{"Code10StampsNothing", 20, 10, allNull(), allNull(), true, false, {}}),
    caseName<EntryCase>);

TEST(EnterStatus, MovesInOneRunCarryTheSameStamp)
{
    StageDates first;
    StageDates second;
    enterStatus(20, 30, first, kNow);
    enterStatus(10, 40, second, kNow);
    enterStatus(30, 40, first, kNow);
    ASSERT_TRUE(first.zhizuo2 && first.xiangce2 && second.xiangce2);
    EXPECT_EQ(*first.zhizuo2, kNow);
    EXPECT_EQ(*first.xiangce2, kNow);
    EXPECT_EQ(*second.xiangce2, kNow);
}

// ---- days in stage --------------------------------------------------------------------

constexpr qint64 kDay = qint64{24} * 60 * 60 * 1000;
const QDateTime kBase = utc(2024, 3, 1, 12, 0);
// Every date other than the one under test is far off, so a wrong base shows.
const QDateTime kFar = utc(2023, 1, 1);

StageDates farExcept(OptDate StageDates::*field, const OptDate &value)
{
    StageDates d;
    d.paishe = d.zhizuo = d.zhizuo2 = d.xiangce = d.xiangce2 = d.kuaidi = d.finish = kFar;
    d.*field = value;
    return d;
}

struct DaysCase {
    const char *name;
    int status;
    StageDates dates;
    QDateTime now;
    int days;
};

void PrintTo(const DaysCase &c, std::ostream *os)
{
    *os << c.name;
}

class StageDaysTest : public ::testing::TestWithParam<DaysCase> {};

TEST_P(StageDaysTest, CountsWholeDaysFromTheBase)
{
    const DaysCase &c = GetParam();
    EXPECT_EQ(daysInStage(c.status, c.dates, c.now), c.days);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StageDaysTest,
    ::testing::Values(
        DaysCase{"DesignNullBase", 30, farExcept(&StageDates::zhizuo2, std::nullopt), kBase.addDays(5), 0},
        DaysCase{"DesignInvalidBase", 30, farExcept(&StageDates::zhizuo2, QDateTime()), kBase.addDays(5), 0},
        DaysCase{"DesignSameInstant", 30, farExcept(&StageDates::zhizuo2, kBase), kBase, 0},
        DaysCase{"DesignExactDays", 30, farExcept(&StageDates::zhizuo2, kBase), kBase.addDays(3), 3},
        DaysCase{"DesignOneMsecShort", 30, farExcept(&StageDates::zhizuo2, kBase), kBase.addMSecs(3 * kDay - 1), 2},
        DaysCase{"Design33", 33, farExcept(&StageDates::zhizuo2, kBase), kBase.addDays(4), 4},
        DaysCase{"Design36", 36, farExcept(&StageDates::zhizuo2, kBase), kBase.addDays(4), 4},
        DaysCase{"Design37", 37, farExcept(&StageDates::zhizuo2, kBase), kBase.addDays(4), 4},
        DaysCase{"Design38", 38, farExcept(&StageDates::zhizuo2, kBase), kBase.addDays(4), 4},
        DaysCase{"AlbumFromLatest", 40, farExcept(&StageDates::xiangce2, kBase), kBase.addDays(7), 7},
        DaysCase{"CourierFromAlbumLatest", 50, farExcept(&StageDates::xiangce2, kBase), kBase.addDays(2), 2},
        DaysCase{"CourierNullAlbumLatest", 50, farExcept(&StageDates::xiangce2, std::nullopt), kBase.addDays(2), 0},
        // 23:00 to 01:00 the next morning crosses a date but is two hours.
        DaysCase{"TimeOfDayCounts", 30, farExcept(&StageDates::zhizuo2, utc(2024, 3, 1, 23, 0)), utc(2024, 3, 2, 1, 0),
                 0},
        DaysCase{"TimeOfDayCountsLongSpan", 40, farExcept(&StageDates::xiangce2, utc(2024, 3, 1, 23, 0)),
                 utc(2024, 3, 11, 22, 59), 9},
        DaysCase{"HalfDayAheadTruncatesToZero", 30, farExcept(&StageDates::zhizuo2, kBase), kBase.addMSecs(-kDay / 2),
                 0},
        DaysCase{"DayAndHalfAheadTruncatesToMinusOne", 30, farExcept(&StageDates::zhizuo2, kBase),
                 kBase.addMSecs(-kDay - kDay / 2), -1},
        // The count is of readings, as they are stored: a base that carries a UTC offset
        // counts by what it shows, not by the instant the offset makes of it.
        DaysCase{"OtherOffsetCountsByItsReading", 30,
                 farExcept(&StageDates::zhizuo2, QDateTime(QDate(2024, 3, 1), QTime(12, 0), QTimeZone(8 * 3600))),
                 kBase.addDays(1), 1},
        DaysCase{"OtherOffsetSameInstantIsNotADay", 30,
                 farExcept(&StageDates::zhizuo2, QDateTime(QDate(2024, 3, 1), QTime(20, 0), QTimeZone(8 * 3600))),
                 kBase.addDays(1), 0},
        DaysCase{"ShootingHasNoBase", 20, farExcept(&StageDates::paishe, kBase), kBase.addDays(5), 0},
        DaysCase{"FinishedHasNoBase", 60, farExcept(&StageDates::finish, kBase), kBase.addDays(5), 0},
        DaysCase{"Code10", 10, farExcept(&StageDates::zhizuo2, kBase), kBase.addDays(5), 0},
        DaysCase{"Code25", 25, farExcept(&StageDates::zhizuo2, kBase), kBase.addDays(5), 0},
        DaysCase{"Code70", 70, farExcept(&StageDates::xiangce2, kBase), kBase.addDays(5), 0}),
    caseName<DaysCase>);

// ---- thresholds -----------------------------------------------------------------------

struct ThresholdCase {
    int status;
    bool final;
    bool turnover;
    bool cameramanWages;
    bool designerWages;
    bool designEndsAtAlbum;
};

void PrintTo(const ThresholdCase &c, std::ostream *os)
{
    *os << "status " << c.status;
}

class Thresholds : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(Thresholds, SwitchAtTheirCodes)
{
    const ThresholdCase &c = GetParam();
    EXPECT_EQ(isFinal(c.status), c.final);
    EXPECT_EQ(countsInTurnover(c.status), c.turnover);
    EXPECT_EQ(countsInCameramanWages(c.status), c.cameramanWages);
    EXPECT_EQ(countsInDesignerWages(c.status), c.designerWages);
    EXPECT_EQ(designCycleEndsAtAlbum(c.status), c.designEndsAtAlbum);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Thresholds,
    ::testing::Values(
        //            status final  turnover camera designer album
        ThresholdCase{10, false, false, false, false, false}, ThresholdCase{20, false, false, false, false, false},
        ThresholdCase{21, false, true, false, false, false}, ThresholdCase{29, false, true, false, false, false},
        ThresholdCase{30, false, true, true, false, false}, ThresholdCase{39, false, true, true, false, false},
        ThresholdCase{40, false, true, true, true, true}, ThresholdCase{59, false, true, true, true, true},
        ThresholdCase{60, true, true, true, true, true}, ThresholdCase{70, true, true, true, true, true}));

TEST(Thresholds, PropertySheetMeasuresToFinishDateOnlyWhenFinalAndSet)
{
    const StageDates set = allEarlier();
    const StageDates unset = with(allEarlier(), [](StageDates &d) { d.finish.reset(); });
    const StageDates invalid = with(allEarlier(), [](StageDates &d) { d.finish = QDateTime(); });
    EXPECT_TRUE(measuresToFinishDate(60, set));
    EXPECT_TRUE(measuresToFinishDate(70, set));
    EXPECT_FALSE(measuresToFinishDate(59, set));
    EXPECT_FALSE(measuresToFinishDate(60, unset));
    EXPECT_FALSE(measuresToFinishDate(60, invalid));
}

TEST(StageOf, MapsCodesToStages)
{
    const struct {
        int status;
        Stage stage;
    } cases[] = {
        {10, Stage::None},   {20, Stage::Shooting}, {25, Stage::None},     {30, Stage::Design},
        {33, Stage::Design}, {36, Stage::Design},   {38, Stage::Design},   {39, Stage::None},
        {40, Stage::Album},  {50, Stage::Courier},  {60, Stage::Finished}, {70, Stage::None},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(stageOf(c.status), c.stage) << c.status;
    }
}

// ---- payment --------------------------------------------------------------------------

std::optional<Money> fen(std::int64_t amount)
{
    return Money::fromFen(amount);
}

struct IconCase {
    const char *name;
    std::optional<Money> jiage;
    std::optional<Money> houqi;
    std::optional<Money> income;
    int icon;
};

void PrintTo(const IconCase &c, std::ostream *os)
{
    *os << c.name;
}

class PaymentIconTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(PaymentIconTest, FollowsIncomeAgainstTotal)
{
    const IconCase &c = GetParam();
    EXPECT_EQ(paymentIcon(c.jiage, c.houqi, c.income), c.icon);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PaymentIconTest,
    ::testing::Values(IconCase{"IncomeEqualsTotal", fen(8000), fen(2000), fen(10000), kIconPaid},
                      IconCase{"IncomeAboveTotal", fen(8000), fen(2000), fen(12000), kIconPaid},
                      IconCase{"IncomeOneFenShort", fen(8000), fen(2000), fen(9999), kIconNone},
                      IconCase{"IncomeAgainstZeroTotal", fen(0), fen(0), fen(5000), kIconNone},
                      IconCase{"IncomeAgainstNullTotal", std::nullopt, std::nullopt, fen(5000), kIconNone},
                      IconCase{"NoIncome", fen(8000), fen(2000), fen(0), kIconUnpaid},
                      IconCase{"NullIncome", fen(8000), fen(2000), std::nullopt, kIconUnpaid},
                      IconCase{"NoIncomeZeroTotal", fen(0), fen(0), fen(0), kIconUnpaid},
                      IconCase{"NullHouqiCountsZero", fen(8000), std::nullopt, fen(8000), kIconPaid},
                      IconCase{"NullJiageCountsZero", std::nullopt, fen(2000), fen(2000), kIconPaid},
                      IconCase{"NegativeIncome", fen(8000), fen(2000), fen(-1000), kIconNone}),
    caseName<IconCase>);

TEST(ApplyPayment, EachCommandSetsItsIncomeAndIcon)
{
    const struct {
        PaymentCommand command;
        std::optional<Money> jiage;
        std::optional<Money> houqi;
        PaymentResult result;
    } cases[] = {
        {PaymentCommand::Unpaid, fen(8000), fen(2000), {Money(), kIconUnpaid}},
        {PaymentCommand::Deposit, fen(8000), fen(2000), {Money::fromYuan(100), kIconNone}},
        // The command's icon stands even where paymentIcon would say paid.
        {PaymentCommand::Deposit, fen(6000), fen(4000), {Money::fromYuan(100), kIconNone}},
        {PaymentCommand::PaidInFull, fen(8050), fen(2025), {Money::fromFen(10075), kIconPaid}},
        {PaymentCommand::PaidInFull, fen(8000), std::nullopt, {Money::fromYuan(80), kIconPaid}},
        {PaymentCommand::PaidInFull, std::nullopt, std::nullopt, {Money(), kIconPaid}},
    };
    for (const auto &c : cases) {
        const PaymentResult r = applyPayment(c.command, c.jiage, c.houqi);
        EXPECT_EQ(r.incomeJiage, c.result.incomeJiage) << static_cast<int>(c.command);
        EXPECT_EQ(r.icon, c.result.icon) << static_cast<int>(c.command);
    }
}

} // namespace
