#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Files and folders that hold the studio's secrets (Config.ini, a database, a backup), as
// the programs make and rewrite them: never through a link another user planted at the
// name, and readable by their owner alone unless the folder is one the studio's group
// shares.
namespace sd {

// The system group of the studio's users, which the package makes.
inline constexpr char kStudioGroup[] = "studio";

// Why `path` is not written: a link (also one that leads nowhere) or something other than
// a regular file, in Chinese with the path. Empty when the name is free or a regular file.
QString writeRefusal(const QString &path);

// Whether `folder` is shared by the studio's group: it belongs to the group `studio` and
// has the set-group-ID bit (chgrp studio, chmod 2770), so that what is made in it belongs
// to the group too.
bool sharedWithStudio(const QString &folder);
// The rights of a file or folder made in `folder`: the owner's alone (0600, 0700), or also
// the group's (0660, 2770) in a folder the studio's group shares.
unsigned newFileMode(const QString &folder);
unsigned newFolderMode(const QString &folder);

// Makes `path` and its missing parents, each with newFolderMode of its parent; an existing
// folder keeps its rights. False, with `error`, when one cannot be made.
bool makeFolders(const QString &path, QString &error);

// Replaces what `path` holds with `bytes`: written into a new file of its own in the same
// folder (never one that was there), then renamed over the name, so a reader sees the old
// or the new contents and a link at the name is replaced, never followed. A link or
// anything but a regular file at `path` is refused. A new file gets `newMode`, or else
// newFileMode of its folder; an existing one keeps its rights and, where the writer may
// give it, its group. False, with `error`, when nothing was written.
bool replaceFile(const QString &path, const QByteArray &bytes, QString &error,
                 std::optional<unsigned> newMode = std::nullopt);

} // namespace sd
