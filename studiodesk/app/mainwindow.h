#pragma once

#include "studiodesk/core/rights.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/stages.h"
#include "studiodesk/folders/widgets/foldertreewidget.h"
#include "studiodesk/orders/orderresultset.h"
#include "studiodesk/orders/orderrow.h"
#include "studiodesk/orders/ordersort.h"
#include "studiodesk/orders/widgets/orderlistview.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class QTreeWidgetItem;

namespace sd {

class TreeLoadingDialog;

// The client's one main window: the folder tree, the remark, the two order lists, the
// menus that reach every command, the tool bar and the status bar.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(data::Database &db, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Start-up (configuration, connection, login) and then the window's own opening.
    void FormCreate();
    // The opening alone: the tree, the overdue orders, the window state.
    void OpenWindow();

    data::Database &database() { return m_db; }

    // Controls, named as the rest of the client refers to them.
    QToolBar *ToolBar = nullptr;
    QToolBar *CoolBarBand2 = nullptr;
    QComboBox *cbClpz = nullptr;
    folders::FolderTreeWidget *MyTreeView = nullptr;
    QSplitter *Splitter2 = nullptr;
    QSplitter *Splitter3 = nullptr;
    QWidget *Panel2 = nullptr;
    QLabel *lbRemark = nullptr;
    orders::OrderListView *MyListView1 = nullptr;
    orders::OrderListView *MyListView2 = nullptr;
    QList<QLabel *> StatusPanels;

    QMenu *TreeMenu = nullptr;
    QMenu *ListMenu2 = nullptr;
    QAction *TreeMenuAddNode = nullptr, *TreeMenuEditNode = nullptr, *TreeMenuDelNode = nullptr,
            *TreeMenuPropert = nullptr;
    QAction *ListMenu2SelectAll = nullptr, *ListMenu2Clear = nullptr, *ListMenu2New = nullptr, *ListMenu2Edit = nullptr,
            *ListMenu2None = nullptr, *ListMenu2DingJin = nullptr, *ListMenu2All = nullptr, *ListMenu2QQ = nullptr,
            *ListMenu2MSN = nullptr, *ListMenu2Email = nullptr, *ListMenu2GongZuoDan = nullptr,
            *ListMenu2OpenDir = nullptr, *ListMenu2DelDir = nullptr, *ListMenu2Propert = nullptr;
    QMenu *ListMenu2Price = nullptr;
    QAction *MainMenuImport = nullptr, *MainMenuChaZhao = nullptr, *MainMenuExit = nullptr,
            *MainMenuEditItems = nullptr, *MainMenu0001 = nullptr, *MainMenu0002 = nullptr, *MainMenu0003 = nullptr,
            *MainMenuSelectAll = nullptr, *MainMenuClear = nullptr, *MainMenuPropert = nullptr,
            *MainMenuServerConfig = nullptr, *MainMenuSystemSetting = nullptr, *MainMenuPrintSetting = nullptr,
            *MainMenuPower = nullptr, *MainMenuPrintGongZuoDan = nullptr, *MainMenuReportIncome = nullptr,
            *MainMenuReportDesign = nullptr, *MainMenuReportDesign2 = nullptr, *MainMenuReportCamera = nullptr,
            *MainMenuReportCamera2 = nullptr, *MainMenuAbout = nullptr;
    QAction *SpeedButton7 = nullptr, *SpeedButton5 = nullptr, *btBack = nullptr, *btNext = nullptr,
            *SpeedButton8 = nullptr, *SpeedButton6 = nullptr, *btExit = nullptr;

    // Handlers.
    void MyTreeViewChange(QTreeWidgetItem *node);
    void fillOrderList(QTreeWidgetItem *node);
    void ListMenu2Popup();
    void MyListView1DblClick();
    void MyListView2DblClick();
    void MainMenuExitClick();
    void MainMenuAboutClick();
    void MainMenuServerConfigClick();
    void MainMenuPowerClick();
    void MainMenuReportIncomeClick();
    void MainMenuReportDesignClick();
    void MainMenuReportCameraClick();
    void MainMenuReportDesign2Click();
    void MainMenuReportCamera2Click();
    void TreeMenuPopup();

    // List commands: the order list with the focus; none when the focus is elsewhere.
    void ListMenu2SelectAllClick();
    void ListMenu2ClearClick();
    void ListMenu2NewClick();
    void ListMenu2EditClick();
    void ListMenu2NoneClick();
    void ListMenu2DingJinClick();
    void ListMenu2AllClick();
    void ListMenu2PropertClick();

    // Folder commands on the node TreeMenuPopup recorded.
    void TreeMenuAddNodeClick();
    void TreeMenuEditNodeClick();
    void TreeMenuDelNodeClick();
    void TreeMenuPropertClick();

    // Moving orders: dragging rows of an order list onto a folder of the tree.
    bool MyTreeViewDragOver(QTreeWidgetItem *node) const;
    void MyTreeViewDragDrop(QWidget *source, QTreeWidgetItem *node);

    // Photo folders and contact links of the selected order; the system settings.
    void ListMenu2OpenDirClick();
    void ListMenu2DelDirClick();
    void ListMenu2QQClick();
    void ListMenu2MSNClick();
    void ListMenu2EmailClick();
    void MainMenuSystemSettingClick();

    // Finding orders: Enter in cbClpz runs the quick query; the find dialog.
    void cbClpzEnter();
    void MainMenuChaZhaoClick();

    // Printing.
    void ListMenu2GongZuoDanClick();
    void MainMenuPrintSettingClick();

    // The order list that has the keyboard focus, or nullptr.
    orders::OrderListView *focusedList() const;
    // The command exists but arrives with a later version.
    void notYetAvailable();

private:
    void buildLayout();
    void buildMenus();
    void buildToolBar();
    void buildPopupMenus();
    void bindPopupShortcuts();
    // Connections each command group needs beyond its menu items.
    void connectTreeCommands();
    void connectMoveCommands();
    // Folder commands: a caption renamed in place is stored like the properties dialog's name.
    void MyTreeViewEdited(QTreeWidgetItem *node, const QString &oldCaption);
    void connectSearchCommands();
    // Printing: one of print::Report's reports, after its right and its period.
    void runReport(int which, ReportedGuard guard);
    // Photo folders and contact links: the focused list's first selected row, its order
    // fetched into TheOrderSP (order nullptr when there is no such row or it is gone).
    struct FetchedRow {
        orders::OrderListView *list = nullptr;
        int position = -1;
        const data::Record *order = nullptr;
    };
    FetchedRow fetchFirstSelected();
    // List commands: the three payment commands share one walk.
    void setPayment(stages::PaymentCommand command);
    void loadTree();
    void setStatus(int panel, const QString &text);
    // Runs a pop-up item as if it had been chosen from the pop-up: only while enabled.
    static void forward(QAction *item);

    data::Database &m_db;
    QList<QIcon> m_images;
    orders::OrderResultSet TheOrderSP;
    orders::SortState m_sortState;
    std::unique_ptr<orders::OrderRowBuilder> m_rows;
    TreeLoadingDialog *m_load = nullptr;
    QTreeWidgetItem *m_treeMenuNode = nullptr;
};

} // namespace sd
