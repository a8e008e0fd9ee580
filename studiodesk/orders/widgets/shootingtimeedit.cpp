#include "studiodesk/orders/widgets/shootingtimeedit.h"

namespace sd::orders {

namespace {

// When the studio's day of shootings starts.
const QTime kFirstShootingTime(9, 0);

} // namespace

ShootingTimeEdit::ShootingTimeEdit(QWidget *parent) : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
    setMinimumTime(QTime(0, 0));
    setSpecialValueText(QStringLiteral("未定时间"));
    setTime(QTime(0, 0));
}

void ShootingTimeEdit::stepBy(int steps)
{
    if (time() == minimumTime() && steps > 0) {
        setTime(kFirstShootingTime);
        return;
    }
    QTimeEdit::stepBy(steps);
}

} // namespace sd::orders
