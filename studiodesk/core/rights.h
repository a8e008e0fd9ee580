#pragma once

#include "studiodesk/core/appconfig.h"

#include <cstdint>

// The user's rights mask and the one place every guarded command asks.
namespace sd {

// Bits of t_staff.access. Stored masks rely on exactly this assignment.
inline constexpr std::uint32_t RightIncomeReport = 1;
inline constexpr std::uint32_t RightDesignerWages = 2;
inline constexpr std::uint32_t RightCameramanWages = 4;
inline constexpr std::uint32_t RightViewProperties = 8;
inline constexpr std::uint32_t RightViewCosts = 128;
inline constexpr std::uint32_t RightModifyFinal = 256;
inline constexpr std::uint32_t RightDeleteFolder = 8192;

// The super-users' mask: every bit set.
inline constexpr std::uint32_t kAllRights = 0xFFFFFFFFu;

// The staff number that alone may open the staff table, and that the login grants all
// rights to.
inline constexpr int kAdministratorDwid = 3;

// Every guarded place in the client. The names say what is guarded, not which bit: a few
// test a bit whose editor label reads differently (the income report asks for
// RightDeleteFolder, deleting a photo folder asks for RightViewProperties), and the
// staff table asks for the staff number, not a bit.
enum class Guard {
    IncomeReport,       // menu: income report — RightDeleteFolder
    DesignerWages,      // menu: designer wages and their details — RightDesignerWages
    CameramanWages,     // menu: cameraman wages and their details — RightCameramanWages
    deletePhotoFolder,  // order list: delete the order's photo folder — RightViewProperties
    EditFinalOrder,     // edit an order of status 60 or more — RightModifyFinal
    PaymentFinalOrder,  // payment commands on such an order; refused orders are skipped quietly
    MoveFinalOrder,     // drag and drop of such an order; reported in the status bar
    EditorCostsPage,    // order editor's post-production page — RightIncomeReport and RightViewCosts
    PropertySheetPages, // property sheet's first two pages and saving them — RightIncomeReport
    StaffTable,         // menu: staff table — staff number 3 only
};

// Whether `state` passes `guard`. `orderStatus` is the order's status for the three
// final-order guards (which let every order below status 60 through) and is ignored by
// the others.
bool allows(Guard guard, const AppState &state, int orderStatus = 0);
inline bool allows(Guard guard, int orderStatus = 0)
{
    return allows(guard, appState(), orderStatus);
}

// True for the guards whose refusal is the rights message; the others refuse quietly
// (a hidden page, a skipped order, a status-bar note) and are asked with allows() only.
constexpr bool reportsRefusal(Guard guard)
{
    switch (guard) {
    case Guard::PaymentFinalOrder:
    case Guard::MoveFinalOrder:
    case Guard::EditorCostsPage:
    case Guard::PropertySheetPages:
        return false;
    default:
        return true;
    }
}

// A guard whose refusal shows the rights message. Built only at compile time, so asking
// checkRight about a quiet guard does not compile.
class ReportedGuard final {
public:
    // NOLINTNEXTLINE(google-explicit-constructor): written as a plain Guard at the call site
    consteval ReportedGuard(Guard guard) : m_guard(guard)
    {
        if (!reportsRefusal(guard))
            throw "this guard refuses quietly: ask allows() instead";
    }
    constexpr Guard guard() const { return m_guard; }

private:
    Guard m_guard;
};

// allows(); on refusal shows "没有足够的权限,如果问题依然存在,请与管理员联系" ("警告",
// information icon) through prompter(). The command does nothing more when it is false.
bool checkRight(ReportedGuard guard, const AppState &state, int orderStatus = 0);
inline bool checkRight(ReportedGuard guard, int orderStatus = 0)
{
    return checkRight(guard, appState(), orderStatus);
}

} // namespace sd
