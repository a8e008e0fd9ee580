#pragma once

#include "report/widgets/buildprogressdialog.h"
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/data/procedures.h"
#include "tests/support/enginefixture.h"
#include "tests/support/findchild.h"
#include "tests/support/scriptedprompter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTreeWidgetItem>

#include <limits>
#include <memory>

namespace sd::test {

// A main window opened on the engine's template database, with a scripted user in front
// of it. The suites add their orders before calling openWindow(), and reach the window's
// controls by their object names.
class MainWindowFixture : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        appState() = AppState{1, kAllRights, db().serverNow()};
        appConfig() = AppConfig::defaults();
        appConfig().IS_TURBO = 1;
        // A report's progress window would come before the one a test waits for whenever the
        // machine is slow; it has a suite of its own.
        report::BuildProgressDialog::setDefaultShowAfterMs(std::numeric_limits<int>::max());
    }
    void TearDown() override
    {
        m_window.reset();
        EngineTest::TearDown();
    }

    void openWindow()
    {
        m_window = std::make_unique<MainWindow>(db());
        m_window->loadContents();
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
    }
    MainWindow &window() { return *m_window; }

    folders::FolderTreeWidget &tree() { return *child<folders::FolderTreeWidget>(*m_window, "MyTreeView"); }
    // The upper list, of the chosen folder's orders, and the lower one, of what searches found.
    orders::OrderListView &folderList() { return *child<orders::OrderListView>(*m_window, "MyListView1"); }
    orders::OrderListView &searchList() { return *child<orders::OrderListView>(*m_window, "MyListView2"); }
    QComboBox &quickFindBox() { return *child<QComboBox>(*m_window, "cbClpz"); }
    // Panel `place` of the status bar: 0 the record count, 1 the sums, 3 what a move left.
    QLabel &statusPanel(int place) { return *child<QLabel>(*m_window, QStringLiteral("StatusPanel%1").arg(place)); }
    // A menu item or tool button, by the form's name: "ListMenu2Edit", "MainMenuChaZhao", ...
    QAction &action(const char *objectName) { return *child<QAction>(*m_window, objectName); }
    // Runs the command as the user would: through its item, so only while it is enabled.
    void trigger(const char *objectName) { action(objectName).trigger(); }

    // The opening steps of the pop-ups, which switch their items on and off, as if the
    // user had opened them: the tree's on its current node, the lists' on the focused list.
    void openFolderMenu() { Q_EMIT child<QMenu>(*m_window, "TreeMenu")->aboutToShow(); }
    void openOrderMenu() { Q_EMIT child<QMenu>(*m_window, "ListMenu2")->aboutToShow(); }

    // The tree node of folder `dwid`.
    QTreeWidgetItem *folderNode(int dwid)
    {
        for (QTreeWidgetItem *item : tree().itemsInTreeOrder()) {
            const folders::FolderRecord *record = tree().recordOf(item);
            if (record && record->dwid == dwid)
                return item;
        }
        return nullptr;
    }
    // Selects folder `dwid` in the tree, which fills the upper list.
    void showFolder(int dwid) { tree().setCurrentItem(folderNode(dwid)); }

    // A click on the header of `column`, with the mouse.
    static void clickHeader(orders::OrderListView &list, int column)
    {
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {},
                          QPoint(list.header()->sectionViewportPosition(column) + 5, 5));
    }
    // Whether `list` holds `count` rows named 孩子000 to 孩子<count - 1> sorted by name, in
    // whichever direction the shared click count gives.
    static ::testing::AssertionResult sortedByChildNumber(orders::OrderListView &list, int count)
    {
        const QStringList ends = {list.model()->index(0, orders::ColBabyName).data().toString(),
                                  list.model()->index(count - 1, orders::ColBabyName).data().toString()};
        const QString first = QStringLiteral("孩子000");
        const QString last = QStringLiteral("孩子%1").arg(count - 1, 3, 10, QLatin1Char('0'));
        if (ends == (QStringList{first, last}) || ends == (QStringList{last, first}))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << ends.join(u' ').toStdString();
    }

    // Gives `list` the focus and selects the rows at `positions` (all rows when empty).
    void focusAndSelect(orders::OrderListView &list, const QList<int> &positions = {})
    {
        list.setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        list.clearSelection();
        if (positions.isEmpty()) {
            list.selectAll();
            return;
        }
        for (int p : positions)
            list.selectionModel()->select(list.model()->index(p, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // The stored order.
    data::Record stored(int dwid) { return *data::sp_order_select_id(db(), dwid); }

    ScriptedPrompter m_prompter;

private:
    std::unique_ptr<MainWindow> m_window;
};

} // namespace sd::test
