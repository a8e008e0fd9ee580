// The round trips of start-up and of a folder selection, on data of two sizes: a count
// that grows with the folders or the orders fails (the tree once took one statement per
// folder).
#include "studiodesk/folders/folderrecord.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/support/testorders.h"

#include <functional>

using namespace sd;
using sd::test::newOrder;

namespace {

class LoadTripsTest : public test::MainWindowFixture {
protected:
    std::uint64_t tripsOf(const std::function<void()> &act)
    {
        const std::uint64_t before = db().roundTrips();
        act();
        return db().roundTrips() - before;
    }
    void storeFolders(int count)
    {
        for (int i = 0; i < count; ++i) {
            data::EditRow row = data::EditRow::append(data::folderTable());
            row.set(u"parent_dwid", i % 2 == 0 ? folders::kOrdersFolderDwid : 33);
            row.set(u"folder_name", QStringLiteral("分店%1").arg(i));
            row.set(u"type", folders::kUserFolderType);
            row.set(u"status", 30);
            row.set(u"imageindex", folders::kNewFolderImage);
            row.set(u"selectedindex", folders::kNewFolderSelectedImage);
            db().post(row);
        }
    }
};

TEST_P(LoadTripsTest, SelectingAFolderSendsAtMostThreeStatements)
{
    int stored = 0;
    for (const int count : {3, 300}) {
        for (; stored < count; ++stored)
            newOrder(db(), {{QStringLiteral("status"), 10}});
        openWindow();
        for (const int folder : {data::kNewOrderFolder, 33, data::kNewOrderFolder}) {
            const std::uint64_t trips = tripsOf([&] { showFolder(folder); });
            EXPECT_LE(trips, 3u) << count << " orders, folder " << folder;
        }
        EXPECT_EQ(statusPanel(0).text(), QStringLiteral("总共记录数%1条").arg(count));
    }
}

TEST_P(LoadTripsTest, StartUpSendsAtMostTenStatements)
{
    int stored = 0;
    for (const int count : {2, 40}) {
        storeFolders(count - stored);
        stored = count;
        const std::uint64_t trips = tripsOf([&] { openWindow(); });
        EXPECT_LE(trips, 10u) << count << " folders";
        EXPECT_NE(folderNode(33), nullptr);
    }
}

SD_INSTANTIATE_ENGINES(LoadTripsTest);

} // namespace
