#pragma once

#include <QString>

namespace sd::setup {

// Writes a freedesktop .desktop file at `shortcutPath` that starts `target` in
// `workingFolder` (a program) or opens it (any other file), described by `description`.
// An existing file is replaced. False when the file cannot be written.
bool writeShortcut(const QString &target, const QString &shortcutPath, const QString &workingFolder,
                   const QString &description);

} // namespace sd::setup
