#pragma once

#include <cstdint>

// The background of an order list's row: the day count in its stage decides, with the
// two warning thresholds of Config.ini; rows not yet late are banded by position.
namespace sd::orders {

enum class RowShade {
    White,   // not late, an even band of ten rows
    Band,    // not late, an odd band of ten rows: the system's scroll-bar colour
    Warning, // warning_date1 <= days < warning_date2
    Overdue, // days >= warning_date2
};

// RGB of the two warning shades, as 0xRRGGBB.
inline constexpr std::uint32_t kWarningRgb = 0xADDDE4; // 173, 221, 228
inline constexpr std::uint32_t kOverdueRgb = 0xFECAE6; // 254, 202, 230
inline constexpr std::uint32_t kWhiteRgb = 0xFFFFFF;
inline constexpr int kBandRows = 10;

// `position` is the row's present place in its list (0 at the top), so the bands follow
// the rows wherever a sort moves them.
constexpr RowShade rowShade(int stageDays, int position, int warningDate1, int warningDate2)
{
    if (stageDays >= warningDate2) {
        return RowShade::Overdue;
    }
    if (stageDays >= warningDate1) {
        return RowShade::Warning;
    }
    return (position / kBandRows) % 2 == 0 ? RowShade::White : RowShade::Band;
}

} // namespace sd::orders
