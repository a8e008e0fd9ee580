// Over a network each statement is a round trip, so the commands' statements are counted
// and kept within bounds that do not grow with the data: the suites run every command
// on data of two sizes.
#include "report/widgets/previewwindow.h"
#include "studiodesk/print/widgets/perioddialog.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/support/findchild.h"
#include "tests/support/modal.h"
#include "tests/support/testorders.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace sd;
using sd::test::newOrder;
using sd::test::onNextModal;

namespace {

class RoundTripsTest : public test::MainWindowFixture {
protected:
    std::uint64_t tripsOf(const std::function<void()> &act)
    {
        const std::uint64_t before = db().roundTrips();
        act();
        return db().roundTrips() - before;
    }
    static QList<int> dataSizes() { return {3, 30}; }
};

TEST_P(RoundTripsTest, ADropOfNOrdersOnAFolderSendsAtMostNPlusThreeStatements)
{
    for (const int count : dataSizes()) {
        const int folder = count == dataSizes().front() ? 33 : 34;
        for (int i = 0; i < count; ++i)
            newOrder(db(), {{QStringLiteral("status"), i % 2 == 0 ? 10 : 38}});
        openWindow();
        showFolder(data::kNewOrderFolder);
        orders::OrderListView &list = folderList();
        ASSERT_EQ(list.model()->rowCount(), count);
        focusAndSelect(list);
        m_prompter.answers = {true};
        const std::uint64_t trips = tripsOf([&] { Q_EMIT tree().dropped(&list, folderNode(folder)); });
        EXPECT_LE(trips, static_cast<std::uint64_t>(count + 3)) << count;
        EXPECT_EQ(list.model()->rowCount(), 0) << count;
        EXPECT_EQ(db().select(QStringLiteral("SELECT dwid FROM t_orders WHERE folder_dwid = ?"), {folder}).size(),
                  count);
    }
}

TEST_P(RoundTripsTest, EachPeriodReportSendsAtMostThreeStatements)
{
    data::EditRow staff = data::EditRow::append(data::staffTable());
    staff.set(u"dwid", 201);
    staff.set(u"name", QStringLiteral("甲"));
    staff.set(u"account", QStringLiteral("6222-201"));
    db().post(staff);
    const QDateTime today(QDate::currentDate(), QTime(12, 0));
    // Every order in every report's period and stage, by the one staff member.
    const auto addOrders = [&](int count) {
        for (int i = 0; i < count; ++i) {
            newOrder(db(), {{QStringLiteral("status"), 60},
                            {QStringLiteral("paishe_date"), today},
                            {QStringLiteral("zhizuo_date"), today},
                            {QStringLiteral("xiangce_date"), today},
                            {QStringLiteral("zhizuo_dwid"), 201},
                            {QStringLiteral("cameraman_dwid"), 201},
                            {QStringLiteral("baby_name"), QStringLiteral("宝宝%1").arg(i)}});
        }
    };
    openWindow();
    int orders = 0;
    for (const int count : dataSizes()) {
        addOrders(count - orders);
        orders = count;
        for (const char *report : {"MainMenuReportIncome", "MainMenuReportDesign", "MainMenuReportDesign2",
                                   "MainMenuReportCamera", "MainMenuReportCamera2"}) {
            bool previewed = false;
            onNextModal([&](QWidget *modal) {
                auto *chooser = qobject_cast<print::PeriodDialog *>(modal);
                ASSERT_NE(chooser, nullptr);
                QTest::keyClick(test::child<QComboBox>(*chooser, "ComboBox1"), Qt::Key_Home); // today
                onNextModal([&](QWidget *preview) {
                    auto *window = qobject_cast<report::PreviewWindow *>(preview);
                    ASSERT_NE(window, nullptr);
                    previewed = !window->document().pages.isEmpty();
                    window->close();
                });
                test::child<QPushButton>(*chooser, "btOk")->click();
            });
            const std::uint64_t trips = tripsOf([&] { trigger(report); });
            EXPECT_TRUE(previewed) << report << " " << count;
            EXPECT_GE(trips, 1u) << report << " " << count;
            EXPECT_LE(trips, 3u) << report << " " << count;
        }
    }
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

SD_INSTANTIATE_ENGINES(RoundTripsTest);

} // namespace
