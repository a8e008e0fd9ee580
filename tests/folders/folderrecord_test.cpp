#include "studiodesk/folders/folderrecord.h"

#include "tests/folders/folderprint.h"

#include <gtest/gtest.h>

namespace sd::folders {
namespace {

TEST(FolderRecord, FixedTopFoldersAreBuiltByTheClient)
{
    const FolderRecord orders = fixedOrdersFolder();
    EXPECT_EQ(orders, (FolderRecord{6, 3, QStringLiteral("订单管理"), QString(), 8, 4, 4}));
    const FolderRecord overdue = fixedOverdueFolder();
    EXPECT_EQ(overdue, (FolderRecord{6, 4, QStringLiteral("超期警告"), QString(), 8, 4, 4}));
    // The call list's caption says how far it looks.
    EXPECT_EQ(fixedCallListFolder(14), (FolderRecord{6, 5, QStringLiteral("生日提醒 (14天)"), QString(), 8, 4, 4}));
    EXPECT_EQ(fixedCallListFolder(0).folder_name, QStringLiteral("生日提醒 (0天)"));
}

TEST(FolderRecord, TypeDecidesWhatCommandsMayDo)
{
    const struct {
        int type;
        bool lists, drop, properties, remove, subFolder;
    } cases[] = {
        {0, false, false, false, false, true}, {6, true, false, false, false, false},
        {10, true, true, false, false, true},  {29, false, false, false, false, true},
        {30, true, true, true, true, true},    {31, false, false, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(listsOrders(c.type), c.lists);
        EXPECT_EQ(acceptsOrderDrop(c.type), c.drop);
        EXPECT_EQ(hasProperties(c.type), c.properties);
        EXPECT_EQ(canBeDeleted(c.type), c.remove);
        EXPECT_EQ(allowsSubFolder(c.type), c.subFolder);
    }
}

} // namespace
} // namespace sd::folders
