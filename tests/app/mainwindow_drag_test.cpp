// Orders dragged with the mouse from an order list onto a folder, through Qt's own drag
// and drop on a private X display: after every drop the list shows what the database
// holds, whichever orders the drop moved.
#include "tests/app/mainwindowfixture.h"
#include "tests/app/pointerdrag.h"
#include "tests/support/testorders.h"
#include "tests/support/xdisplay.h"

#include "studiodesk/ui/clientfont.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <cstdio>
#include <exception>
#include <optional>
#include <vector>

using namespace sd;

namespace {

constexpr int kTargetFolder = 33;
constexpr int kOtherFolder = 39;

class DragMoveTest : public test::MainWindowFixture {
protected:
    int order(int status) { return test::newOrder(db(), {{QStringLiteral("status"), status}}); }
    static QList<int> dwidsOf(const orders::OrderListView &list)
    {
        QList<int> dwids;
        for (int p = 0; p < list.model()->rowCount(); ++p)
            dwids.append(list.orderModel().dwidAt(p));
        return dwids;
    }
    // The orders of `dwids` that the database still files in the new-order folder.
    QList<int> stillInSource(const QList<int> &dwids)
    {
        QList<int> kept;
        for (int dwid : dwids) {
            if (stored(dwid).integer(u"folder_dwid") == data::kNewOrderFolder)
                kept.append(dwid);
        }
        return kept;
    }

    // Presses on the row at `pressed` of `list`, drags it (with the rest of the selection)
    // onto folder `folder` and lets go there.
    void dragOnto(orders::OrderListView &list, int pressed, int folder)
    {
        folders::FolderTreeWidget &folderTree = tree();
        QTreeWidgetItem *node = folderNode(folder);
        ASSERT_NE(node, nullptr);
        folderTree.scrollToItem(node);
        const QPoint from = list.visualRect(list.model()->index(pressed, 0)).center();
        test::PointerDrag drag(list.viewport(), from, folderTree.viewport(), folderTree.visualItemRect(node).center());
        ASSERT_TRUE(drag.run());
        EXPECT_TRUE(drag.dropped());
    }
};

TEST_P(DragMoveTest, AfterADropTheListShowsWhatTheDatabaseHolds)
{
    struct Case {
        const char *what;
        std::vector<int> statuses; // of the orders, top to bottom
        QList<int> selected;       // positions
        int pressed;               // the position the drag starts from
        bool confirmed;
        bool mayModifyFinal;
        QList<int> moved; // positions
        std::optional<int> refused;
    };
    const Case cases[] = {
        {"answered No", {10, 10, 10}, {0, 2}, 2, false, true, {}, std::nullopt},
        {"a finished order stays, a movable one goes", {10, 60, 10}, {0, 1}, 1, true, false, {0}, 1},
        {"every selected order moved", {10, 10, 10}, {0, 2}, 0, true, true, {0, 2}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<int> dwids;
        for (int status : c.statuses)
            dwids.append(order(status));
        QList<int> selected;
        for (int p : c.selected)
            selected.append(dwids.at(p));
        appState().rights = c.mayModifyFinal ? kAllRights : kAllRights & ~RightModifyFinal;
        openWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window(), static_cast<int>(test::kWindowWait.count())))
            << "the main window was not shown";
        showFolder(data::kNewOrderFolder);
        orders::OrderListView &list = folderList();
        ASSERT_EQ(dwidsOf(list), dwids);
        focusAndSelect(list, c.selected);
        m_prompter.questions.clear();
        m_prompter.answers = {c.confirmed};

        ASSERT_NO_FATAL_FAILURE(dragOnto(list, c.pressed, kTargetFolder));

        ASSERT_EQ(m_prompter.questions.size(), 1);
        EXPECT_EQ(m_prompter.questions.front().text, QStringLiteral("确认需要该操作吗?"));
        for (int p = 0; p < dwids.size(); ++p) {
            EXPECT_EQ(stored(dwids.at(p)).integer(u"folder_dwid"),
                      c.moved.contains(p) ? kTargetFolder : data::kNewOrderFolder)
                << "order at " << p;
        }
        EXPECT_EQ(dwidsOf(list), stillInSource(dwids));
        EXPECT_EQ(list.selectedDwids(), stillInSource(selected));
        const QString refused =
            c.refused ? QStringLiteral("不能处理系统编号为的%1记录").arg(dwids.at(*c.refused)) : QString();
        EXPECT_EQ(statusPanel(3).text().toStdString(), refused.toStdString());
        // What the folder shows when it is selected again.
        showFolder(kOtherFolder);
        showFolder(data::kNewOrderFolder);
        EXPECT_EQ(dwidsOf(list), stillInSource(dwids));

        for (int dwid : dwids)
            ASSERT_TRUE(db().remove(data::ordersTable(), stored(dwid)));
    }
}

SD_INSTANTIATE_ENGINES(DragMoveTest);

} // namespace

// The drags need the window system's own input, which the offscreen platform lacks.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::optional<sd::test::XDisplay> display;
    try {
        display.emplace();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    QApplication app(argc, argv);
    sd::ui::useClientFont();
    return RUN_ALL_TESTS();
}
