#pragma once

#include <QColor>

// What the small icons (artwork_icons.cpp) and the larger pictures (artwork_pictures.cpp)
// share, for those two files alone: the palette and the outline a flat shape gets from it.
namespace sd::artwork::detail {

// One warm palette for every picture.
namespace colour {
inline constexpr QRgb coral = 0xffee6c5c;
inline constexpr QRgb coralLight = 0xfff9b4a6;
inline constexpr QRgb teal = 0xff2a9d8f;
inline constexpr QRgb tealLight = 0xff90d4c9;
inline constexpr QRgb tealPale = 0xffdcf2ee;
inline constexpr QRgb amber = 0xfff4a93b;
inline constexpr QRgb amberLight = 0xffffd98f;
inline constexpr QRgb cream = 0xfffff8ec;
inline constexpr QRgb slate = 0xff5f6f78;
inline constexpr QRgb slateLight = 0xffc9d3d8;
inline constexpr QRgb ink = 0xff3d3a44;
inline constexpr QRgb skin = 0xfffbd2a6;
inline constexpr QRgb white = 0xffffffff;
} // namespace colour

// The subtle outline of a flat shape: its own colour, darkened; pale paper gets slate
// so that it still stands out on a white list.
inline QColor outlineOf(QRgb fill)
{
    if (fill == colour::cream || fill == colour::white)
        return QColor(colour::slate);
    return QColor(fill).darker(165);
}

} // namespace sd::artwork::detail
