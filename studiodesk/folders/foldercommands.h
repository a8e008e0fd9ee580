#pragma once

#include "studiodesk/core/prompter.h"
#include "studiodesk/data/database.h"
#include "studiodesk/folders/folderrecord.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The rules of the tree's folder commands (add, delete, properties, renaming in place),
// without any window: what they refuse, what they show and what they write to t_folder.
namespace sd::folders {

// t_folder.symbol of a deleted folder; live folders hold 0.
inline constexpr int kDeletedFolderSymbol = 10;

// A message a command shows the user, through prompter().
struct Notice {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::Information;

    friend bool operator==(const Notice &, const Notice &) = default;
};

void show(const Notice &notice);

// The name of a new folder: "新建文件夹N" with the smallest N from 1 that no caption
// equals exactly. `captionsInTreeOrder` are the captions of every node, collapsed ones
// included, in tree order; the first of them is passed over, as the tree's own search
// always started after its first node.
QString newFolderName(const QStringList &captionsInTreeOrder);

// Why a command on `target` stops before it touches the database; nullopt lets it go on.
std::optional<Notice> addRefusal(const FolderRecord &target);
// `hasChildNodes`: the node has sub-folders in the tree, empty ones included.
std::optional<Notice> deleteRefusal(const FolderRecord &target, bool hasChildNodes);
std::optional<Notice> propertiesRefusal(const FolderRecord &target);
// A name or remark longer than its t_folder column (in GBK bytes); nullopt when both fit.
// Nothing is ever cut: a text that does not fit is refused whole.
std::optional<Notice> widthRefusal(const QString &folderName, const QString &remark = {});

// "不能删除非空的文件夹": the tree or the database still holds something below the folder.
Notice notEmptyNotice();
// "不能修改该属性": the folder's row is gone (another workstation deleted it).
Notice rowMissingNotice();
// The question asked before a folder is deleted, and its caption.
QString deleteQuestion();
QString deleteQuestionCaption();

// The folder's row, to edit it; nullopt when no row has that number.
std::optional<data::Record> openFolderRow(data::Database &db, int dwid);

// Stores a new user folder below `target` under `name`, with the target's status and the
// new-folder pictures, and reads it back as stored (its dwid assigned by the database).
FolderRecord appendNewFolder(data::Database &db, const FolderRecord &target, const QString &name);

// Deleting a folder: the refusals, the folder's row, sp_folder_can_delete and the
// question, then the row is marked deleted (symbol 10); it stays in t_folder.
struct DeleteResult {
    bool deleted = false;
    std::optional<Notice> notice; // what to show; none for a vanished row or a No
};
DeleteResult deleteFolder(data::Database &db, const FolderRecord &target, bool hasChildNodes,
                          const std::function<bool()> &confirm);

// Writing a folder's name (and remark) to its row.
enum class StoreOutcome {
    Stored,     // the row holds the new texts
    RowMissing, // the row is gone; nothing written
    TooLong,    // a text exceeds its column; nothing written
};
struct StoreResult {
    StoreOutcome outcome = StoreOutcome::Stored;
    std::optional<Notice> notice; // set unless stored
};
// The properties dialog's texts: folder_name and remark of `record.dwid`.
StoreResult storeFolderProperties(data::Database &db, const FolderRecord &record);
// A caption edited in place: folder_name alone, so a remark changed meanwhile elsewhere stays.
StoreResult storeFolderName(data::Database &db, int dwid, const QString &folderName);

} // namespace sd::folders
