#include "studiodesk/core/rights.h"

#include "studiodesk/core/prompter.h"
#include "studiodesk/data/stages.h"

namespace sd {

namespace {

bool has(const AppState &state, std::uint32_t bits)
{
    return (state.rights & bits) == bits;
}

} // namespace

bool allows(Guard guard, const AppState &state, int orderStatus)
{
    switch (guard) {
    case Guard::IncomeReport:
        return has(state, RightDeleteFolder);
    case Guard::DesignerWages:
        return has(state, RightDesignerWages);
    case Guard::CameramanWages:
        return has(state, RightCameramanWages);
    case Guard::deletePhotoFolder:
        return has(state, RightViewProperties);
    case Guard::EditFinalOrder:
    case Guard::PaymentFinalOrder:
    case Guard::MoveFinalOrder:
        return !stages::isFinal(orderStatus) || has(state, RightModifyFinal);
    case Guard::EditorCostsPage:
        return has(state, RightIncomeReport | RightViewCosts);
    case Guard::PropertySheetPages:
        return has(state, RightIncomeReport);
    case Guard::StaffTable:
        // Staff 1 holds every bit too, but the staff table is for staff 3 alone.
        return state.staffDwid == kAdministratorDwid;
    }
    return false;
}

bool checkRight(ReportedGuard guard, const AppState &state, int orderStatus)
{
    if (allows(guard.guard(), state, orderStatus))
        return true;
    prompter().message(QStringLiteral("没有足够的权限,如果问题依然存在,请与管理员联系"), QStringLiteral("警告"),
                       MessageIcon::Information);
    return false;
}

} // namespace sd
