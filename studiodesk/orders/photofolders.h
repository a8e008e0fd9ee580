#pragma once

#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/record.h"
#include "studiodesk/orders/photopath.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The order's photo folder on disk: opening it in the file manager (creating it with its
// standard sub-folders on request) and deleting it with everything it holds. Nothing
// outside the photo root is ever created, renamed or deleted.
namespace sd::orders {

struct PhotoFolder {
    QString root;     // the photo root, closed by its separator
    QString path;     // root + baby_name + "_" + dwid
    QString nameOnly; // root + baby_name, the folder of the older naming; empty for an empty name
};

// The photo folder of `order` (columns baby_name and dwid). nullopt when the photo root
// is unset or the child's name is not a single plain folder name. Closes the configured
// root with its separator, as photoRoot() does.
std::optional<PhotoFolder> photoFolderOf(const data::Record &order, AppConfig &config);

// The sub-folders of a new photo folder, relative to it, in the order they are made.
const QStringList &photoSubFolders();

// Removes the entry `name` of the open folder `folder` (a directory descriptor) that is not
// a directory of its own: a file or a symbolic link (never what the link points at). True
// when it is gone. It is reached through the descriptor so that a folder swapped for a link
// meanwhile cannot lead it outside the photo root.
using EntryRemover = std::function<bool(int folder, const char *name)>;
EntryRemover diskEntryRemover();

// Deletes the folder `path` and everything in it, depth first, entries in name order.
// The first entry that cannot be removed ends the walk with false; what was removed
// before it stays removed. Symbolic links are removed as links and never followed, also
// when `path` itself is one. False when `path` is no directory or cannot be listed.
// Below `path` no path is resolved again: the walk goes through directory descriptors,
// so a folder replaced by a link while the walk runs never leads it out of the tree.
bool deleteFolderTree(const QString &path, const EntryRemover &remove = diskEntryRemover());

// The order a command acts on: the focused order list's first selected row, its order
// fetched again. nullptr when there is no such row or the order no longer exists. Asked
// only after the checks that come before it.
using SelectedOrder = std::function<const data::Record *()>;

enum class PhotoFolderOutcome {
    Stopped,    // a message was shown, the user said No, or there was nothing to act on
    Opened,     // the folder (or, after a failed rename, the name-only one) was shown
    Created,    // created with its sub-folders and shown: the row now reads "Yes"
    Deleted,    // the folder tree is gone: the row now reads empty
    NotDeleted, // the tree could not be deleted wholly; nothing is shown
};

// The open command (ListMenu2OpenDir), asking and telling through prompter() and
// showing the folder through desktop(). A folder named after the child alone is offered
// for renaming to the full name; a missing folder is offered for creation.
PhotoFolderOutcome openPhotoFolder(const SelectedOrder &selected, AppConfig &config);

// The delete command (ListMenu2DelDir): the right to delete first, then the photo root,
// then the order; asks before deleting.
PhotoFolderOutcome deletePhotoFolder(const SelectedOrder &selected, AppConfig &config, const AppState &state,
                                     const EntryRemover &remove = diskEntryRemover());

} // namespace sd::orders
