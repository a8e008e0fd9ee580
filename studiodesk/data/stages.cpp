#include "studiodesk/data/stages.h"

#include "studiodesk/data/wallclock.h"

#include <QtGlobal>

namespace sd::stages {

namespace {

bool isSet(const std::optional<QDateTime> &date)
{
    return date.has_value() && date->isValid();
}

// Stamps `field` only when it is NULL; reports whether it did.
bool stampIfNull(std::optional<QDateTime> &field, const QDateTime &now)
{
    if (isSet(field)) {
        return false;
    }
    field = now;
    return true;
}

const std::optional<QDateTime> *stageDaysBase(int status, const StageDates &dates)
{
    switch (status) {
    case 30:
    case 33:
    case 36:
    case 37:
    case 38:
        return &dates.zhizuo2;
    case 40:
    case 50:
        return &dates.xiangce2;
    default:
        return nullptr;
    }
}

} // namespace

Stage stageOf(int status)
{
    switch (status) {
    case 20:
        return Stage::Shooting;
    case 30:
    case 33:
    case 36:
    case 37:
    case 38:
        return Stage::Design;
    case 40:
        return Stage::Album;
    case 50:
        return Stage::Courier;
    case 60:
        return Stage::Finished;
    default:
        return Stage::None;
    }
}

StageEntry enterStatus(int oldStatus, int newStatus, StageDates &dates, const QDateTime &now)
{
    Q_ASSERT(now.isValid());
    StageEntry entry;
    if (oldStatus == newStatus) {
        return entry;
    }
    entry.entered = true;

    const auto stampIfNullInto = [&](std::optional<QDateTime> &field, DateField flag) {
        if (stampIfNull(field, now)) {
            entry.stamped |= flag;
        }
    };
    const auto stamp = [&](std::optional<QDateTime> &field, DateField flag) {
        field = now;
        entry.stamped |= flag;
    };

    switch (newStatus) {
    case 20:
        entry.askShootingDate = !isSet(dates.paishe);
        break;
    case 30:
    case 33:
        stampIfNullInto(dates.zhizuo, DateField::Zhizuo);
        stamp(dates.zhizuo2, DateField::Zhizuo2);
        break;
    case 40:
        stampIfNullInto(dates.xiangce, DateField::Xiangce);
        stamp(dates.xiangce2, DateField::Xiangce2);
        break;
    case 50:
        stampIfNullInto(dates.kuaidi, DateField::Kuaidi);
        break;
    case 60:
        stampIfNullInto(dates.paishe, DateField::Paishe);
        stampIfNullInto(dates.zhizuo, DateField::Zhizuo);
        stampIfNullInto(dates.xiangce, DateField::Xiangce);
        stampIfNullInto(dates.finish, DateField::Finish);
        break;
    default:
        // 36, 37, 38 and codes not acted on stamp nothing.
        break;
    }
    return entry;
}

int daysInStage(int status, const StageDates &dates, const QDateTime &serverNow)
{
    const std::optional<QDateTime> *base = stageDaysBase(status, dates);
    if (base == nullptr || !isSet(*base) || !serverNow.isValid()) {
        return 0;
    }
    // By the readings: a day of the stage is a calendar day, also the one a clock change
    // makes 23 or 25 hours long.
    return data::wholeDaysBetween(**base, serverNow);
}

bool measuresToFinishDate(int status, const StageDates &dates)
{
    return measuresToFinishDate(status, isSet(dates.finish));
}

int paymentIcon(std::optional<Money> jiage, std::optional<Money> houqi, std::optional<Money> incomeJiage)
{
    const Money income = incomeJiage.value_or(Money());
    if (income == Money()) {
        return kIconUnpaid;
    }
    const Money total = jiage.value_or(Money()) + houqi.value_or(Money());
    if (income >= total && total != Money()) {
        return kIconPaid;
    }
    return kIconNone;
}

PaymentResult applyPayment(PaymentCommand command, std::optional<Money> jiage, std::optional<Money> houqi)
{
    switch (command) {
    case PaymentCommand::Unpaid:
        return {Money(), kIconUnpaid};
    case PaymentCommand::Deposit:
        return {kDepositAmount, kIconNone};
    case PaymentCommand::PaidInFull:
        return {jiage.value_or(Money()) + houqi.value_or(Money()), kIconPaid};
    }
    Q_UNREACHABLE();
}

} // namespace sd::stages
