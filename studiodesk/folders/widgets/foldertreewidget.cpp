#include "studiodesk/folders/widgets/foldertreewidget.h"

#include "studiodesk/folders/foldercompare.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPixmap>

#include <utility>

namespace sd::folders {

namespace {

constexpr QSize kPictureSize(16, 16);
// The tree's width beside the order lists, and the indent of a level.
constexpr int kWidth = 185;
constexpr int kIndent = 19;

QPixmap picture(const QList<QIcon> &images, int index)
{
    if (index < 0 || index >= images.size())
        return {};
    return images.at(index).pixmap(kPictureSize);
}

void appendSubTree(QList<QTreeWidgetItem *> &out, QTreeWidgetItem *item)
{
    out.append(item);
    for (int i = 0; i < item->childCount(); ++i)
        appendSubTree(out, item->child(i));
}

} // namespace

QIcon folderIcon(const QList<QIcon> &images, int normal, int selected)
{
    QIcon icon;
    const QPixmap normalPicture = picture(images, normal);
    const QPixmap selectedPicture = picture(images, selected);
    if (!normalPicture.isNull())
        icon.addPixmap(normalPicture, QIcon::Normal);
    if (!selectedPicture.isNull())
        icon.addPixmap(selectedPicture, QIcon::Selected);
    return icon;
}

FolderTreeItem::FolderTreeItem(const QString &caption) : QTreeWidgetItem(Type)
{
    setText(0, caption);
    updateEditable();
}

FolderTreeItem::FolderTreeItem(const FolderRecord &record) : FolderTreeItem(record.folder_name)
{
    setRecord(record);
}

void FolderTreeItem::setRecord(std::optional<FolderRecord> record)
{
    m_record = std::move(record);
    updateEditable();
}

void FolderTreeItem::updateEditable()
{
    const bool renamable = m_record && hasProperties(m_record->type);
    setFlags(renamable ? flags() | Qt::ItemIsEditable : flags() & ~Qt::ItemIsEditable);
}

void FolderTreeItem::setData(int column, int role, const QVariant &value)
{
    QTreeWidgetItem::setData(column, role, value);
    // Display and edit text share one value; an in-place edit arrives as EditRole.
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
        m_key = gbk::SortKey(text(0));
}

bool FolderTreeItem::operator<(const QTreeWidgetItem &other) const
{
    if (other.type() == Type)
        return compareFolderCaptions(m_key, static_cast<const FolderTreeItem &>(other).m_key) < 0;
    return compareFolderCaptions(text(0), other.text(0)) < 0;
}

FolderTreeWidget::FolderTreeWidget(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("MyTreeView"));
    setColumnCount(1);
    setHeaderHidden(true);
    setIndentation(kIndent);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click on the caption of the selected node edits it; F2 belongs to the tree menu.
    setEditTriggers(QAbstractItemView::SelectedClicked);
    setSortingEnabled(false);
    resize(kWidth, height());
}

QSize FolderTreeWidget::sizeHint() const
{
    return {kWidth, QTreeWidget::sizeHint().height()};
}

void FolderTreeWidget::attach(QTreeWidgetItem *parent, FolderTreeItem *item)
{
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
}

FolderTreeItem *FolderTreeWidget::addFolder(QTreeWidgetItem *parent, const FolderRecord &record,
                                            const QList<QIcon> &images)
{
    auto *item = new FolderTreeItem(record);
    item->setIcon(0, folderIcon(images, record.imageindex, record.selectedindex));
    attach(parent, item);
    return item;
}

FolderTreeItem *FolderTreeWidget::addCaption(QTreeWidgetItem *parent, const QString &caption)
{
    auto *item = new FolderTreeItem(caption);
    attach(parent, item);
    return item;
}

void FolderTreeWidget::addNodes(QTreeWidgetItem *parent, const std::vector<FolderNode> &nodes,
                                const QList<QIcon> &images)
{
    for (const FolderNode &node : nodes) {
        FolderTreeItem *item = addFolder(parent, node.record, images);
        addNodes(item, node.children, images);
    }
}

const FolderRecord *FolderTreeWidget::recordOf(const QTreeWidgetItem *item) const
{
    if (!item || item->type() != FolderTreeItem::Type)
        return nullptr;
    return static_cast<const FolderTreeItem *>(item)->record();
}

FolderRecord *FolderTreeWidget::recordOf(QTreeWidgetItem *item)
{
    if (!item || item->type() != FolderTreeItem::Type)
        return nullptr;
    return static_cast<FolderTreeItem *>(item)->record();
}

void FolderTreeWidget::sortWholeTree()
{
    // sortItems sorts every level once and, unlike setSortingEnabled, leaves later
    // additions and renames where they are.
    sortItems(0, Qt::AscendingOrder);
}

QList<QTreeWidgetItem *> FolderTreeWidget::itemsInTreeOrder() const
{
    QList<QTreeWidgetItem *> out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        appendSubTree(out, topLevelItem(i));
    return out;
}

bool FolderTreeWidget::editCaption(QTreeWidgetItem *node)
{
    // Asked first: the view warns on the console about a node that cannot be edited.
    if (!node || !(node->flags() & Qt::ItemIsEditable))
        return false;
    scrollToItem(node);
    editItem(node, 0);
    return isEditing();
}

bool FolderTreeWidget::isEditing() const
{
    return state() == QAbstractItemView::EditingState;
}

bool FolderTreeWidget::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const QString caption = index.data(Qt::EditRole).toString();
    if (!QTreeWidget::edit(index, trigger, event))
        return false;
    if (isEditing()) {
        m_editIndex = index;
        m_editCaption = caption;
    }
    return true;
}

void FolderTreeWidget::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Taken before the view closes the editor: a Tab goes on to edit the next node, which
    // records that node in their place.
    const QPersistentModelIndex index = std::exchange(m_editIndex, QPersistentModelIndex());
    const QString oldCaption = std::exchange(m_editCaption, QString());
    QTreeWidget::closeEditor(editor, hint);
    if (!index.isValid())
        return;
    // Sent from the event loop: a receiver that asks the user must not do so from inside the
    // editor's focus handling, and an editor closed while the window is being destroyed
    // reaches nobody, since the call dies with the tree.
    QMetaObject::invokeMethod(
        this,
        [this, index, oldCaption] {
            QTreeWidgetItem *node = index.isValid() ? itemFromIndex(index) : nullptr;
            if (node && node->text(0) != oldCaption)
                Q_EMIT captionEdited(node, oldCaption);
        },
        Qt::QueuedConnection);
}

void FolderTreeWidget::contextMenuEvent(QContextMenuEvent *event)
{
    QPoint globalPos = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        if (QTreeWidgetItem *item = itemAt(event->pos()))
            setCurrentItem(item);
    } else if (QTreeWidgetItem *item = currentItem()) {
        // From the keyboard the menu opens at the selected node, not wherever the mouse is.
        globalPos = viewport()->mapToGlobal(visualItemRect(item).center());
    }
    event->accept();
    Q_EMIT treeMenuRequested(globalPos);
}

void FolderTreeWidget::setDropFilter(const QString &mimeType, DropFilter accepts)
{
    m_dropType = mimeType;
    m_accepts = std::move(accepts);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
}

void FolderTreeWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // Taken here so that the moves arrive; each move then decides for its node.
    if (!m_dropType.isEmpty() && event->mimeData()->hasFormat(m_dropType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FolderTreeWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_dropType.isEmpty() || !event->mimeData()->hasFormat(m_dropType)) {
        event->ignore();
        return;
    }
    QTreeWidgetItem *node = itemAt(event->position().toPoint());
    if (m_accepts && m_accepts(node))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FolderTreeWidget::dropEvent(QDropEvent *event)
{
    if (m_dropType.isEmpty() || !event->mimeData()->hasFormat(m_dropType)) {
        event->ignore();
        return;
    }
    // What leaves the source is the receiver's decision, order by order, not the drag's: a
    // source that offers a copy is told of one. The order lists offer only a move and keep
    // their rows whatever the drop reports.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    Q_EMIT dropped(qobject_cast<QWidget *>(event->source()), itemAt(event->position().toPoint()));
}

} // namespace sd::folders
