// The menus, the tool bar and the pop-up menus of the main window, and the routing of
// every command. Where a main-menu item or a tool button does what a pop-up item does,
// it triggers that item, so each command exists once.
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/command.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/ui/artwork.h"

#include <QApplication>
#include <QItemSelectionModel>

#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>

#include <type_traits>
#include <utility>

namespace sd {

namespace {

template<typename Handler>
QAction *item(QMenu *menu, const char *name, const QString &caption, MainWindow *window, Handler handler,
              const QKeySequence &shortcut = {})
{
    auto *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if constexpr (std::is_member_function_pointer_v<Handler>)
        QObject::connect(action, &QAction::triggered, window, guarded(window, handler));
    else
        QObject::connect(action, &QAction::triggered, window, guarded(handler));
    return action;
}

} // namespace

void MainWindow::forward(QAction *item)
{
    // QAction::trigger does nothing while the action is disabled: exactly the rule that a
    // forwarded command obeys the state the list pop-up last set.
    item->trigger();
}

void MainWindow::notYetAvailable()
{
    prompter().message(QStringLiteral("此功能将在后续版本中提供。"), QStringLiteral("注意"), MessageIcon::Information);
}

void MainWindow::buildPopupMenus()
{
    // Pop-up items first: the main menu and the tool bar forward to them.
    m_orderMenu = new QMenu(this);
    m_orderMenu->setObjectName(QStringLiteral("ListMenu2"));
    m_selectAllAction = item(m_orderMenu, "ListMenu2SelectAll", QStringLiteral("选择全部             (&A)"), this,
                             &MainWindow::selectAllRows, QKeySequence(QStringLiteral("Ctrl+A")));
    m_clearRowsAction = item(m_orderMenu, "ListMenu2Clear", QStringLiteral("清除...              (&C)"), this,
                             &MainWindow::clearSelectedRows);
    m_orderMenu->addSeparator();
    m_newOrderAction =
        item(m_orderMenu, "ListMenu2New", QStringLiteral("新增客户             (&N)"), this, &MainWindow::newOrder);
    m_editOrderAction = item(m_orderMenu, "ListMenu2Edit", QStringLiteral("修改...              (&E)"), this,
                             &MainWindow::editSelectedOrder);
    m_paymentMenu = m_orderMenu->addMenu(QStringLiteral("付费情况             (&X)"));
    m_paymentMenu->setObjectName(QStringLiteral("ListMenu2Price"));
    m_markUnpaidAction =
        item(m_paymentMenu, "ListMenu2None", QStringLiteral("标记为未付   (&E)"), this, &MainWindow::markUnpaid);
    m_markDepositPaidAction = item(m_paymentMenu, "ListMenu2DingJin", QStringLiteral("定金100元    (&O)"), this,
                                   &MainWindow::markDepositPaid);
    m_markPaidInFullAction =
        item(m_paymentMenu, "ListMenu2All", QStringLiteral("全部付清     (&A)"), this, &MainWindow::markPaidInFull);
    m_orderMenu->addSeparator();
    m_qqChatAction =
        item(m_orderMenu, "ListMenu2QQ", QStringLiteral("QQ聊天...            (&Q)"), this, &MainWindow::chatOnQq);
    m_msnChatAction =
        item(m_orderMenu, "ListMenu2MSN", QStringLiteral("MSN聊天...           (&M)"), this, &MainWindow::chatOnMsn);
    m_emailAction =
        item(m_orderMenu, "ListMenu2Email", QStringLiteral("写电子邮件           (&L)"), this, &MainWindow::writeEmail);
    m_orderMenu->addSeparator();
    m_printWorkOrdersAction = item(m_orderMenu, "ListMenu2GongZuoDan", QStringLiteral("摄影工作单...        (&X)"),
                                   this, &MainWindow::printWorkOrders);
    m_exportListAction = item(m_orderMenu, "ListMenu2Export", QStringLiteral("导出...              (&T)"), this,
                              &MainWindow::exportList);
    m_orderMenu->addSeparator();
    m_openPhotoFolderAction = item(m_orderMenu, "ListMenu2OpenDir", QStringLiteral("打开目录...          (&O)"), this,
                                   &MainWindow::openPhotoFolder);
    m_deletePhotoFolderAction = item(m_orderMenu, "ListMenu2DelDir", QStringLiteral("删除目录...          (&R)"), this,
                                     &MainWindow::deletePhotoFolder);
    m_orderPropertiesAction = item(m_orderMenu, "ListMenu2Propert", QStringLiteral("属性...              (&P)"), this,
                                   &MainWindow::showOrderProperties);
    connect(m_orderMenu, &QMenu::aboutToShow, this, &MainWindow::prepareOrderMenu);

    // The image-list pictures of the entries that have one; the payment entries show the
    // row icons their commands set. The main-menu items that forward to an entry take
    // its picture from here, so each picture is given once.
    const std::pair<QAction *, int> pictures[] = {
        {m_clearRowsAction, 17},
        {m_newOrderAction, 0},
        {m_editOrderAction, 22},
        {m_markUnpaidAction, stages::kIconUnpaid},
        {m_markDepositPaidAction, stages::kIconNone},
        {m_markPaidInFullAction, stages::kIconPaid},
        {m_qqChatAction, 19},
        {m_msnChatAction, 20},
        {m_emailAction, 4},
        {m_orderPropertiesAction, 2},
    };
    for (const auto &[entry, picture] : pictures)
        entry->setIcon(artwork::image(picture));

    m_folderMenu = new QMenu(this);
    m_folderMenu->setObjectName(QStringLiteral("TreeMenu"));
    m_addFolderAction = item(m_folderMenu, "TreeMenuAddNode", QStringLiteral("添加目录...   (&A)"), this,
                             &MainWindow::addFolder, QKeySequence(QStringLiteral("Ctrl+N")));
    m_renameFolderAction = item(m_folderMenu, "TreeMenuEditNode", QStringLiteral("修改目录...   (&E)"), this,
                                &MainWindow::renameFolder, QKeySequence(Qt::Key_F2));
    m_deleteFolderAction = item(m_folderMenu, "TreeMenuDelNode", QStringLiteral("删除目录...   (&D)"), this,
                                &MainWindow::deleteFolder, QKeySequence(QStringLiteral("Ctrl+D")));
    m_folderMenu->addSeparator();
    m_folderPropertiesAction = item(m_folderMenu, "TreeMenuPropert", QStringLiteral("属性...       (&P)"), this,
                                    &MainWindow::editFolderProperties);
    connect(m_folderMenu, &QMenu::aboutToShow, this, &MainWindow::prepareFolderMenu);
}

void MainWindow::bindPopupShortcuts()
{
    // A pop-up item's short-cut works while its control has the focus, and passes through
    // the pop-up's opening step first, as if the menu had been opened.
    auto bind = [this](QWidget *control, QAction *action, void (MainWindow::*popup)()) {
        auto *shortcut = new QShortcut(action->shortcut(), control);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, guarded([this, action, popup] {
                    (this->*popup)();
                    forward(action);
                }));
    };
    for (QWidget *list : {static_cast<QWidget *>(m_folderList), static_cast<QWidget *>(m_searchList)})
        bind(list, m_selectAllAction, &MainWindow::prepareOrderMenu);
    for (QAction *a : {m_addFolderAction, m_renameFolderAction, m_deleteFolderAction})
        bind(m_folderTree, a, &MainWindow::prepareFolderMenu);
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    // An item that runs pop-up entry `target`, shown with the entry's picture.
    const auto forwarding = [this](QMenu *menu, const char *name, const QString &caption, QAction *target,
                                   const QKeySequence &shortcut = {}) {
        QAction *action = item(
            menu, name, caption, this, [target] { forward(target); }, shortcut);
        action->setIcon(target->icon());
        return action;
    };
    QMenu *file = bar->addMenu(QStringLiteral("文件(&F)"));
    QAction *importItem = file->addAction(QStringLiteral("数据导入...     (&I)")); // shown, does nothing
    importItem->setObjectName(QStringLiteral("MainMenuImport"));
    item(file, "MainMenuChaZhao", QStringLiteral("查找...         (&F)"), this, &MainWindow::findOrders);
    file->addSeparator();
    item(
        file, "MainMenuExit", QStringLiteral("退出(&X)"), this, [this] { close(); },
        QKeySequence(QStringLiteral("Alt+X")));

    QMenu *edit = bar->addMenu(QStringLiteral("编辑(&T)"));
    forwarding(edit, "MainMenuEditItems", QStringLiteral("修改...       (&F)"), m_editOrderAction,
               QKeySequence(QStringLiteral("Ctrl+F")));
    QMenu *pay = edit->addMenu(QStringLiteral("付费情况      (&M)"));
    forwarding(pay, "MainMenu0001", QStringLiteral("标记为未付   (&E)"), m_markUnpaidAction);
    forwarding(pay, "MainMenu0002", QStringLiteral("定金100元    (&O)"), m_markDepositPaidAction);
    forwarding(pay, "MainMenu0003", QStringLiteral("全部付清     (&A)"), m_markPaidInFullAction);
    edit->addSeparator();
    forwarding(edit, "MainMenuSelectAll", QStringLiteral("选择全部      (&A)"), m_selectAllAction);
    forwarding(edit, "MainMenuClear", QStringLiteral("清除...       (&C)"), m_clearRowsAction);
    edit->addSeparator();
    forwarding(edit, "MainMenuPropert", QStringLiteral("属性...       (&P)"), m_orderPropertiesAction);

    QMenu *tools = bar->addMenu(QStringLiteral("工具(&T)"));
    item(tools, "MainMenuServerConfig", QStringLiteral("服务器设定...     (&S)"), this,
         &MainWindow::editServerSettings);
    item(tools, "MainMenuSystemSetting", QStringLiteral("系统设定...       (&T)"), this,
         &MainWindow::editSystemSettings);
    item(tools, "MainMenuPrintSetting", QStringLiteral("打印机设定...     (&P)"), this, &MainWindow::showPrinters);
    m_shootCalendarAction = item(tools, "MainMenuShootCalendar", QStringLiteral("拍摄日历...       (&C)"), this,
                                 &MainWindow::showShootCalendar);
    tools->addSeparator();
    item(tools, "MainMenuPower", QStringLiteral("人员管理...       (&Q)"), this, &MainWindow::openStaffTable);

    QMenu *print = bar->addMenu(QStringLiteral("打印(&R)"));
    forwarding(print, "MainMenuPrintGongZuoDan", QStringLiteral("摄影工作单...        (&X)"), m_printWorkOrdersAction);
    print->addSeparator();
    item(print, "MainMenuReportIncome", QStringLiteral("营业额报表...        (&Y)"), this, &MainWindow::reportTurnover);
    item(print, "MainMenuTurnoverChart", QStringLiteral("营业统计...            (&T)"), this,
         &MainWindow::showTurnoverChart);
    item(print, "MainMenuReportDesign", QStringLiteral("设计师工资...        (&D)"), this,
         &MainWindow::reportDesignerWages);
    item(print, "MainMenuReportDesign2", QStringLiteral("设计师工资明细...    (&X)"), this,
         &MainWindow::reportDesignerWageDetails);
    item(print, "MainMenuReportCamera", QStringLiteral("摄影师工资..         (&C)"), this,
         &MainWindow::reportCameramanWages);
    item(print, "MainMenuReportCamera2", QStringLiteral("摄影师工资明细...    (&S)"), this,
         &MainWindow::reportCameramanWageDetails);

    QMenu *help = bar->addMenu(QStringLiteral("帮助(&H)"));
    item(help, "MainMenuAbout", QStringLiteral("关于(&A)..."), this, &MainWindow::showAbout);
}

void MainWindow::buildToolBar()
{
    QToolBar *toolBar = addToolBar(QStringLiteral("ToolBar"));
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setMovable(false);
    auto button = [this, toolBar](const char *name, artwork::Tool glyph, const QString &tip, QAction *target) {
        QAction *a = toolBar->addAction(artwork::toolIcon(glyph), tip);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(tip);
        if (target)
            connect(a, &QAction::triggered, this, guarded([target] { forward(target); }));
        return a;
    };
    button("SpeedButton7", artwork::Tool::Edit, QStringLiteral("修改"), m_editOrderAction);
    button("SpeedButton5", artwork::Tool::Properties, QStringLiteral("属性"), m_orderPropertiesAction);
    toolBar->addSeparator();
    button("btBack", artwork::Tool::QQ, QStringLiteral("QQ"), m_qqChatAction);
    button("btNext", artwork::Tool::MSN, QStringLiteral("MSN"), m_msnChatAction);
    button("SpeedButton8", artwork::Tool::Email, QStringLiteral("E-mail"), m_emailAction);
    toolBar->addSeparator();
    button("SpeedButton6", artwork::Tool::WorkOrder, QStringLiteral("摄影工作单"), m_printWorkOrdersAction);
    button("btShootCalendar", artwork::Tool::Calendar, QStringLiteral("拍摄日历"), m_shootCalendarAction);
    toolBar->addSeparator();
    QAction *exit = button("btExit", artwork::Tool::Exit, QStringLiteral("退出系统"), nullptr);
    connect(exit, &QAction::triggered, this, guarded([this] { close(); }));
}

void MainWindow::prepareOrderMenu()
{
    orders::OrderListView *list = focusedList();
    if (!list)
        return; // the focus is elsewhere: no entry changes
    const bool selected = list->selectionModel() && list->selectionModel()->hasSelection();
    for (QAction *a : {m_clearRowsAction, m_orderPropertiesAction, m_editOrderAction, m_qqChatAction, m_msnChatAction,
                       m_emailAction, m_printWorkOrdersAction, m_openPhotoFolderAction})
        a->setEnabled(selected);
    // The whole list is exported, selected or not.
    m_exportListAction->setEnabled(list->orderModel().rowCount() > 0);
    // The sub-menu cannot be opened, but its payment entries stay enabled for the main menu.
    m_paymentMenu->setEnabled(selected);
}

} // namespace sd
