#pragma once

#include <QTimeEdit>

namespace sd::orders {

// The time of day beside a shooting's date. A shooting booked by its day alone is stored
// as that day at 00:00, so 00:00 is no time and reads 未定时间; time() gives it as 00:00,
// ready to be put on the day.
class ShootingTimeEdit final : public QTimeEdit {
public:
    explicit ShootingTimeEdit(QWidget *parent);

    // The first step up from 未定时间 lands on the studio's morning, not on 01:00.
    void stepBy(int steps) override;
};

} // namespace sd::orders
