#include "studiodesk/app/mainwindow.h"

#include "studiodesk/app/startup.h"
#include "studiodesk/app/treeloadingdialog.h"
#include "studiodesk/backup/backgroundbackup.h"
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
    : QMainWindow(parent), m_db(db), m_images(artwork::imageList()), m_orders(db)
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

MainWindow::~MainWindow()
{
    // Stops a backup under way and waits for its thread while the window is still whole.
    delete m_backup;
}

void MainWindow::buildLayout()
{
    QToolBar *quickFindBar = addToolBar(QStringLiteral("订单编号"));
    quickFindBar->setObjectName(QStringLiteral("CoolBarBand2"));
    quickFindBar->setMovable(false);
    quickFindBar->addWidget(new QLabel(QStringLiteral(" 订单编号 "), quickFindBar));
    m_quickFindBox = new QComboBox(quickFindBar);
    m_quickFindBox->setObjectName(QStringLiteral("cbClpz"));
    m_quickFindBox->setEditable(true);
    m_quickFindBox->setMinimumWidth(220);
    m_quickFindBox->setInsertPolicy(QComboBox::NoInsert);
    quickFindBar->addWidget(m_quickFindBox);

    auto *treeSplitter = new QSplitter(Qt::Horizontal, this);
    treeSplitter->setObjectName(QStringLiteral("Splitter2"));
    treeSplitter->setHandleWidth(3);
    m_folderTree = new folders::FolderTreeWidget(treeSplitter);
    m_folderTree->setObjectName(QStringLiteral("MyTreeView"));

    auto *right = new QWidget(treeSplitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    auto *remarkPanel = new QWidget(right);
    remarkPanel->setObjectName(QStringLiteral("Panel2"));
    remarkPanel->setFixedHeight(81);
    auto *panelLayout = new QHBoxLayout(remarkPanel);
    auto *remarkCaption = new QLabel(QStringLiteral("备注:"), remarkPanel);
    remarkCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_remarkLabel = new QLabel(remarkPanel);
    m_remarkLabel->setObjectName(QStringLiteral("lbRemark"));
    m_remarkLabel->setWordWrap(true);
    m_remarkLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panelLayout->addWidget(remarkCaption);
    panelLayout->addWidget(m_remarkLabel, 1);
    rightLayout->addWidget(remarkPanel);

    auto *listSplitter = new QSplitter(Qt::Vertical, right);
    listSplitter->setObjectName(QStringLiteral("Splitter3"));
    listSplitter->setHandleWidth(3);
    m_folderList = new orders::OrderListView(m_sortState, m_images, listSplitter);
    m_folderList->setObjectName(QStringLiteral("MyListView1"));
    m_searchList = new orders::OrderListView(m_sortState, m_images, listSplitter);
    m_searchList->setObjectName(QStringLiteral("MyListView2"));
    listSplitter->setStretchFactor(0, 1);
    listSplitter->setSizes({300, 144});
    rightLayout->addWidget(listSplitter, 1);
    treeSplitter->setSizes({185, 672});
    treeSplitter->setStretchFactor(1, 1);
    setCentralWidget(treeSplitter);

    // The panels are named by their place: 0 the record count, 1 the sums, 3 the orders a
    // move left behind.
    for (int width : kPanelWidths) {
        auto *panel = new StatusPanel(width, statusBar());
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(m_statusPanels.size()));
        statusBar()->addWidget(panel);
        m_statusPanels.append(panel);
    }
    m_backupStatus = new QLabel(statusBar());
    m_backupStatus->setObjectName(QStringLiteral("BackupStatus"));
    statusBar()->addPermanentWidget(m_backupStatus);

    // Choosing a folder lists its orders: a command of its own, by mouse, key or focus.
    connect(m_folderTree, &QTreeWidget::currentItemChanged, this,
            guarded([this](QTreeWidgetItem *current, QTreeWidgetItem *) { listFolder(current); }));
    connect(m_folderTree, &folders::FolderTreeWidget::treeMenuRequested, this,
            guarded([this](const QPoint &pos) { m_folderMenu->exec(pos); }));
    for (orders::OrderListView *list : {m_folderList, m_searchList}) {
        connect(list, &orders::OrderListView::menuRequested, this,
                guarded([this](const QPoint &pos) { m_orderMenu->exec(pos); }));
    }
    // A double click opens the photo folder of a folder's order, the property sheet of a
    // found one.
    connect(m_folderList, &orders::OrderListView::rowDoubleClicked, this,
            guarded([this] { forward(m_openPhotoFolderAction); }));
    connect(m_searchList, &orders::OrderListView::rowDoubleClicked, this,
            guarded([this] { forward(m_orderPropertiesAction); }));
}

void MainWindow::startUp()
{
    loadConfigAndConnect(*this, m_db);
    loadContents();
    startAutomaticBackup();
}

void MainWindow::loadContents()
{
    setWindowTitle(appConfig().name);
    m_rows = std::make_unique<orders::OrderRowBuilder>(orders::StaffNames::load(m_db), appState().serverNow);
    m_feed = new orders::OrderListFeed(*m_folderList, *m_rows, this);
    connect(m_feed, &orders::OrderListFeed::progressed, this,
            [this](const QString &countText, const QString &sumsText, bool) {
                setStatus(0, countText);
                setStatus(1, sumsText);
            });
    m_loading = new TreeLoadingDialog(this);
    m_loading->show();
    m_loading->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    loadTree();
    m_remarkLabel->clear();
    m_folderTree->sortWholeTree();
    QTreeWidgetItem *overdue = m_folderTree->addFolder(nullptr, folders::fixedOverdueFolder(), m_images);
    m_callListNode =
        m_folderTree->addFolder(nullptr, folders::fixedCallListFolder(appConfig().birthday_days), m_images);
    listFolder(overdue);
    if (appConfig().IS_TURBO != 0)
        setWindowState(windowState() & ~Qt::WindowMaximized);
    else
        setWindowState(windowState() | Qt::WindowMaximized);
    m_loading->hide();
}

void MainWindow::loadTree()
{
    QTreeWidgetItem *top = m_folderTree->addFolder(nullptr, folders::fixedOrdersFolder(), m_images);
    folders::LoadFolderLevel loader(
        m_db, [this](const QString &info, int percent) { m_loading->showProgress(info, percent); });
    m_folderTree->addNodes(top, loader.load(folders::kOrdersFolderDwid), m_images);
    top->setExpanded(true);
}

void MainWindow::setStatus(int panel, const QString &text)
{
    m_statusPanels.at(panel)->setText(text);
}

void MainWindow::listFolder(QTreeWidgetItem *folder)
{
    const folders::FolderRecord *record = folder ? m_folderTree->recordOf(folder) : nullptr;
    std::optional<orders::FolderRef> ref;
    if (record)
        ref = orders::FolderRef{record->type, record->dwid, record->remark};
    m_feed->stop();
    orders::FolderFill fill = orders::fillOrderList(*m_folderList, m_orders, *m_rows, ref);
    m_remarkLabel->setText(fill.remark);
    if (fill.listed) {
        setStatus(0, fill.countText);
        setStatus(1, fill.sumsText);
    }
    m_feed->start(fill);
}

orders::OrderListView *MainWindow::focusedList() const
{
    QWidget *focus = QApplication::focusWidget();
    if (focus == m_folderList)
        return m_folderList;
    if (focus == m_searchList)
        return m_searchList;
    return nullptr;
}

void MainWindow::editServerSettings()
{
    ServerSettingsDialog dialog(QDir::current().filePath(QStringLiteral("Config.ini")), this);
    if (dialog.askGuard())
        dialog.exec();
}

void MainWindow::showAbout()
{
    QMessageBox about(this);
    about.setWindowTitle(QStringLiteral("关于"));
    about.setIconPixmap(artwork::programIcon().pixmap(64, 64));
    about.setText(QStringLiteral("<b>studiodesk %1</b><br>儿童摄影订单管理").arg(QApplication::applicationVersion()));
    about.exec();
}

} // namespace sd
