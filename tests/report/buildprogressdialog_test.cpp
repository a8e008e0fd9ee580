#include "tests/report/reporttestutil.h"

#include "report/widgets/buildprogressdialog.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

using namespace sd::report;
using namespace sd::report::test;

TEST(BuildProgressDialog, ShowsTheShareOfRowsAndItsCancelStopsTheBuild)
{
    QWidget owner;
    owner.show();
    BuildProgressDialog progress(&owner, QStringLiteral("正在生成报表"), 0);
    EXPECT_FALSE(progress.dialog().isVisible());

    const Template t = ledger();
    auto rows = ledgerRows(2000);
    BuildOptions o = options();
    o.progressEvery = 50;
    const BuildProgress shown = progress.callback();
    int seenMaximum = 0;
    int seenValue = 0;
    bool seenVisible = false;
    o.progress = [&](std::int64_t read, std::int64_t expected) {
        const bool goOn = shown(read, expected);
        seenVisible = seenVisible || progress.dialog().isVisible();
        // The user presses 取消 half-way.
        if (read == 1000) {
            seenMaximum = progress.dialog().maximum();
            seenValue = progress.dialog().value();
            progress.dialog().findChild<QPushButton *>()->click();
        }
        return goOn;
    };
    QString error;
    EXPECT_FALSE(buildReport(t, rows.get(), o, &error).has_value());
    EXPECT_EQ(error, cancelledError());
    EXPECT_TRUE(seenVisible);
    EXPECT_FALSE(progress.dialog().isVisible());
    EXPECT_EQ(seenMaximum, 2000);
    EXPECT_EQ(seenValue, 1000);
}

TEST(BuildProgressDialog, AQuickBuildShowsNothingAndAnUncountedOneABusyBar)
{
    QWidget owner;
    owner.show();
    {
        BuildProgressDialog progress(&owner, QStringLiteral("正在生成报表"), 3600 * 1000);
        EXPECT_TRUE(progress.step(10, 100));
        EXPECT_FALSE(progress.dialog().isVisible());
    }
    BuildProgressDialog progress(&owner, QStringLiteral("正在生成报表"), 0);
    EXPECT_TRUE(progress.step(10, -1));
    EXPECT_TRUE(progress.dialog().isVisible());
    EXPECT_EQ(progress.dialog().maximum(), 0);
}
