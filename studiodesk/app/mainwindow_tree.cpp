// The folder commands of the tree's pop-up menu, and renaming a folder in place.
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/command.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/folders/foldercommands.h"
#include "studiodesk/folders/widgets/folderpropertiesdialog.h"

#include <QStringList>

namespace sd {

void MainWindow::connectTreeCommands()
{
    connect(m_folderTree, &folders::FolderTreeWidget::captionEdited, this,
            guarded(this, &MainWindow::storeEditedCaption));
}

void MainWindow::prepareFolderMenu()
{
    m_folderMenuNode = m_folderTree->currentItem();
    const bool hasRecord = m_folderTree->recordOf(m_folderMenuNode) != nullptr;
    for (QAction *a : {m_addFolderAction, m_renameFolderAction, m_deleteFolderAction})
        a->setEnabled(hasRecord);
    m_folderPropertiesAction->setEnabled(true);
}

void MainWindow::addFolder()
{
    QTreeWidgetItem *target = m_folderMenuNode;
    const folders::FolderRecord *record = m_folderTree->recordOf(target);
    if (!record)
        return;
    if (const std::optional<folders::Notice> refused = folders::addRefusal(*record)) {
        folders::show(*refused);
        return;
    }
    QStringList captions;
    for (const QTreeWidgetItem *item : m_folderTree->itemsInTreeOrder())
        captions.append(item->text(0));
    const folders::FolderRecord added = folders::appendNewFolder(m_db, *record, folders::newFolderName(captions));

    QTreeWidgetItem *node = m_folderTree->addFolder(target, added, m_images);
    m_folderTree->sortWholeTree();
    for (QTreeWidgetItem *parent = target; parent; parent = parent->parent())
        parent->setExpanded(true);
    // Selecting fills the upper list with the new, empty folder.
    m_folderTree->setCurrentItem(node);
    m_folderTree->scrollToItem(node);
    m_folderTree->editCaption(node);
}

void MainWindow::renameFolder()
{
    if (m_folderMenuNode)
        m_folderTree->editCaption(m_folderMenuNode);
}

void MainWindow::deleteFolder()
{
    // The short-cut may arrive while a caption is open; deleting then would take the node
    // from under its editor.
    if (m_folderTree->isEditing())
        return;
    QTreeWidgetItem *target = m_folderMenuNode;
    const folders::FolderRecord *record = m_folderTree->recordOf(target);
    if (!record)
        return;
    const folders::DeleteResult result = folders::deleteFolder(m_db, *record, target->childCount() > 0, [] {
        return prompter().question(folders::deleteQuestion(), folders::deleteQuestionCaption());
    });
    if (result.notice)
        folders::show(*result.notice);
    if (!result.deleted)
        return;
    m_folderMenuNode = nullptr;
    delete target;
}

void MainWindow::editFolderProperties()
{
    QTreeWidgetItem *target = m_folderMenuNode;
    folders::FolderRecord *record = m_folderTree->recordOf(target);
    if (!record)
        return;
    if (const std::optional<folders::Notice> refused = folders::propertiesRefusal(*record)) {
        folders::show(*refused);
        return;
    }
    folders::FolderRecord typed = *record;
    {
        folders::FolderPropertiesDialog dialog(typed, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    const folders::StoreResult result = folders::storeFolderProperties(m_db, typed);
    switch (result.outcome) {
    case folders::StoreOutcome::Stored:
        *record = typed;
        target->setText(0, typed.folder_name);
        break;
    case folders::StoreOutcome::RowMissing:
        // The dialog shows what was typed the next time it opens; the caption stays.
        *record = typed;
        break;
    case folders::StoreOutcome::TooLong:
        break;
    }
    if (result.notice)
        folders::show(*result.notice);
}

void MainWindow::storeEditedCaption(QTreeWidgetItem *node, const QString &oldCaption)
{
    folders::FolderRecord *record = m_folderTree->recordOf(node);
    if (!record)
        return;
    const QString caption = node->text(0);
    const folders::StoreResult result = folders::storeFolderName(m_db, record->dwid, caption);
    if (result.outcome == folders::StoreOutcome::Stored) {
        record->folder_name = caption;
        return;
    }
    node->setText(0, oldCaption);
    if (result.notice)
        folders::show(*result.notice);
}

} // namespace sd
