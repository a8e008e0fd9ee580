#pragma once

#include "report/widgets/buildprogressdialog.h"
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/data/procedures.h"
#include "tests/support/enginefixture.h"
#include "tests/support/scriptedprompter.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTreeWidgetItem>

#include <limits>
#include <memory>

namespace sd::test {

// A main window opened on the engine's template database, with a scripted user in front
// of it. The suites add their orders before calling openWindow().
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
        m_window->OpenWindow();
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
    }
    MainWindow &window() { return *m_window; }

    // The tree node of folder `dwid`.
    QTreeWidgetItem *folderNode(int dwid)
    {
        for (QTreeWidgetItem *item : m_window->MyTreeView->itemsInTreeOrder()) {
            const folders::FolderRecord *record = m_window->MyTreeView->recordOf(item);
            if (record && record->dwid == dwid)
                return item;
        }
        return nullptr;
    }
    // Selects folder `dwid` in the tree, which fills the upper list.
    void showFolder(int dwid) { m_window->MyTreeView->setCurrentItem(folderNode(dwid)); }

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
