#include "studiodesk/folders/foldertreeloader.h"

#include "studiodesk/data/statements.h"

#include <utility>

namespace sd::folders {

LoadFolderLevel::LoadFolderLevel(data::Database &db, Progress progress, int maxDepth)
    : m_db(db), m_progress(std::move(progress)), m_maxDepth(maxDepth)
{
}

std::vector<FolderNode> LoadFolderLevel::load(int parentDwid)
{
    m_taken.clear();
    m_taken.insert(parentDwid);
    return loadLevel(parentDwid, 1);
}

std::vector<FolderNode> LoadFolderLevel::loadLevel(int parentDwid, int depth)
{
    if (depth > m_maxDepth)
        return {};

    // The whole level is read, with its progress, before any child level is asked for,
    // so the progress bar runs once from low to 100 per level.
    const data::RecordList rows = data::foldersByParent(m_db, parentDwid);
    const int count = int(rows.size());
    std::vector<FolderRecord> records;
    records.reserve(static_cast<std::size_t>(rows.size()));
    for (int i = 0; i < count; ++i) {
        records.push_back(fromRow(rows.at(i)));
        if (m_progress) {
            m_progress(QStringLiteral("正在装载目录'") + records.back().folder_name + QStringLiteral("'"),
                       (i + 1) * 100 / count);
        }
    }

    std::vector<FolderNode> nodes;
    nodes.reserve(records.size());
    for (FolderRecord &record : records) {
        if (m_taken.contains(record.dwid))
            continue;
        m_taken.insert(record.dwid);
        FolderNode node{std::move(record), {}};
        node.children = loadLevel(node.record.dwid, depth + 1);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

} // namespace sd::folders
