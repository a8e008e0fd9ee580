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
    ListMenu2 = new QMenu(this);
    ListMenu2->setObjectName(QStringLiteral("ListMenu2"));
    ListMenu2SelectAll = item(ListMenu2, "ListMenu2SelectAll", QStringLiteral("选择全部             (&A)"), this,
                              &MainWindow::ListMenu2SelectAllClick, QKeySequence(QStringLiteral("Ctrl+A")));
    ListMenu2Clear = item(ListMenu2, "ListMenu2Clear", QStringLiteral("清除...              (&C)"), this,
                          &MainWindow::ListMenu2ClearClick);
    ListMenu2->addSeparator();
    ListMenu2New = item(ListMenu2, "ListMenu2New", QStringLiteral("新增客户             (&N)"), this,
                        &MainWindow::ListMenu2NewClick);
    ListMenu2Edit = item(ListMenu2, "ListMenu2Edit", QStringLiteral("修改...              (&E)"), this,
                         &MainWindow::ListMenu2EditClick);
    ListMenu2Price = ListMenu2->addMenu(QStringLiteral("付费情况             (&X)"));
    ListMenu2Price->setObjectName(QStringLiteral("ListMenu2Price"));
    ListMenu2None = item(ListMenu2Price, "ListMenu2None", QStringLiteral("标记为未付   (&E)"), this,
                         &MainWindow::ListMenu2NoneClick);
    ListMenu2DingJin = item(ListMenu2Price, "ListMenu2DingJin", QStringLiteral("定金100元    (&O)"), this,
                            &MainWindow::ListMenu2DingJinClick);
    ListMenu2All =
        item(ListMenu2Price, "ListMenu2All", QStringLiteral("全部付清     (&A)"), this, &MainWindow::ListMenu2AllClick);
    ListMenu2->addSeparator();
    ListMenu2QQ = item(ListMenu2, "ListMenu2QQ", QStringLiteral("QQ聊天...            (&Q)"), this,
                       &MainWindow::ListMenu2QQClick);
    ListMenu2MSN = item(ListMenu2, "ListMenu2MSN", QStringLiteral("MSN聊天...           (&M)"), this,
                        &MainWindow::ListMenu2MSNClick);
    ListMenu2Email = item(ListMenu2, "ListMenu2Email", QStringLiteral("写电子邮件           (&L)"), this,
                          &MainWindow::ListMenu2EmailClick);
    ListMenu2->addSeparator();
    ListMenu2GongZuoDan = item(ListMenu2, "ListMenu2GongZuoDan", QStringLiteral("摄影工作单...        (&X)"), this,
                               &MainWindow::ListMenu2GongZuoDanClick);
    ListMenu2->addSeparator();
    ListMenu2OpenDir = item(ListMenu2, "ListMenu2OpenDir", QStringLiteral("打开目录...          (&O)"), this,
                            &MainWindow::ListMenu2OpenDirClick);
    ListMenu2DelDir = item(ListMenu2, "ListMenu2DelDir", QStringLiteral("删除目录...          (&R)"), this,
                           &MainWindow::ListMenu2DelDirClick);
    ListMenu2Propert = item(ListMenu2, "ListMenu2Propert", QStringLiteral("属性...              (&P)"), this,
                            &MainWindow::ListMenu2PropertClick);
    connect(ListMenu2, &QMenu::aboutToShow, this, &MainWindow::ListMenu2Popup);

    // The image-list pictures of the entries that have one; the payment entries show the
    // row icons their commands set. The main-menu items that forward to an entry take
    // its picture from here, so each picture is given once.
    const std::pair<QAction *, int> pictures[] = {
        {ListMenu2Clear, 17},
        {ListMenu2New, 0},
        {ListMenu2Edit, 22},
        {ListMenu2None, stages::kIconUnpaid},
        {ListMenu2DingJin, stages::kIconNone},
        {ListMenu2All, stages::kIconPaid},
        {ListMenu2QQ, 19},
        {ListMenu2MSN, 20},
        {ListMenu2Email, 4},
        {ListMenu2Propert, 2},
    };
    for (const auto &[entry, picture] : pictures)
        entry->setIcon(artwork::image(picture));

    TreeMenu = new QMenu(this);
    TreeMenu->setObjectName(QStringLiteral("TreeMenu"));
    TreeMenuAddNode = item(TreeMenu, "TreeMenuAddNode", QStringLiteral("添加目录...   (&A)"), this,
                           &MainWindow::TreeMenuAddNodeClick, QKeySequence(QStringLiteral("Ctrl+N")));
    TreeMenuEditNode = item(TreeMenu, "TreeMenuEditNode", QStringLiteral("修改目录...   (&E)"), this,
                            &MainWindow::TreeMenuEditNodeClick, QKeySequence(Qt::Key_F2));
    TreeMenuDelNode = item(TreeMenu, "TreeMenuDelNode", QStringLiteral("删除目录...   (&D)"), this,
                           &MainWindow::TreeMenuDelNodeClick, QKeySequence(QStringLiteral("Ctrl+D")));
    TreeMenu->addSeparator();
    TreeMenuPropert = item(TreeMenu, "TreeMenuPropert", QStringLiteral("属性...       (&P)"), this,
                           &MainWindow::TreeMenuPropertClick);
    connect(TreeMenu, &QMenu::aboutToShow, this, &MainWindow::TreeMenuPopup);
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
    for (QWidget *list : {static_cast<QWidget *>(MyListView1), static_cast<QWidget *>(MyListView2)})
        bind(list, ListMenu2SelectAll, &MainWindow::ListMenu2Popup);
    for (QAction *a : {TreeMenuAddNode, TreeMenuEditNode, TreeMenuDelNode})
        bind(MyTreeView, a, &MainWindow::TreeMenuPopup);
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
    MainMenuImport = file->addAction(QStringLiteral("数据导入...     (&I)")); // shown, does nothing
    MainMenuImport->setObjectName(QStringLiteral("MainMenuImport"));
    MainMenuChaZhao =
        item(file, "MainMenuChaZhao", QStringLiteral("查找...         (&F)"), this, &MainWindow::MainMenuChaZhaoClick);
    file->addSeparator();
    MainMenuExit = item(file, "MainMenuExit", QStringLiteral("退出(&X)"), this, &MainWindow::MainMenuExitClick,
                        QKeySequence(QStringLiteral("Alt+X")));

    QMenu *edit = bar->addMenu(QStringLiteral("编辑(&T)"));
    MainMenuEditItems = forwarding(edit, "MainMenuEditItems", QStringLiteral("修改...       (&F)"), ListMenu2Edit,
                                   QKeySequence(QStringLiteral("Ctrl+F")));
    QMenu *pay = edit->addMenu(QStringLiteral("付费情况      (&M)"));
    MainMenu0001 = forwarding(pay, "MainMenu0001", QStringLiteral("标记为未付   (&E)"), ListMenu2None);
    MainMenu0002 = forwarding(pay, "MainMenu0002", QStringLiteral("定金100元    (&O)"), ListMenu2DingJin);
    MainMenu0003 = forwarding(pay, "MainMenu0003", QStringLiteral("全部付清     (&A)"), ListMenu2All);
    edit->addSeparator();
    MainMenuSelectAll = forwarding(edit, "MainMenuSelectAll", QStringLiteral("选择全部      (&A)"), ListMenu2SelectAll);
    MainMenuClear = forwarding(edit, "MainMenuClear", QStringLiteral("清除...       (&C)"), ListMenu2Clear);
    edit->addSeparator();
    MainMenuPropert = forwarding(edit, "MainMenuPropert", QStringLiteral("属性...       (&P)"), ListMenu2Propert);

    QMenu *tools = bar->addMenu(QStringLiteral("工具(&T)"));
    MainMenuServerConfig = item(tools, "MainMenuServerConfig", QStringLiteral("服务器设定...     (&S)"), this,
                                &MainWindow::MainMenuServerConfigClick);
    MainMenuSystemSetting = item(tools, "MainMenuSystemSetting", QStringLiteral("系统设定...       (&T)"), this,
                                 &MainWindow::MainMenuSystemSettingClick);
    MainMenuPrintSetting = item(tools, "MainMenuPrintSetting", QStringLiteral("打印机设定...     (&P)"), this,
                                &MainWindow::MainMenuPrintSettingClick);
    tools->addSeparator();
    MainMenuPower =
        item(tools, "MainMenuPower", QStringLiteral("人员管理...       (&Q)"), this, &MainWindow::MainMenuPowerClick);

    QMenu *print = bar->addMenu(QStringLiteral("打印(&R)"));
    MainMenuPrintGongZuoDan =
        forwarding(print, "MainMenuPrintGongZuoDan", QStringLiteral("摄影工作单...        (&X)"), ListMenu2GongZuoDan);
    print->addSeparator();
    MainMenuReportIncome = item(print, "MainMenuReportIncome", QStringLiteral("营业额报表...        (&Y)"), this,
                                &MainWindow::MainMenuReportIncomeClick);
    MainMenuReportDesign = item(print, "MainMenuReportDesign", QStringLiteral("设计师工资...        (&D)"), this,
                                &MainWindow::MainMenuReportDesignClick);
    MainMenuReportDesign2 = item(print, "MainMenuReportDesign2", QStringLiteral("设计师工资明细...    (&X)"), this,
                                 &MainWindow::MainMenuReportDesign2Click);
    MainMenuReportCamera = item(print, "MainMenuReportCamera", QStringLiteral("摄影师工资..         (&C)"), this,
                                &MainWindow::MainMenuReportCameraClick);
    MainMenuReportCamera2 = item(print, "MainMenuReportCamera2", QStringLiteral("摄影师工资明细...    (&S)"), this,
                                 &MainWindow::MainMenuReportCamera2Click);

    QMenu *help = bar->addMenu(QStringLiteral("帮助(&H)"));
    MainMenuAbout = item(help, "MainMenuAbout", QStringLiteral("关于(&A)..."), this, &MainWindow::MainMenuAboutClick);
}

void MainWindow::buildToolBar()
{
    ToolBar = addToolBar(QStringLiteral("ToolBar"));
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    auto button = [this](const char *name, artwork::Tool glyph, const QString &tip, QAction *target) {
        QAction *a = ToolBar->addAction(artwork::toolIcon(glyph), tip);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(tip);
        if (target)
            connect(a, &QAction::triggered, this, guarded([target] { forward(target); }));
        return a;
    };
    SpeedButton7 = button("SpeedButton7", artwork::Tool::Edit, QStringLiteral("修改"), ListMenu2Edit);
    SpeedButton5 = button("SpeedButton5", artwork::Tool::Properties, QStringLiteral("属性"), ListMenu2Propert);
    ToolBar->addSeparator();
    btBack = button("btBack", artwork::Tool::QQ, QStringLiteral("QQ"), ListMenu2QQ);
    btNext = button("btNext", artwork::Tool::MSN, QStringLiteral("MSN"), ListMenu2MSN);
    SpeedButton8 = button("SpeedButton8", artwork::Tool::Email, QStringLiteral("E-mail"), ListMenu2Email);
    ToolBar->addSeparator();
    SpeedButton6 = button("SpeedButton6", artwork::Tool::WorkOrder, QStringLiteral("摄影工作单"), ListMenu2GongZuoDan);
    ToolBar->addSeparator();
    btExit = button("btExit", artwork::Tool::Exit, QStringLiteral("退出系统"), nullptr);
    connect(btExit, &QAction::triggered, this, guarded(this, &MainWindow::MainMenuExitClick));
}

void MainWindow::ListMenu2Popup()
{
    orders::OrderListView *list = focusedList();
    if (!list)
        return; // the focus is elsewhere: no entry changes
    const bool selected = list->selectionModel() && list->selectionModel()->hasSelection();
    for (QAction *a : {ListMenu2Clear, ListMenu2Propert, ListMenu2Edit, ListMenu2QQ, ListMenu2MSN, ListMenu2Email,
                       ListMenu2GongZuoDan, ListMenu2OpenDir})
        a->setEnabled(selected);
    // The sub-menu cannot be opened, but its payment entries stay enabled for the main menu.
    ListMenu2Price->setEnabled(selected);
}

} // namespace sd
