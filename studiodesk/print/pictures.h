#pragma once

#include <QImage>
#include <QString>

namespace sd::print {

// The studio's pictures that its templates carry, drawn at run time: "banner" (671 x 111
// pixels: the studio's name and web address) and "logo" (332 x 60). A null image for any
// other name.
QImage builtInPicture(const QString &name);

} // namespace sd::print
