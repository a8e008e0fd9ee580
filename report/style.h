#pragma once

#include <cstdint>

namespace sd::report {

enum class Align : std::uint8_t { Left, Center, Right };
enum class Fill : std::uint8_t { None, White, Grey };

// How a text box looks; shared by templates and built pages. Lengths in 1/96 inch. Every
// text item of a built page holds one: the numbers first, the small members packed after
// them.
struct TextStyle {
    double fontSize = 9; // points
    double marginX = 2;  // between frame and text
    double marginY = 2;
    bool bold = false;
    bool italic = false;
    bool frame = false; // a black line of 1 unit on all four sides
    Align align = Align::Left;
    Fill fill = Fill::None;
    bool operator==(const TextStyle &) const = default;
};

} // namespace sd::report
