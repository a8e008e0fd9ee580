#include "studiodesk/app/mainwindow.h"

#include "studiodesk/app/startup.h"
#include "studiodesk/app/treeloadingdialog.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/command.h"
#include "studiodesk/folders/foldertreeloader.h"
#include "studiodesk/orders/widgets/orderlists.h"
#include "studiodesk/settings/widgets/serversettingsdialog.h"
#include "studiodesk/ui/artwork.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace sd {

namespace {

constexpr int kPanelWidths[] = {120, 200, 440, 280};

// A panel of the status bar. It asks for its design width, or for its text's width when
// the text is longer, and never gets less than its text: when the bar is shorter than
// the panels want, the panels whose texts leave room give up that room, so that a text
// such as the sums is never cut.
class StatusPanel final : public QLabel {
public:
    StatusPanel(int designWidth, QWidget *parent) : QLabel(parent), m_designWidth(designWidth) {}

    QSize sizeHint() const override { return QLabel::sizeHint().expandedTo(QSize(m_designWidth, 0)); }

private:
    int m_designWidth;
};

} // namespace

MainWindow::MainWindow(data::Database &db, QWidget *parent)
    : QMainWindow(parent), m_db(db), m_images(artwork::imageList()), TheOrderSP(db)
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowIcon(artwork::programIcon());
    resize(857, 590);
    move(196, 117);
    buildPopupMenus();
    buildMenus();
    buildToolBar();
    buildLayout();
    bindPopupShortcuts();
    connectTreeCommands();
    connectMoveCommands();
    connectSearchCommands();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildLayout()
{
    CoolBarBand2 = addToolBar(QStringLiteral("订单编号"));
    CoolBarBand2->setObjectName(QStringLiteral("CoolBarBand2"));
    CoolBarBand2->setMovable(false);
    CoolBarBand2->addWidget(new QLabel(QStringLiteral(" 订单编号 "), CoolBarBand2));
    cbClpz = new QComboBox(CoolBarBand2);
    cbClpz->setObjectName(QStringLiteral("cbClpz"));
    cbClpz->setEditable(true);
    cbClpz->setMinimumWidth(220);
    cbClpz->setInsertPolicy(QComboBox::NoInsert);
    CoolBarBand2->addWidget(cbClpz);

    Splitter2 = new QSplitter(Qt::Horizontal, this);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setHandleWidth(3);
    MyTreeView = new folders::FolderTreeWidget(Splitter2);
    MyTreeView->setObjectName(QStringLiteral("MyTreeView"));

    auto *right = new QWidget(Splitter2);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    Panel2 = new QWidget(right);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(81);
    auto *panelLayout = new QHBoxLayout(Panel2);
    auto *remarkCaption = new QLabel(QStringLiteral("备注:"), Panel2);
    remarkCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbRemark = new QLabel(Panel2);
    lbRemark->setObjectName(QStringLiteral("lbRemark"));
    lbRemark->setWordWrap(true);
    lbRemark->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panelLayout->addWidget(remarkCaption);
    panelLayout->addWidget(lbRemark, 1);
    rightLayout->addWidget(Panel2);

    Splitter3 = new QSplitter(Qt::Vertical, right);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    Splitter3->setHandleWidth(3);
    MyListView1 = new orders::OrderListView(m_sortState, m_images, Splitter3);
    MyListView1->setObjectName(QStringLiteral("MyListView1"));
    MyListView2 = new orders::OrderListView(m_sortState, m_images, Splitter3);
    MyListView2->setObjectName(QStringLiteral("MyListView2"));
    Splitter3->setStretchFactor(0, 1);
    Splitter3->setSizes({300, 144});
    rightLayout->addWidget(Splitter3, 1);
    Splitter2->setSizes({185, 672});
    Splitter2->setStretchFactor(1, 1);
    setCentralWidget(Splitter2);

    for (int width : kPanelWidths) {
        auto *panel = new StatusPanel(width, statusBar());
        statusBar()->addWidget(panel);
        StatusPanels.append(panel);
    }

    // Choosing a folder lists its orders: a command of its own, by mouse, key or focus.
    connect(MyTreeView, &QTreeWidget::currentItemChanged, this,
            guarded([this](QTreeWidgetItem *current, QTreeWidgetItem *) { MyTreeViewChange(current); }));
    connect(MyTreeView, &folders::FolderTreeWidget::treeMenuRequested, this,
            guarded([this](const QPoint &pos) { TreeMenu->exec(pos); }));
    for (orders::OrderListView *list : {MyListView1, MyListView2}) {
        connect(list, &orders::OrderListView::menuRequested, this,
                guarded([this](const QPoint &pos) { ListMenu2->exec(pos); }));
    }
    connect(MyListView1, &orders::OrderListView::rowDoubleClicked, this,
            guarded(this, &MainWindow::MyListView1DblClick));
    connect(MyListView2, &orders::OrderListView::rowDoubleClicked, this,
            guarded(this, &MainWindow::MyListView2DblClick));
}

void MainWindow::FormCreate()
{
    loadConfigAndConnect(*this, m_db);
    OpenWindow();
}

void MainWindow::OpenWindow()
{
    setWindowTitle(appConfig().name);
    m_rows = std::make_unique<orders::OrderRowBuilder>(orders::StaffNames::load(m_db), appState().serverNow);
    m_load = new TreeLoadingDialog(this);
    m_load->show();
    m_load->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    loadTree();
    lbRemark->clear();
    MyTreeView->sortWholeTree();
    QTreeWidgetItem *overdue = MyTreeView->addFolder(nullptr, folders::fixedOverdueFolder(), m_images);
    fillOrderList(overdue);
    if (appConfig().IS_TURBO != 0)
        setWindowState(windowState() & ~Qt::WindowMaximized);
    else
        setWindowState(windowState() | Qt::WindowMaximized);
    m_load->hide();
}

void MainWindow::loadTree()
{
    QTreeWidgetItem *top = MyTreeView->addFolder(nullptr, folders::fixedOrdersFolder(), m_images);
    folders::LoadFolderLevel loader(m_db,
                                    [this](const QString &info, int percent) { m_load->showProgress(info, percent); });
    MyTreeView->addNodes(top, loader.load(folders::kOrdersFolderDwid), m_images);
    top->setExpanded(true);
}

void MainWindow::setStatus(int panel, const QString &text)
{
    StatusPanels.at(panel)->setText(text);
}

void MainWindow::MyTreeViewChange(QTreeWidgetItem *node)
{
    fillOrderList(node);
}

void MainWindow::fillOrderList(QTreeWidgetItem *node)
{
    const folders::FolderRecord *record = node ? MyTreeView->recordOf(node) : nullptr;
    std::optional<orders::FolderRef> folder;
    if (record)
        folder = orders::FolderRef{record->type, record->dwid, record->remark};
    const orders::FolderFill fill = orders::fillOrderList(*MyListView1, TheOrderSP, *m_rows, folder);
    lbRemark->setText(fill.remark);
    if (fill.listed) {
        setStatus(0, fill.countText);
        setStatus(1, fill.sumsText);
    }
}

orders::OrderListView *MainWindow::focusedList() const
{
    QWidget *focus = QApplication::focusWidget();
    if (focus == MyListView1)
        return MyListView1;
    if (focus == MyListView2)
        return MyListView2;
    return nullptr;
}

void MainWindow::MyListView1DblClick()
{
    forward(ListMenu2OpenDir);
}

void MainWindow::MyListView2DblClick()
{
    forward(ListMenu2Propert);
}

void MainWindow::MainMenuExitClick()
{
    close();
}

void MainWindow::MainMenuServerConfigClick()
{
    ServerSettingsDialog dialog(QDir::current().filePath(QStringLiteral("Config.ini")), this);
    if (dialog.askGuard())
        dialog.exec();
}

void MainWindow::MainMenuAboutClick()
{
    QMessageBox about(this);
    about.setWindowTitle(QStringLiteral("关于"));
    about.setIconPixmap(artwork::programIcon().pixmap(64, 64));
    about.setText(QStringLiteral("<b>studiodesk %1</b><br>儿童摄影订单管理").arg(QApplication::applicationVersion()));
    about.exec();
}

} // namespace sd
