#pragma once

#include "studiodesk/data/money.h"

#include <QDateTime>
#include <QFlags>

#include <optional>

// The rules an order's status code drives: which dates entering a code stamps, how long
// an order has sat in its stage, which reports and rights a code falls under, and the
// payment icon. Pure functions over plain values; reading and writing the order is the
// caller's business.
namespace sd::stages {

// The first code of each stage. Design also has 33 (stamps as 30) and 36, 37, 38 (stamp
// nothing). Any other code stamps nothing and counts 0 days.
inline constexpr int kShooting = 20;
inline constexpr int kDesign = 30;
inline constexpr int kAlbum = 40;
inline constexpr int kCourier = 50;
inline constexpr int kFinished = 60;

enum class Stage { None, Shooting, Design, Album, Courier, Finished };

// Every code the client acts on, in stage order.
inline constexpr int kActedOnCodes[] = {20, 30, 33, 36, 37, 38, 40, 50, 60};

// Stage::None for every code not listed above (10, 25, 70, ...).
Stage stageOf(int status);

// The order's stage dates. nullopt is SQL NULL; an invalid QDateTime inside is treated as
// NULL too, since that is what a NULL timestamp column reads back as.
struct StageDates {
    std::optional<QDateTime> paishe;   // shooting
    std::optional<QDateTime> zhizuo;   // design, first entry
    std::optional<QDateTime> zhizuo2;  // design, latest entry
    std::optional<QDateTime> xiangce;  // album, first entry
    std::optional<QDateTime> xiangce2; // album, latest entry
    std::optional<QDateTime> kuaidi;   // courier
    std::optional<QDateTime> finish;   // finished

    bool operator==(const StageDates &) const = default;
};

enum class DateField : unsigned {
    None = 0,
    Paishe = 1u << 0,
    Zhizuo = 1u << 1,
    Zhizuo2 = 1u << 2,
    Xiangce = 1u << 3,
    Xiangce2 = 1u << 4,
    Kuaidi = 1u << 5,
    Finish = 1u << 6,
};
Q_DECLARE_FLAGS(DateFields, DateField)

struct StageEntry {
    // False when the status did not change: nothing was stamped and nothing is asked.
    bool entered = false;
    // Entering shooting with no shooting date: the caller asks the user and stores the
    // answer in dates.paishe; a cancelled question leaves it NULL.
    bool askShootingDate = false;
    // The fields this entry wrote, for an UPDATE of just those columns.
    DateFields stamped;
};

// Applies what moving an order from oldStatus to newStatus stamps. `now` is the server
// clock as read once at start-up, so every stamp of a run carries the same value.
// Moving into a folder of the order's own code is no entry and stamps nothing.
StageEntry enterStatus(int oldStatus, int newStatus, StageDates &dates, const QDateTime &now);

// Whole days the order has been in its stage: the wall-clock span from the stage's base
// date to serverNow (wallclock.h), truncated toward zero (a base 1.5 days ahead of now
// gives -1). 0 when the code has no base date (shooting, finished, codes not acted on) or
// the base is NULL. Design counts from zhizuo2, album and courier from xiangce2.
int daysInStage(int status, const StageDates &dates, const QDateTime &serverNow);

// Editing, paying or moving a final order needs the "modify final" right.
constexpr bool isFinal(int status)
{
    return status >= kFinished;
}
// A finished order's property sheet measures its durations up to finish_date instead of now.
constexpr bool measuresToFinishDate(int status, bool finishDateSet)
{
    return isFinal(status) && finishDateSet;
}
bool measuresToFinishDate(int status, const StageDates &dates);
// From the album stage on, the design cycle is closed at xiangce_date2.
constexpr bool designCycleEndsAtAlbum(int status)
{
    return status >= kAlbum;
}
constexpr bool countsInTurnover(int status)
{
    return status > kShooting;
}
constexpr bool countsInCameramanWages(int status)
{
    return status >= kDesign;
}
constexpr bool countsInDesignerWages(int status)
{
    return status >= kAlbum;
}

// Payment icon codes.
inline constexpr int kIconNone = 0;
inline constexpr int kIconPaid = 1;
inline constexpr int kIconUnpaid = 21;

// jiage + houqi is what the order costs, income_jiage what has come in; a NULL amount
// (nullopt) counts as 0. No income is unpaid (21); income covering a non-zero total is
// paid (1); anything else, including any income against a zero total, shows nothing (0).
int paymentIcon(std::optional<Money> jiage, std::optional<Money> houqi, std::optional<Money> incomeJiage);

enum class PaymentCommand { Unpaid, Deposit, PaidInFull };

inline constexpr Money kDepositAmount = Money::fromYuan(100);

struct PaymentResult {
    Money incomeJiage;
    int icon = kIconNone;

    bool operator==(const PaymentResult &) const = default;
};

// What each payment command writes: unpaid -> 0 and icon 21, deposit -> 100.00 and icon 0,
// paid in full -> jiage + houqi and icon 1. The icon is the command's own, not
// paymentIcon's: a deposit on a 100.00 order still shows 0. NULL amounts count as 0.
PaymentResult applyPayment(PaymentCommand command, std::optional<Money> jiage, std::optional<Money> houqi);

} // namespace sd::stages

Q_DECLARE_OPERATORS_FOR_FLAGS(sd::stages::DateFields)
