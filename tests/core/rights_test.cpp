#include "studiodesk/core/rights.h"

#include "tests/support/scriptedprompter.h"

#include <gtest/gtest.h>

namespace {

using sd::AppState;
using sd::Guard;
using sd::kAllRights;
using sd::test::ScriptedPrompter;

AppState user(std::uint32_t rights, int staffDwid = 7)
{
    AppState s;
    s.staffDwid = staffDwid;
    s.rights = rights;
    return s;
}

struct Case {
    const char *label;
    Guard guard;
    AppState state;
    int status;
    bool allowed;
};

const Case kCases[] = {
    // The income report asks for the bit the access editor labels "删除目录".
    {"income report with 8192", Guard::IncomeReport, user(sd::RightDeleteFolder), 0, true},
    {"income report with its own label's bit", Guard::IncomeReport, user(sd::RightIncomeReport), 0, false},
    {"income report, super-user", Guard::IncomeReport, user(kAllRights), 0, true},
    // ... and deleting a photo folder the bit labelled "察看属性".
    {"delete photo folder with 8", Guard::deletePhotoFolder, user(sd::RightViewProperties), 0, true},
    {"delete photo folder with 8192", Guard::deletePhotoFolder, user(sd::RightDeleteFolder), 0, false},
    {"designer wages", Guard::DesignerWages, user(sd::RightDesignerWages), 0, true},
    {"designer wages with the cameraman bit", Guard::DesignerWages, user(sd::RightCameramanWages), 0, false},
    {"cameraman wages", Guard::CameramanWages, user(sd::RightCameramanWages), 0, true},
    {"cameraman wages with the designer bit", Guard::CameramanWages, user(sd::RightDesignerWages), 0, false},
    // Final-order guards only bite from status 60 on.
    {"edit an order in courier", Guard::EditFinalOrder, user(0), 50, true},
    {"edit a finished order", Guard::EditFinalOrder, user(0), 60, false},
    {"edit a finished order with 256", Guard::EditFinalOrder, user(sd::RightModifyFinal), 60, true},
    {"edit an order of status 70", Guard::EditFinalOrder, user(sd::RightViewCosts), 70, false},
    {"pay an order in album", Guard::PaymentFinalOrder, user(0), 40, true},
    {"pay a finished order", Guard::PaymentFinalOrder, user(0), 60, false},
    {"pay a finished order with 256", Guard::PaymentFinalOrder, user(sd::RightModifyFinal), 61, true},
    {"move an order of status 59", Guard::MoveFinalOrder, user(0), 59, true},
    {"move a finished order", Guard::MoveFinalOrder, user(~sd::RightModifyFinal), 60, false},
    {"move a finished order with 256", Guard::MoveFinalOrder, user(sd::RightModifyFinal), 60, true},
    // The costs page needs both bits.
    {"costs page with 1 only", Guard::EditorCostsPage, user(sd::RightIncomeReport), 0, false},
    {"costs page with 128 only", Guard::EditorCostsPage, user(sd::RightViewCosts), 0, false},
    {"costs page with 1 and 128", Guard::EditorCostsPage, user(sd::RightIncomeReport | sd::RightViewCosts), 0, true},
    {"property sheet pages with 1", Guard::PropertySheetPages, user(sd::RightIncomeReport), 0, true},
    {"property sheet pages with 128", Guard::PropertySheetPages, user(sd::RightViewCosts), 0, false},
    // The staff table asks who, not what.
    {"staff table, staff 3 without bits", Guard::StaffTable, user(0, 3), 0, true},
    {"staff table, staff 1 with every bit", Guard::StaffTable, user(kAllRights, 1), 0, false},
    {"staff table, nobody logged in", Guard::StaffTable, user(kAllRights, 0), 0, false},
};

TEST(Rights, EveryGuardTestsItsOwnBit)
{
    for (const Case &c : kCases)
        EXPECT_EQ(sd::allows(c.guard, c.state, c.status), c.allowed) << c.label;
}

TEST(Rights, RefusalShowsTheRightsMessageOnce)
{
    ScriptedPrompter prompter;
    EXPECT_FALSE(sd::checkRight(Guard::IncomeReport, user(sd::RightIncomeReport)));
    EXPECT_FALSE(sd::checkRight(Guard::EditFinalOrder, user(0), 60));
    const ScriptedPrompter::Message expected{QStringLiteral("没有足够的权限,如果问题依然存在,请与管理员联系"),
                                             QStringLiteral("警告"), sd::MessageIcon::Information};
    EXPECT_EQ(prompter.messages, (QList<ScriptedPrompter::Message>{expected, expected}));

    prompter.messages.clear();
    EXPECT_TRUE(sd::checkRight(Guard::EditFinalOrder, user(0), 30));
    EXPECT_TRUE(sd::checkRight(Guard::StaffTable, user(0, 3)));
    EXPECT_TRUE(sd::checkRight(Guard::DesignerWages, user(sd::RightDesignerWages)));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST(Rights, TheShortFormsAskTheLoggedInUser)
{
    ScriptedPrompter prompter;
    const AppState saved = sd::appState();
    sd::appState().staffDwid = 9;
    sd::appState().rights = sd::RightViewProperties;

    EXPECT_TRUE(sd::allows(Guard::deletePhotoFolder));
    EXPECT_FALSE(sd::allows(Guard::MoveFinalOrder, 60));
    EXPECT_TRUE(sd::checkRight(Guard::deletePhotoFolder));
    EXPECT_FALSE(sd::checkRight(Guard::CameramanWages));
    EXPECT_EQ(prompter.messages.size(), 1);

    sd::appState() = saved;
}

} // namespace
