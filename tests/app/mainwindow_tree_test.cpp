#include "tests/app/mainwindowfixture.h"

#include "studiodesk/data/editrow.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/folders/foldercommands.h"
#include "studiodesk/folders/widgets/folderpropertiesdialog.h"
#include "tests/support/findchild.h"
#include "tests/support/testorders.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace sd;

namespace {

const QString kError = QStringLiteral("错误");

class TreeCommandsTest : public test::MainWindowFixture {
protected:
    // A user folder stored below `parent` before the window opens.
    int storeFolder(int parent, const QString &name)
    {
        data::EditRow row = data::EditRow::append(data::folderTable());
        row.set(u"parent_dwid", parent);
        row.set(u"folder_name", name);
        row.set(u"type", folders::kUserFolderType);
        row.set(u"status", 30);
        row.set(u"imageindex", folders::kNewFolderImage);
        row.set(u"selectedindex", folders::kNewFolderSelectedImage);
        return db().post(row).integer(u"dwid");
    }
    data::Record row(int dwid) { return *folders::openFolderRow(db(), dwid); }
    void dropRow(int dwid) { db().execute(QStringLiteral("DELETE FROM t_folder WHERE dwid = ?"), {dwid}); }

    // Selects the node and runs a command of the tree menu as the user would: the menu's
    // opening step first, then its item.
    void run(QTreeWidgetItem *node, const char *command)
    {
        tree().setCurrentItem(node);
        openFolderMenu();
        trigger(command);
    }

    // The line edit of the caption being edited in place; closed ones linger hidden until
    // their deferred deletion.
    QLineEdit *captionEditor()
    {
        for (QLineEdit *editor : tree().viewport()->findChildren<QLineEdit *>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    }
    void typeCaption(const QString &text)
    {
        QLineEdit *editor = captionEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits a Return from the event loop, and the tree reports the commit
        // from there in turn: two rounds.
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_FALSE(tree().isEditing());
    }

    // Acts on the properties dialog once the command has opened it.
    void onDialog(const std::function<void(folders::FolderPropertiesDialog &)> &act)
    {
        QTimer::singleShot(0, &tree(), [act] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *dialog = qobject_cast<folders::FolderPropertiesDialog *>(modal);
            if (!dialog) {
                ADD_FAILURE() << "the properties dialog is not open";
                if (modal)
                    modal->close();
                return;
            }
            act(*dialog);
        });
    }
    void answerDialog(const QString &name, const QString &remark)
    {
        onDialog([name, remark](folders::FolderPropertiesDialog &d) {
            test::child<QLineEdit>(d, "edFolderName")->setText(name);
            test::child<QPlainTextEdit>(d, "moRemark")->setPlainText(remark);
            test::child<QPushButton>(d, "btOk")->click();
        });
    }
};

TEST_P(TreeCommandsTest, MenuEntriesFollowWhetherTheNodeCarriesARecord)
{
    openWindow();
    tree().setCurrentItem(nullptr);
    openFolderMenu();
    for (const char *name : {"TreeMenuAddNode", "TreeMenuEditNode", "TreeMenuDelNode"})
        EXPECT_FALSE(action(name).isEnabled()) << name;
    EXPECT_TRUE(action("TreeMenuPropert").isEnabled());
    trigger("TreeMenuPropert"); // no target: nothing
    EXPECT_TRUE(m_prompter.messages.isEmpty());

    showFolder(31);
    openFolderMenu();
    for (const char *name : {"TreeMenuAddNode", "TreeMenuEditNode", "TreeMenuDelNode", "TreeMenuPropert"})
        EXPECT_TRUE(action(name).isEnabled()) << name;
}

TEST_P(TreeCommandsTest, NoSubFolderUnderTheFixedTopFolders)
{
    openWindow();
    const int nodes = int(tree().itemsInTreeOrder().size());
    for (int fixed : {folders::kOrdersFolderDwid, folders::kOverdueFolderDwid}) {
        m_prompter.messages.clear();
        run(folderNode(fixed), "TreeMenuAddNode");
        EXPECT_EQ(m_prompter.messages, (QList<test::ScriptedPrompter::Message>{
                                           {QStringLiteral("不能在根目录上建立文件夹"), kError, MessageIcon::Error}}))
            << fixed;
    }
    EXPECT_EQ(tree().itemsInTreeOrder().size(), nodes);
    EXPECT_EQ(data::foldersByParent(db(), folders::kOrdersFolderDwid).size(), 6);
    EXPECT_TRUE(data::foldersByParent(db(), folders::kOverdueFolderDwid).isEmpty());
}

TEST_P(TreeCommandsTest, AddingUnderASystemFolderSelectsTheNewFolderAndOpensItsCaption)
{
    storeFolder(41, QStringLiteral("新建文件夹1"));
    storeFolder(41, QStringLiteral("新建文件夹3"));
    test::insertOrder(db(), {{QStringLiteral("folder_dwid"), 33}});
    openWindow();
    QTreeWidgetItem *design = folderNode(33); // "后期设计", type 10, status 30
    design->setExpanded(false);
    showFolder(33);
    ASSERT_EQ(folderList().model()->rowCount(), 1);
    run(design, "TreeMenuAddNode");
    EXPECT_TRUE(m_prompter.messages.isEmpty());

    QTreeWidgetItem *node = tree().currentItem();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->parent(), design);
    EXPECT_EQ(node->text(0), QStringLiteral("新建文件夹2"));
    const folders::FolderRecord *record = tree().recordOf(node);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(*record, folders::fromRow(row(record->dwid)));
    EXPECT_EQ(record->status, 30);
    EXPECT_EQ(record->type, folders::kUserFolderType);
    EXPECT_EQ(row(record->dwid).integer(u"parent_dwid"), 33);
    // Sorted among its siblings, shown, and the upper list holds the new folder's orders: none.
    EXPECT_EQ(design->indexOfChild(node), 4); // 初次设计 等待选片 客户确认 设计完成 新建文件夹2 修改设计
    EXPECT_TRUE(design->isExpanded());
    EXPECT_EQ(folderList().model()->rowCount(), 0);
    EXPECT_TRUE(tree().isEditing());

    // The caption typed in place is stored.
    typeCaption(QStringLiteral("精修"));
    EXPECT_EQ(node->text(0), QStringLiteral("精修"));
    EXPECT_EQ(row(record->dwid).text(u"folder_name"), QStringLiteral("精修"));
    EXPECT_EQ(record->folder_name, QStringLiteral("精修"));
}

TEST_P(TreeCommandsTest, CtrlDWhileACaptionIsOpenDeletesNothing)
{
    const int dwid = storeFolder(41, QStringLiteral("临时"));
    openWindow();
    QTreeWidgetItem *node = folderNode(dwid);
    tree().setFocus();
    run(node, "TreeMenuEditNode");
    ASSERT_TRUE(tree().isEditing());

    QTest::keyClick(captionEditor(), Qt::Key_D, Qt::ControlModifier);
    trigger("TreeMenuDelNode");
    EXPECT_TRUE(m_prompter.questions.isEmpty());
    EXPECT_EQ(folderNode(dwid), node);
    EXPECT_EQ(row(dwid).integer(u"symbol"), 0);

    // Once the caption is closed the same key asks.
    QTest::keyClick(captionEditor(), Qt::Key_Escape);
    ASSERT_FALSE(tree().isEditing());
    tree().setFocus();
    m_prompter.answers = {false};
    QTest::keyClick(&tree(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(m_prompter.questions.size(), 1);
    EXPECT_EQ(row(dwid).integer(u"symbol"), 0);
}

TEST_P(TreeCommandsTest, DeleteRefusesWhatIsNotAnEmptyUserFolderAndAsksFirst)
{
    const int withOrder = storeFolder(41, QStringLiteral("有订单"));
    test::insertOrder(db(), {{QStringLiteral("folder_dwid"), withOrder}});
    const int parent = storeFolder(41, QStringLiteral("有子目录"));
    storeFolder(parent, QStringLiteral("子目录"));
    const int empty = storeFolder(41, QStringLiteral("空目录"));
    openWindow();

    const test::ScriptedPrompter::Message notEmpty{QStringLiteral("不能删除非空的文件夹"), kError, MessageIcon::Error};
    const test::ScriptedPrompter::Message system{QStringLiteral("您不能删除系统文件夹"), kError, MessageIcon::Error};
    struct Case {
        int dwid;
        test::ScriptedPrompter::Message refusal;
    } cases[] = {{33, notEmpty},
                 {31, system},
                 {folders::kOrdersFolderDwid, notEmpty},
                 {folders::kOverdueFolderDwid, system},
                 {withOrder, notEmpty},
                 {parent, notEmpty}};
    for (const Case &c : cases) {
        m_prompter.messages.clear();
        run(folderNode(c.dwid), "TreeMenuDelNode");
        EXPECT_EQ(m_prompter.messages, QList<test::ScriptedPrompter::Message>{c.refusal}) << c.dwid;
        EXPECT_NE(folderNode(c.dwid), nullptr) << c.dwid;
    }
    EXPECT_TRUE(m_prompter.questions.isEmpty());

    m_prompter.answers = {false, true};
    run(folderNode(empty), "TreeMenuDelNode");
    EXPECT_NE(folderNode(empty), nullptr);
    EXPECT_EQ(row(empty).integer(u"symbol"), 0);
    run(folderNode(empty), "TreeMenuDelNode");
    ASSERT_EQ(m_prompter.questions.size(), 2);
    EXPECT_EQ(m_prompter.questions.back(),
              (test::ScriptedPrompter::Asked{QStringLiteral("通常情况下，不建议删除文件夹，确认要删除吗？"),
                                             QStringLiteral("确认"), QString(), false}));
    EXPECT_EQ(folderNode(empty), nullptr);
    EXPECT_EQ(row(empty).integer(u"symbol"), folders::kDeletedFolderSymbol);
    EXPECT_EQ(m_prompter.messages.size(), 1);

    // The deleted node is no target any more.
    trigger("TreeMenuDelNode");
    trigger("TreeMenuAddNode");
    EXPECT_EQ(m_prompter.messages.size(), 1);
}

TEST_P(TreeCommandsTest, PropertiesStoreOrReportAVanishedRow)
{
    const int dwid = storeFolder(41, QStringLiteral("旧名"));
    openWindow();
    QTreeWidgetItem *node = folderNode(dwid);

    run(folderNode(31), "TreeMenuPropert");
    EXPECT_EQ(m_prompter.messages,
              (QList<test::ScriptedPrompter::Message>{
                  {QStringLiteral("该目录没有属性"), QStringLiteral("注意"), MessageIcon::Information}}));
    m_prompter.messages.clear();

    answerDialog(QStringLiteral("新名"), QStringLiteral("一\n二"));
    run(node, "TreeMenuPropert");
    EXPECT_EQ(node->text(0), QStringLiteral("新名"));
    EXPECT_EQ(row(dwid).text(u"folder_name"), QStringLiteral("新名"));
    EXPECT_EQ(row(dwid).text(u"remark"), QStringLiteral("一\r\n二"));

    // Cancel changes nothing.
    onDialog([](folders::FolderPropertiesDialog &d) {
        test::child<QLineEdit>(d, "edFolderName")->setText(QStringLiteral("取消的"));
        test::child<QPushButton>(d, "btCancel")->click();
    });
    run(node, "TreeMenuPropert");
    EXPECT_EQ(node->text(0), QStringLiteral("新名"));
    EXPECT_EQ(tree().recordOf(node)->folder_name, QStringLiteral("新名"));

    // Another workstation deleted the row: the caption stays, the dialog keeps what was typed.
    dropRow(dwid);
    answerDialog(QStringLiteral("没存上"), QStringLiteral("备注"));
    run(node, "TreeMenuPropert");
    EXPECT_EQ(m_prompter.messages, (QList<test::ScriptedPrompter::Message>{
                                       {QStringLiteral("不能修改该属性"), kError, MessageIcon::Information}}));
    EXPECT_EQ(node->text(0), QStringLiteral("新名"));
    QString shown;
    onDialog([&shown](folders::FolderPropertiesDialog &d) {
        shown = test::child<QLineEdit>(d, "edFolderName")->text();
        test::child<QPushButton>(d, "btCancel")->click();
    });
    run(node, "TreeMenuPropert");
    EXPECT_EQ(shown, QStringLiteral("没存上"));
}

TEST_P(TreeCommandsTest, TooLongANameIsRefusedAndNothingChanges)
{
    const int dwid = storeFolder(41, QStringLiteral("原名"));
    openWindow();
    QTreeWidgetItem *node = folderNode(dwid);
    const QString tooLong(51, QChar(0x540D)); // 102 GBK bytes

    answerDialog(tooLong, {});
    run(node, "TreeMenuPropert");
    run(node, "TreeMenuEditNode");
    typeCaption(tooLong);
    ASSERT_EQ(m_prompter.messages.size(), 2);
    for (const test::ScriptedPrompter::Message &m : m_prompter.messages)
        EXPECT_TRUE(m.text.contains(QStringLiteral("名称"))) << m.text.toStdString();
    EXPECT_EQ(node->text(0), QStringLiteral("原名"));
    EXPECT_EQ(tree().recordOf(node)->folder_name, QStringLiteral("原名"));
    EXPECT_EQ(row(dwid).text(u"folder_name"), QStringLiteral("原名"));
}

TEST_P(TreeCommandsTest, OnlyUserFoldersAreRenamedInPlace)
{
    const int dwid = storeFolder(41, QStringLiteral("甲"));
    openWindow();
    for (int fixed : {folders::kOrdersFolderDwid, folders::kOverdueFolderDwid, 31, 33}) {
        run(folderNode(fixed), "TreeMenuEditNode");
        EXPECT_FALSE(tree().isEditing()) << fixed;
    }

    QTreeWidgetItem *node = folderNode(dwid);
    run(node, "TreeMenuEditNode");
    typeCaption(QStringLiteral("乙"));
    EXPECT_EQ(row(dwid).text(u"folder_name"), QStringLiteral("乙"));

    // Escape, or confirming the same text, writes nothing; a vanished row puts the old caption back.
    dropRow(dwid);
    run(node, "TreeMenuEditNode");
    QTest::keyClick(captionEditor(), Qt::Key_Escape);
    run(node, "TreeMenuEditNode");
    typeCaption(QStringLiteral("乙"));
    EXPECT_TRUE(m_prompter.messages.isEmpty());
    run(node, "TreeMenuEditNode");
    typeCaption(QStringLiteral("丙"));
    EXPECT_EQ(m_prompter.messages, (QList<test::ScriptedPrompter::Message>{
                                       {QStringLiteral("不能修改该属性"), kError, MessageIcon::Information}}));
    EXPECT_EQ(node->text(0), QStringLiteral("乙"));

    // The fixture destroys the window on an open, changed caption: the edit is given up,
    // never reported to the half-destroyed window.
    run(node, "TreeMenuEditNode");
    captionEditor()->setText(QStringLiteral("丁"));
}

SD_INSTANTIATE_ENGINES(TreeCommandsTest);

} // namespace
