#pragma once

#include <QPixmap>

// The installer's pictures, drawn in code.
namespace sd::setup::art {

QPixmap sidePicture(int width, int height);   // along the left of the first and last page
QPixmap bannerPicture(int width, int height); // across the top of the other pages
QPixmap clientIcon();
QPixmap serverIcon();

} // namespace sd::setup::art
