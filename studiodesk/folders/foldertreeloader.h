#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/folders/folderrecord.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

namespace sd::folders {

// One loaded folder with its whole sub-tree, in the order the database gave them.
struct FolderNode {
    FolderRecord record;
    std::vector<FolderNode> children;
};

// Loads the live folders below a folder number, recursively, from one statement that
// reads every live folder (over a network each statement waits for its answer).
// Deleted folders (symbol 10) are not returned, nor is anything below them, since only
// the children of returned folders are asked for.
class LoadFolderLevel final {
public:
    // Called after each row read: "正在装载目录'name'" and the row's share of its level.
    using Progress = std::function<void(const QString &info, int percent)>;

    // The table is meant to be a tree; a deeper chain than this is cut off rather than
    // risk the stack on a damaged table.
    static constexpr int kMaxDepth = 64;

    explicit LoadFolderLevel(data::Database &db, Progress progress = {}, int maxDepth = kMaxDepth);

    // Every live folder whose parent_dwid is `parentDwid`, each with its sub-tree. A folder
    // number is taken at most once per load (the parent's own number counts as taken), so
    // a parent_dwid cycle ends instead of repeating.
    std::vector<FolderNode> load(int parentDwid);

private:
    std::vector<FolderNode> loadLevel(int parentDwid, int depth);

    // The live folders by parent, each list in number order.
    QHash<int, std::vector<FolderRecord>> m_byParent;
    data::Database &m_db;
    Progress m_progress;
    int m_maxDepth;
    QSet<int> m_taken;
};

} // namespace sd::folders
