#include "studiodesk/folders/widgets/foldertreewidget.h"

#include "tests/folders/folderprint.h"
#include "tests/support/enginefixture.h"

#include <QApplication>
#include <QColor>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

namespace sd::folders {
namespace {

// An image list of plain colours, so that a picture can be told by its colour.
QList<QIcon> images()
{
    QList<QIcon> out;
    for (int i = 0; i < 10; ++i) {
        QPixmap p(16, 16);
        p.fill(QColor::fromHsv(i * 36, 255, 255));
        out.append(QIcon(p));
    }
    return out;
}

QColor centre(const QIcon &icon, QIcon::Mode mode)
{
    return icon.pixmap(QSize(16, 16), mode).toImage().pixelColor(8, 8);
}

FolderRecord folder(int dwid, const QString &name, int type = kUserFolderType)
{
    return {type, dwid, name, QString(), 30, 5, 8};
}

QStringList captions(const QTreeWidgetItem *parent)
{
    QStringList out;
    for (int i = 0; i < parent->childCount(); ++i)
        out.append(parent->child(i)->text(0));
    return out;
}

QStringList topCaptions(const QTreeWidget &tree)
{
    QStringList out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        out.append(tree.topLevelItem(i)->text(0));
    return out;
}

QStringList list(std::initializer_list<const char16_t *> texts)
{
    QStringList out;
    for (const char16_t *t : texts)
        out.append(QString::fromUtf16(t));
    return out;
}

TEST(FolderTreeWidget, NodesCarryTheirRecordAndPictures)
{
    FolderTreeWidget tree;
    const QList<QIcon> pics = images();
    FolderRecord r = folder(50, QStringLiteral("客户确认"));
    r.imageindex = 2;
    r.selectedindex = 7;
    FolderTreeItem *item = tree.addFolder(nullptr, r, pics);
    EXPECT_EQ(item->text(0), r.folder_name);
    ASSERT_NE(tree.recordOf(item), nullptr);
    EXPECT_EQ(*tree.recordOf(item), r);
    EXPECT_EQ(centre(item->icon(0), QIcon::Normal), centre(pics[2], QIcon::Normal));
    EXPECT_EQ(centre(item->icon(0), QIcon::Selected), centre(pics[7], QIcon::Normal));

    // The properties dialog changes the record in place.
    tree.recordOf(static_cast<QTreeWidgetItem *>(item))->remark = QStringLiteral("新备注");
    EXPECT_EQ(tree.recordOf(item)->remark, QStringLiteral("新备注"));

    QTreeWidgetItem plain(QStringList{QStringLiteral("plain")});
    EXPECT_EQ(tree.recordOf(tree.addCaption(item, QStringLiteral("no record"))), nullptr);
    EXPECT_EQ(tree.recordOf(&plain), nullptr);
    EXPECT_EQ(tree.recordOf(nullptr), nullptr);

    // Picture numbers outside the list give no picture rather than a wrong one.
    EXPECT_TRUE(folderIcon(pics, 99, -1).isNull());
}

TEST(FolderTreeWidget, SortingOrdersEveryLevelOnceAndLaterNodesStayPut)
{
    FolderTreeWidget tree;
    const QList<QIcon> pics = images();
    FolderTreeItem *top = tree.addFolder(nullptr, fixedOrdersFolder(), pics);
    std::vector<FolderNode> nodes;
    nodes.push_back({folder(31, QStringLiteral("beta")), {}});
    nodes.push_back({folder(32, QStringLiteral("_last")), {}});
    nodes.push_back({folder(33, QStringLiteral("Alpha")),
                     {{folder(34, QStringLiteral("修改设计")), {}}, {folder(35, QStringLiteral("初次设计")), {}}}});
    nodes.push_back({folder(36, QStringLiteral("alpha2")), {}});
    tree.addNodes(top, nodes, pics);
    EXPECT_EQ(captions(top), (QStringList{QStringLiteral("beta"), QStringLiteral("_last"), QStringLiteral("Alpha"),
                                          QStringLiteral("alpha2")}));
    EXPECT_EQ(tree.recordOf(top->child(2)->child(1))->dwid, 35);

    tree.sortWholeTree();
    EXPECT_EQ(captions(top), (QStringList{QStringLiteral("Alpha"), QStringLiteral("alpha2"), QStringLiteral("beta"),
                                          QStringLiteral("_last")}));
    EXPECT_EQ(captions(top->child(0)), list({u"初次设计", u"修改设计"}));

    // Added or renamed after the sort: left where it is until the next sort.
    tree.addFolder(top, folder(37, QStringLiteral("AAA")), pics);
    top->child(2)->setText(0, QStringLiteral("zzz"));
    FolderTreeItem *overdue = tree.addFolder(nullptr, fixedOverdueFolder(), pics);
    QApplication::processEvents(); // a view that keeps itself sorted would re-sort here
    EXPECT_EQ(captions(top), (QStringList{QStringLiteral("Alpha"), QStringLiteral("alpha2"), QStringLiteral("zzz"),
                                          QStringLiteral("_last"), QStringLiteral("AAA")}));
    EXPECT_EQ(topCaptions(tree), list({u"订单管理", u"超期警告"}));

    // The next sort goes by the captions as they stand now.
    tree.sortWholeTree();
    EXPECT_EQ(captions(top), (QStringList{QStringLiteral("AAA"), QStringLiteral("Alpha"), QStringLiteral("alpha2"),
                                          QStringLiteral("zzz"), QStringLiteral("_last")}));
    EXPECT_EQ(topCaptions(tree), list({u"超期警告", u"订单管理"}));
    EXPECT_EQ(tree.topLevelItem(0), overdue);
    EXPECT_EQ(tree.itemsInTreeOrder().size(), 9);
    EXPECT_EQ(tree.itemsInTreeOrder().at(2), top->child(0));
}

TEST(FolderTreeWidget, RightClickSelectsTheNodeBeforeAskingForTheMenu)
{
    FolderTreeWidget tree;
    tree.resize(185, 300);
    tree.show();
    const QList<QIcon> pics = images();
    FolderTreeItem *first = tree.addFolder(nullptr, folder(31, QStringLiteral("one")), pics);
    FolderTreeItem *second = tree.addFolder(nullptr, folder(32, QStringLiteral("two")), pics);
    tree.setCurrentItem(first);

    QSignalSpy changes(&tree, &QTreeWidget::currentItemChanged);
    QList<QTreeWidgetItem *> selectedAtSignal;
    QObject::connect(&tree, &FolderTreeWidget::treeMenuRequested, &tree,
                     [&](QPoint) { selectedAtSignal = tree.selectedItems(); });
    QSignalSpy menus(&tree, &FolderTreeWidget::treeMenuRequested);

    const QPoint onSecond = tree.visualItemRect(second).center();
    const QPoint global(500, 400);
    QContextMenuEvent click(QContextMenuEvent::Mouse, onSecond, global);
    QApplication::sendEvent(tree.viewport(), &click);
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus.at(0).at(0).toPoint(), global);
    EXPECT_EQ(selectedAtSignal, QList<QTreeWidgetItem *>{second});
    EXPECT_EQ(tree.currentItem(), second);
    EXPECT_EQ(changes.size(), 1);

    // Below the last node: the selection stays, the menu still opens.
    const QPoint empty(10, tree.viewport()->height() - 5);
    ASSERT_EQ(tree.itemAt(empty), nullptr);
    QContextMenuEvent emptyClick(QContextMenuEvent::Mouse, empty, global);
    QApplication::sendEvent(tree.viewport(), &emptyClick);
    EXPECT_EQ(menus.size(), 2);
    EXPECT_EQ(tree.currentItem(), second);
}

// The tree as the main window opens it, from a real database.
class FolderTreeOpeningTest : public sd::test::EngineTest {};

TEST_P(FolderTreeOpeningTest, TemplateTreeSortsByGbkCaptionsAndOverdueMovesUpLater)
{
    FolderTreeWidget tree;
    const QList<QIcon> pics = images();
    FolderTreeItem *orders = tree.addFolder(nullptr, fixedOrdersFolder(), pics);
    tree.addNodes(orders, LoadFolderLevel(db()).load(kOrdersFolderDwid), pics);
    tree.sortWholeTree();
    tree.addFolder(nullptr, fixedOverdueFolder(), pics);

    EXPECT_EQ(topCaptions(tree), list({u"订单管理", u"超期警告"}));
    EXPECT_EQ(captions(orders), list({u"后期设计", u"快递取件", u"拍摄阶段", u"相册制作", u"新接订单", u"已经完成"}));
    EXPECT_EQ(captions(orders->child(0)), list({u"初次设计", u"等待选片", u"客户确认", u"设计完成", u"修改设计"}));
    EXPECT_EQ(tree.recordOf(orders->child(0)->child(4))->dwid, 35);

    tree.sortWholeTree();
    EXPECT_EQ(topCaptions(tree), list({u"超期警告", u"订单管理"}));
}

SD_INSTANTIATE_ENGINES(FolderTreeOpeningTest);

} // namespace
} // namespace sd::folders
