#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The rights editor's rules without its window: which bits it knows, under which captions,
// and how the ticks become a mask again.
namespace sd::staff {

// One check box of the editor.
struct RightsBox {
    std::uint32_t bit;
    QString caption;
    QString group; // the label of the group the box stands in
};

inline constexpr int kRightsBoxCount = 7;
using RightsTicks = std::array<bool, kRightsBoxCount>;

// The boxes in bit order (1, 2, 4, 8, 128, 256, 8192), which is also their tab order.
const std::array<RightsBox, kRightsBoxCount> &rightsBoxes();

// The two group labels, top to bottom.
QString managementGroupCaption();
QString otherRightsGroupCaption();

// A box is ticked when its bit is set in `mask`; every other bit is ignored.
RightsTicks ticksFromMask(std::uint32_t mask);
// The mask confirmed from `ticks`: only the editor's seven bits, so any other bit the old
// mask carried is gone (-1 confirmed unchanged gives 8591).
std::uint32_t maskFromTicks(const RightsTicks &ticks);

} // namespace sd::staff
