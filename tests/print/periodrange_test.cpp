#include "studiodesk/print/periodrange.h"

#include "studiodesk/data/wallclock.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace sd::print;

namespace {

TEST(PeriodRange, PresetsForTheWorkstationsToday)
{
    struct Case {
        Preset preset;
        QDate today;
        QDate start;
        QDate end;
    };
    const Case cases[] = {
        {Preset::Today, {2010, 4, 7}, {2010, 4, 7}, {2010, 4, 7}},
        {Preset::ThisMonth, {2010, 4, 7}, {2010, 4, 1}, {2010, 4, 7}},
        {Preset::LastMonth, {2010, 4, 7}, {2010, 3, 1}, {2010, 3, 31}},
        // January: December of the year before.
        {Preset::LastMonth, {2011, 1, 15}, {2010, 12, 1}, {2010, 12, 31}},
        // March of a leap year, and of a common one.
        {Preset::LastMonth, {2024, 3, 31}, {2024, 2, 1}, {2024, 2, 29}},
        {Preset::LastMonth, {2023, 3, 1}, {2023, 2, 1}, {2023, 2, 28}},
        {Preset::ThisYear, {2010, 4, 7}, {2010, 1, 1}, {2010, 4, 7}},
        {Preset::All, {2010, 4, 7}, {2002, 10, 1}, {2010, 4, 7}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(presetRange(c.preset, c.today), (DateRange{c.start, c.end}))
            << static_cast<int>(c.preset) << " " << c.today.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(openingRange({2010, 4, 7}), (DateRange{{2010, 4, 1}, {2010, 4, 7}}));
}

TEST(PeriodRange, TheStartMayNotLieAfterTheEnd)
{
    EXPECT_EQ(rangeError({{2010, 4, 8}, {2010, 4, 7}}), QStringLiteral("结束日期不能小于开始日期"));
    EXPECT_EQ(rangeError({{2010, 4, 7}, {2010, 4, 7}}), std::nullopt);
}

TEST(PeriodRange, ThePeriodRunsFromTheFirstToTheLastSecondOfItsDays)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const Period p = periodOf({{2010, 4, 1}, {2010, 4, 30}});
    EXPECT_EQ(p.from, sd::data::wallClock(QDate(2010, 4, 1), QTime(0, 0, 0)));
    EXPECT_EQ(p.to, sd::data::wallClock(QDate(2010, 4, 30), QTime(23, 59, 59)));
    const QString startText = QLocale().toString(QDate(2010, 4, 1), QLocale::ShortFormat);
    const QString endText = QLocale().toString(QDate(2010, 4, 30), QLocale::ShortFormat);
    EXPECT_EQ(periodLine(p),
              QStringLiteral("时间:") + startText + QStringLiteral("到") + endText + QStringLiteral(" 23:59:59"));
}

} // namespace
