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
    m_byParent.clear();
    for (const data::Record &row : data::liveFolders(m_db)) {
        // A folder without a parent hangs below nothing, as no parent's number equals NULL.
        const QVariant parent = row.value(u"parent_dwid");
        if (parent.isValid() && !parent.isNull())
            m_byParent[parent.toInt()].push_back(fromRow(row));
    }
    m_taken.clear();
    m_taken.insert(parentDwid);
    return loadLevel(parentDwid, 1);
}

std::vector<FolderNode> LoadFolderLevel::loadLevel(int parentDwid, int depth)
{
    if (depth > m_maxDepth)
        return {};

    // The whole level is shown, with its progress, before any child level, so the
    // progress bar runs once from low to 100 per level.
    std::vector<FolderRecord> records = m_byParent.value(parentDwid);
    const int count = int(records.size());
    if (m_progress) {
        for (int i = 0; i < count; ++i) {
            const FolderRecord &record = records[static_cast<std::size_t>(i)];
            m_progress(QStringLiteral("正在装载目录'") + record.folder_name + QStringLiteral("'"),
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
