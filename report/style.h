#pragma once

namespace sd::report {

enum class Align { Left, Center, Right };
enum class Fill { None, White, Grey };

// How a text box looks; shared by templates and built pages. Lengths in 1/96 inch.
struct TextStyle {
    double fontSize = 9; // points
    bool bold = false;
    bool italic = false;
    Align align = Align::Left;
    bool frame = false; // a black line of 1 unit on all four sides
    Fill fill = Fill::None;
    double marginX = 2; // between frame and text
    double marginY = 2;
    bool operator==(const TextStyle &) const = default;
};

} // namespace sd::report
