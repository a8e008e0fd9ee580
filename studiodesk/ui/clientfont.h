#pragma once

#include <QFont>

namespace sd::ui {

// The one font of every window: a CJK sans serif the font package installs (Noto Sans
// CJK SC), at the 12 pixels the windows are laid out for, with the system's fallbacks.
QFont clientFont();
// Makes clientFont() the application's font; call once the application object exists.
void useClientFont();

} // namespace sd::ui
