#include "studiodesk/staff/rightsmask.h"

#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/rights.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sd::staff;

namespace {

// The assignment stored masks rely on: caption, bit and group of each box, in tab order.
TEST(RightsMask, BoxesCarryTheStoredAssignment)
{
    struct Expected {
        std::uint32_t bit;
        QString caption;
        QString group;
    };
    const QString management = QStringLiteral("管理模块");
    const QString other = QStringLiteral("其他权限");
    const std::vector<Expected> expected{
        {1, QStringLiteral("营业额报表"), management}, {2, QStringLiteral("设计师工资"), management},
        {4, QStringLiteral("摄影师工资"), management}, {8, QStringLiteral("察看属性"), other},
        {128, QStringLiteral("察看费用"), other},      {256, QStringLiteral("修改最终结果"), other},
        {8192, QStringLiteral("删除目录"), other},
    };
    ASSERT_EQ(rightsBoxes().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rightsBoxes()[i].bit, expected[i].bit) << i;
        EXPECT_EQ(rightsBoxes()[i].caption, expected[i].caption) << i;
        EXPECT_EQ(rightsBoxes()[i].group, expected[i].group) << i;
    }
}

TEST(RightsMask, TicksAndConfirmedMask)
{
    struct Case {
        std::uint32_t mask;
        RightsTicks ticks;
        std::uint32_t confirmed; // the mask given back unchanged
    };
    const RightsTicks none{};
    const RightsTicks all{true, true, true, true, true, true, true};
    for (const Case &c : {
             Case{0, none, 0},
             Case{0xFFFFFFFFu, all, 8591},
             Case{16, none, 0},
             Case{8591, all, 8591},
             Case{8 | 16 | 32 | 64 | 512 | 0x80000000u, {false, false, false, true, false, false, false}, 8},
             Case{1 | 8192, {true, false, false, false, false, false, true}, 8193},
             Case{2 | 4 | 128 | 256, {false, true, true, false, true, true, false}, 390},
         }) {
        EXPECT_EQ(ticksFromMask(c.mask), c.ticks) << "mask " << c.mask;
        EXPECT_EQ(maskFromTicks(ticksFromMask(c.mask)), c.confirmed) << "mask " << c.mask;
    }
}

// What the captions grant, through the guards the commands ask: three of them name
// something else than the command that tests their bit.
TEST(RightsMask, TickedBoxesGrantWhatTheGuardsTest)
{
    using sd::Guard;
    struct Case {
        int box;
        std::vector<Guard> grants;
        std::vector<Guard> withholds;
    };
    const std::vector<Case> cases{
        {0, {Guard::PropertySheetPages}, {Guard::IncomeReport, Guard::deletePhotoFolder, Guard::EditorCostsPage}},
        {6, {Guard::IncomeReport}, {Guard::PropertySheetPages, Guard::deletePhotoFolder}},
        {3, {Guard::deletePhotoFolder}, {Guard::IncomeReport, Guard::PropertySheetPages}},
        {1, {Guard::DesignerWages}, {Guard::CameramanWages}},
        {2, {Guard::CameramanWages}, {Guard::DesignerWages}},
        {4, {}, {Guard::EditorCostsPage, Guard::PropertySheetPages}},
    };
    for (const Case &c : cases) {
        RightsTicks ticks{};
        ticks[static_cast<std::size_t>(c.box)] = true;
        sd::AppState state;
        state.staffDwid = 7;
        state.rights = maskFromTicks(ticks);
        for (Guard g : c.grants)
            EXPECT_TRUE(sd::allows(g, state)) << "box " << c.box << " guard " << static_cast<int>(g);
        for (Guard g : c.withholds)
            EXPECT_FALSE(sd::allows(g, state)) << "box " << c.box << " guard " << static_cast<int>(g);
    }
    RightsTicks costs{};
    costs[0] = costs[4] = true;
    sd::AppState state;
    state.rights = maskFromTicks(costs);
    EXPECT_TRUE(sd::allows(Guard::EditorCostsPage, state));
    // No mask opens the staff table: that is staff number 3 alone.
    state.rights = maskFromTicks(RightsTicks{true, true, true, true, true, true, true});
    EXPECT_FALSE(sd::allows(Guard::StaffTable, state));
}

} // namespace
