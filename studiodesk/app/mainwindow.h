#pragma once

#include "studiodesk/core/rights.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/stages.h"
#include "studiodesk/folders/widgets/foldertreewidget.h"
#include "studiodesk/orders/orderresultset.h"
#include "studiodesk/orders/orderrow.h"
#include "studiodesk/orders/ordersort.h"
#include "studiodesk/orders/widgets/orderlistfeed.h"
#include "studiodesk/orders/widgets/orderlistview.h"

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTreeWidgetItem;

namespace sd {

class TreeLoadingDialog;
namespace backup {
class BackgroundBackup;
struct BackupResult;
} // namespace backup

// The client's one main window: the folder tree, the remark, the two order lists, the
// menus that reach every command, the tool bar and the status bar. Its controls keep the
// object names of the form it was ported from (MyTreeView, MyListView1, ListMenu2Edit, ...),
// by which the tests find them.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(data::Database &db, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Start-up (configuration, connection, login) and then loadContents().
    void startUp();
    // The window's contents on the open connection: the folder tree, the overdue orders,
    // the window state.
    void loadContents();

    data::Database &database() { return m_db; }

    // After the login: the automatic backup on a connection of its own when one is due
    // ([backup] in Config.ini), its progress and end in the status bar. `clock` gives the
    // time it starts at, the workstation's clock unless a test sets another.
    void startAutomaticBackup(std::function<QDateTime()> clock = {});
    // The automatic backup of this run, under way or done; nullptr when none was started.
    backup::BackgroundBackup *automaticBackup() const { return m_backup; }

    // Lists the orders of tree node `folder` in the upper list, as choosing it does, but
    // a database error reaches the caller instead of the error handler.
    void listFolder(QTreeWidgetItem *folder);

private:
    void buildLayout();
    void buildMenus();
    void buildToolBar();
    void buildPopupMenus();
    void bindPopupShortcuts();
    // Connections each command group needs beyond its menu items.
    void connectTreeCommands();
    void connectMoveCommands();
    void connectSearchCommands();
    void loadTree();
    void setStatus(int panel, const QString &text);
    // Runs a pop-up item as if it had been chosen from the pop-up: only while enabled.
    static void forward(QAction *item);
    // The order list that has the keyboard focus, or nullptr.
    orders::OrderListView *focusedList() const;
    // The command exists but arrives with a later version.
    void notYetAvailable();

    // The pop-ups' opening steps: they switch their entries on and off.
    void prepareOrderMenu();
    void prepareFolderMenu();

    // The window's own commands.
    void showAbout();
    void editServerSettings();
    void openStaffTable();

    // List commands: the order list with the focus; none when the focus is elsewhere.
    void selectAllRows();
    void clearSelectedRows();
    void newOrder();
    // The earlier orders of a new order's family, shown in the lower list.
    void showEarlierOrders(const QList<int> &dwids);
    void editSelectedOrder();
    void markUnpaid();
    void markDepositPaid();
    void markPaidInFull();
    // The three payment commands share one walk.
    void setPayment(stages::PaymentCommand command);
    void showOrderProperties();
    // Exports the focused list as it is shown (导出...).
    void exportList();

    // Folder commands on the node prepareFolderMenu recorded.
    void addFolder();
    void renameFolder();
    void deleteFolder();
    void editFolderProperties();
    // A caption renamed in place is stored like the properties dialog's name.
    void storeEditedCaption(QTreeWidgetItem *node, const QString &oldCaption);

    // Moving orders: dragging rows of an order list onto a folder of the tree.
    bool takesOrderDrop(QTreeWidgetItem *node) const;
    void moveDroppedOrders(QWidget *source, QTreeWidgetItem *node);

    // Photo folders and contact links of the selected order; the system settings.
    void openPhotoFolder();
    void deletePhotoFolder();
    void chatOnQq();
    void chatOnMsn();
    void writeEmail();
    void editSystemSettings();
    // The call list's caption, and its orders when it is shown, after its days changed.
    void showCallListDays();
    // The shoot calendar, and the editor of the order double-clicked in it (`owner`).
    void showShootCalendar();
    void editShootingOrder(int dwid, QWidget *owner);
    // The focused list's first selected row, its order fetched into m_orders (order
    // nullptr when there is no such row or it is gone).
    struct FetchedRow {
        orders::OrderListView *list = nullptr;
        int position = -1;
        const data::Record *order = nullptr;
    };
    FetchedRow fetchFirstSelected();

    // Finding orders: Enter in the quick-find box runs the quick query; the find dialog.
    void quickFind();
    void findOrders();

    // Printing: the work orders, the printer list, one of print::Report's reports after
    // its right and its period, and the turnover chart after the turnover report's right.
    void printWorkOrders();
    void showPrinters();
    void reportTurnover();
    void showTurnoverChart();
    void reportDesignerWages();
    void reportDesignerWageDetails();
    void reportCameramanWages();
    void reportCameramanWageDetails();
    void runReport(int which, ReportedGuard guard);

    void showBackupProgress(int percent);
    void showBackupResult(const backup::BackupResult &result);

    data::Database &m_db;
    QList<QIcon> m_images;
    orders::OrderResultSet m_orders;
    orders::SortState m_sortState;
    std::unique_ptr<orders::OrderRowBuilder> m_rows;
    // The upper list's rows that follow its first screen (the call list).
    orders::OrderListFeed *m_feed = nullptr;
    TreeLoadingDialog *m_loading = nullptr;

    QComboBox *m_quickFindBox = nullptr;
    folders::FolderTreeWidget *m_folderTree = nullptr;
    QLabel *m_remarkLabel = nullptr;
    // The upper list shows the chosen folder's orders, the lower one what searches found.
    orders::OrderListView *m_folderList = nullptr;
    orders::OrderListView *m_searchList = nullptr;
    QList<QLabel *> m_statusPanels;
    QLabel *m_backupStatus = nullptr;
    backup::BackgroundBackup *m_backup = nullptr;

    // The order lists' pop-up; the main menu and the tool bar forward to its entries.
    QMenu *m_orderMenu = nullptr;
    QMenu *m_paymentMenu = nullptr;
    QAction *m_selectAllAction = nullptr;
    QAction *m_clearRowsAction = nullptr;
    QAction *m_newOrderAction = nullptr;
    QAction *m_editOrderAction = nullptr;
    QAction *m_markUnpaidAction = nullptr;
    QAction *m_markDepositPaidAction = nullptr;
    QAction *m_markPaidInFullAction = nullptr;
    QAction *m_qqChatAction = nullptr;
    QAction *m_msnChatAction = nullptr;
    QAction *m_emailAction = nullptr;
    QAction *m_printWorkOrdersAction = nullptr;
    QAction *m_exportListAction = nullptr;
    QAction *m_shootCalendarAction = nullptr;
    QAction *m_openPhotoFolderAction = nullptr;
    QAction *m_deletePhotoFolderAction = nullptr;
    QAction *m_orderPropertiesAction = nullptr;

    // The tree's pop-up and the node it was opened on.
    QMenu *m_folderMenu = nullptr;
    QAction *m_addFolderAction = nullptr;
    QAction *m_renameFolderAction = nullptr;
    QAction *m_deleteFolderAction = nullptr;
    QAction *m_folderPropertiesAction = nullptr;
    QTreeWidgetItem *m_folderMenuNode = nullptr;
    // The fixed node 生日提醒, which shows its days in its caption.
    QTreeWidgetItem *m_callListNode = nullptr;
};

} // namespace sd
