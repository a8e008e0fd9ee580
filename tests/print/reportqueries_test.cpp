#include "studiodesk/data/editrow.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/print/reportqueries.h"
#include "tests/support/enginefixture.h"

#include "tests/support/testorders.h"

using namespace sd;
using namespace sd::print;
using sd::test::dwids;
using sd::test::money;
using sd::test::newOrder;

namespace {

class ReportQueriesTest : public sd::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        for (const auto &[dwid, name] : {std::pair{201, "甲"}, std::pair{202, "乙"}}) {
            data::EditRow s = data::EditRow::append(data::staffTable());
            s.set(u"dwid", dwid);
            s.set(u"name", QString::fromUtf8(name));
            s.set(u"account", QStringLiteral("6222-%1").arg(dwid));
            db().post(s);
        }
    }
    int order(const QVariantMap &values) { return newOrder(db(), values); }
    const Period m_april = periodOf({{2010, 4, 1}, {2010, 4, 30}});
    static QDateTime at(int month, int day, int hour = 10) { return {QDate(2010, month, day), QTime(hour, 0)}; }
};

TEST_P(ReportQueriesTest, TurnoverTakesTheOrdersShotInThePeriodPastTheShootingStage)
{
    const int lastEvening = order({{QStringLiteral("status"), 30},
                                   {QStringLiteral("paishe_date"), at(4, 30, 18)},
                                   {QStringLiteral("jiage"), money("1000.5")},
                                   {QStringLiteral("houqi"), money("0")},
                                   {QStringLiteral("income_jiage"), money("300.25")},
                                   {QStringLiteral("cameraman_price"), money("50.10")},
                                   {QStringLiteral("design_price"), money("0.15")}});
    const int first = order({{QStringLiteral("status"), 60}, {QStringLiteral("paishe_date"), at(4, 1, 0)}});
    order({{QStringLiteral("status"), 20}, {QStringLiteral("paishe_date"), at(4, 10)}}); // booked only
    order({{QStringLiteral("status"), 30}, {QStringLiteral("paishe_date"), at(5, 1, 0)}});
    order({{QStringLiteral("status"), 30}, {QStringLiteral("paishe_date"), at(3, 31, 23)}});

    const data::RecordList rows = selectReport(db(), Report::Income, m_april);
    EXPECT_EQ(dwids(rows), (QList<int>{first, lastEvening}));
    const data::Record &r = rows.back();
    EXPECT_EQ(r.money(u"jiage"), *Money::parse(QStringLiteral("1000.50")));
    EXPECT_EQ(r.value(u"chengben").value<Money>(), *Money::parse(QStringLiteral("50.25")));
    EXPECT_EQ(r.value(u"maoli").value<Money>(), *Money::parse(QStringLiteral("250.00")));
}

TEST_P(ReportQueriesTest, DesignerReportsGoByTheFirstAlbumDatePhotographerReportsByTheFirstDesignDate)
{
    // Album date in April, design dates in March: a designer's order, not a photographer's.
    const int album = order({{QStringLiteral("status"), 40},
                             {QStringLiteral("zhizuo_dwid"), 201},
                             {QStringLiteral("cameraman_dwid"), 202},
                             {QStringLiteral("zhizuo_date"), at(3, 5)},
                             {QStringLiteral("xiangce_date"), at(4, 2)},
                             {QStringLiteral("design_price"), money("30.10")},
                             {QStringLiteral("design_number"), 7}});
    // Design date in April at status 30: a photographer's order only.
    const int design = order({{QStringLiteral("status"), 30},
                              {QStringLiteral("zhizuo_dwid"), 201},
                              {QStringLiteral("cameraman_dwid"), 202},
                              {QStringLiteral("zhizuo_date"), at(4, 3)},
                              {QStringLiteral("cameraman_price"), money("12.34")}});
    const int second = order({{QStringLiteral("status"), 50},
                              {QStringLiteral("zhizuo_dwid"), 201},
                              {QStringLiteral("xiangce_date"), at(4, 20)},
                              {QStringLiteral("design_price"), money("0.90")}});
    // A designer who is no member of staff is left out.
    order({{QStringLiteral("status"), 40},
           {QStringLiteral("zhizuo_dwid"), 999},
           {QStringLiteral("xiangce_date"), at(4, 2)}});

    EXPECT_EQ(dwids(selectReport(db(), Report::Design2, m_april)), (QList<int>{album, second}));
    const data::RecordList designers = selectReport(db(), Report::Design, m_april);
    ASSERT_EQ(designers.size(), 1);
    EXPECT_EQ(designers.front().text(u"name"), QStringLiteral("甲"));
    EXPECT_EQ(designers.front().text(u"account"), QStringLiteral("6222-201"));
    EXPECT_EQ(designers.front().integer(u"ncount"), 2);
    EXPECT_EQ(designers.front().money(u"design_price"), Money::fromYuan(31));
    EXPECT_EQ(designers.front().integer(u"design_number"), 7);

    const data::RecordList photographers = selectReport(db(), Report::Sheying2, m_april);
    EXPECT_EQ(dwids(photographers), (QList<int>{design}));
    EXPECT_EQ(photographers.front().text(u"name"), QStringLiteral("乙"));
    const data::RecordList summary = selectReport(db(), Report::Sheying, m_april);
    ASSERT_EQ(summary.size(), 1);
    EXPECT_EQ(summary.front().money(u"cameraman_price"), *Money::parse(QStringLiteral("12.34")));
}

TEST_P(ReportQueriesTest, SummariesListFewestOrdersFirstAndAnEmptyPeriodHasNoRows)
{
    for (int i = 0; i < 3; ++i)
        order({{QStringLiteral("status"), 30},
               {QStringLiteral("cameraman_dwid"), 201},
               {QStringLiteral("zhizuo_date"), at(4, 5)}});
    order({{QStringLiteral("status"), 30},
           {QStringLiteral("cameraman_dwid"), 202},
           {QStringLiteral("zhizuo_date"), at(4, 5)}});
    const data::RecordList rows = selectReport(db(), Report::Sheying, m_april);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).integer(u"ncount"), 1);
    EXPECT_EQ(rows.at(1).integer(u"ncount"), 3);
    EXPECT_TRUE(selectReport(db(), Report::Income, periodOf({{2001, 1, 1}, {2001, 1, 2}})).isEmpty());
}

TEST(ReportGuards, TheTurnoverReportAsksForTheFolderBit)
{
    EXPECT_EQ(reportGuard(Report::Income), Guard::IncomeReport);
    AppState onlyBitOne{1, RightIncomeReport, {}};
    AppState onlyFolderBit{1, RightDeleteFolder, {}};
    EXPECT_FALSE(allows(reportGuard(Report::Income), onlyBitOne));
    EXPECT_TRUE(allows(reportGuard(Report::Income), onlyFolderBit));
    EXPECT_EQ(reportGuard(Report::Design2), Guard::DesignerWages);
    EXPECT_EQ(reportGuard(Report::Sheying2), Guard::CameramanWages);
}

SD_INSTANTIATE_ENGINES(ReportQueriesTest);

} // namespace
