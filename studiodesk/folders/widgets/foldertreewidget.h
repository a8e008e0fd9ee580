#pragma once

#include "common/gbk.h"
#include "studiodesk/folders/folderrecord.h"
#include "studiodesk/folders/foldertreeloader.h"

#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace sd::folders {

// The picture of a node: `normal` from the image list while not selected, `selected`
// while selected (as the icon's Selected mode). A number outside the list gives no
// picture for that state.
QIcon folderIcon(const QList<QIcon> &images, int normal, int selected);

// A node of the folder tree. It may carry the record of its folder; captions sort by
// compareFolderCaptions, with the key kept up to date whenever the caption changes. Only the
// nodes of user folders (the types that have properties) can be renamed in place: the
// fixed top folders and the system folders keep the names the studio's work flow knows.
class FolderTreeItem final : public QTreeWidgetItem {
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 1;

    explicit FolderTreeItem(const QString &caption);
    explicit FolderTreeItem(const FolderRecord &record);

    const FolderRecord *record() const { return m_record ? &*m_record : nullptr; }
    FolderRecord *record() { return m_record ? &*m_record : nullptr; }
    void setRecord(std::optional<FolderRecord> record);

    const gbk::SortKey &sortKey() const { return m_key; }

    void setData(int column, int role, const QVariant &value) override;
    bool operator<(const QTreeWidgetItem &other) const override;

private:
    void updateEditable();

    std::optional<FolderRecord> m_record;
    gbk::SortKey m_key;
};

// `MyTreeView` of the main window. It never keeps itself sorted: a node added later
// stays where it was added until the next sortWholeTree().
class FolderTreeWidget final : public QTreeWidget {
    Q_OBJECT

public:
    explicit FolderTreeWidget(QWidget *parent = nullptr);

    // A node for `record` as the last child of `parent` (nullptr: the last top-level node),
    // captioned with folder_name.
    FolderTreeItem *addFolder(QTreeWidgetItem *parent, const FolderRecord &record, const QList<QIcon> &images);
    // A node that carries no record.
    FolderTreeItem *addCaption(QTreeWidgetItem *parent, const QString &caption);
    // The loaded folders with their sub-trees, in the given order, below `parent`.
    void addNodes(QTreeWidgetItem *parent, const std::vector<FolderNode> &nodes, const QList<QIcon> &images);

    // The record a node carries; nullptr for none (or no node).
    const FolderRecord *recordOf(const QTreeWidgetItem *item) const;
    FolderRecord *recordOf(QTreeWidgetItem *item);

    // Sorts every level ascending by compareFolderCaptions, once.
    void sortWholeTree();

    // Every node, collapsed ones included, parents before their children, in tree order.
    QList<QTreeWidgetItem *> itemsInTreeOrder() const;

    // Opens the caption of `node` for editing in place; false when the node may not be
    // renamed (or there is none).
    bool editCaption(QTreeWidgetItem *node);
    // A caption is open for editing in place.
    bool isEditing() const;

    QSize sizeHint() const override;

    // Drops of `mimeType` are offered to the nodes; while dragging, a node takes them only
    // when `accepts` says so (it is also asked for no node, with nullptr). Other data is
    // never taken, and the tree never rearranges its own nodes by dragging.
    using DropFilter = std::function<bool(QTreeWidgetItem *node)>;
    void setDropFilter(const QString &mimeType, DropFilter accepts);

Q_SIGNALS:
    // The tree's pop-up menu is wanted at `globalPos`. A right click has already made the
    // node under the mouse (if any) the selected one.
    void treeMenuRequested(QPoint globalPos);
    // Data of the filter's type was dropped onto `node` (nullptr: below every node);
    // `source` is the widget the drag came from, if it belongs to this program.
    void dropped(QWidget *source, QTreeWidgetItem *node);
    // An in-place edit of `node`'s caption was confirmed with a text other than
    // `oldCaption`; the node already shows the new text. Sent from the event loop after
    // the editor has closed.
    void captionEdited(QTreeWidgetItem *node, const QString &oldCaption);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void attach(QTreeWidgetItem *parent, FolderTreeItem *item);

    QString m_dropType;
    DropFilter m_accepts;
    // The node whose caption is open in the editor, and its caption before the edit.
    QPersistentModelIndex m_editIndex;
    QString m_editCaption;
};

} // namespace sd::folders
