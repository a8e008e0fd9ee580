#pragma once

#include <QString>
#include <QStringList>

namespace sd::setup {

// What a shortcut starts or opens.
struct ShortcutEntry {
    QString target;
    QStringList arguments; // after a program on its command line
    QString workingFolder;
    QString description;
    // A program that talks to its user on the terminal (dbseed asks for a password and
    // reports its steps) runs in one.
    bool terminal = false;
};

// Writes a freedesktop .desktop file at `shortcutPath` that starts `entry.target` in
// its working folder (a program) or opens it (any other file). An existing file is
// replaced. False when the file cannot be written.
bool writeShortcut(const ShortcutEntry &entry, const QString &shortcutPath);

} // namespace sd::setup
