#include "dbseed/seeder.h"
#include "studiodesk/app/application.h"
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/app/startup.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/errorhandler.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/core/terminate.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/procedures.h"
#include "tests/support/enginefixture.h"
#include "tests/support/findchild.h"
#include "tests/support/modal.h"
#include "tests/support/pgserver.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testpaths.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace sd;
using sd::test::child;
using sd::test::onNextModal;
using namespace sd::data;

namespace {

struct Terminated {
    int code;
};

// Ends "the program" by unwinding to the test; not a std::exception, so that no
// handler on the way takes it for an ordinary error.
class TerminateCatcher {
public:
    TerminateCatcher()
    {
        setTerminateHook([](int code) { throw Terminated{code}; });
    }
    ~TerminateCatcher() { setTerminateHook({}); }
};

class WorkingFolder {
public:
    WorkingFolder() : m_old(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~WorkingFolder() { QDir::setCurrent(m_old); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_old;
};

} // namespace

TEST(StartUp, AMissingDatabaseShowsTheMessageThenServerSettingsThenEnds)
{
    WorkingFolder folder; // no Config.ini at all
    test::ScriptedPrompter prompter;
    prompter.inputs.push_back(QString()); // the empty guard password of a fresh installation
    TerminateCatcher catcher;
    QWidget owner;
    Database db(QStringLiteral("startup"));
    onNextModal([](QWidget *setup) { qobject_cast<QDialog *>(setup)->accept(); });
    QElapsedTimer timer;
    timer.start();
    try {
        loadConfigAndConnect(owner, db);
        ADD_FAILURE() << "start-up went on without a database";
    } catch (const Terminated &t) {
        EXPECT_EQ(t.code, 0);
    }
    EXPECT_LT(timer.elapsed(), 5000);
    ASSERT_FALSE(prompter.messages.isEmpty());
    EXPECT_EQ(prompter.messages.front(), (test::ScriptedPrompter::Message{QStringLiteral("不能连接数据库"),
                                                                          QStringLiteral("错误"), MessageIcon::Error}));
    ASSERT_EQ(prompter.textInputs.size(), 1);
    EXPECT_EQ(prompter.textInputs.front().caption, QStringLiteral("输入密码"));
}

namespace {

class LoginRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        dbseed::SeedOptions o;
        o.target.databaseName = m_folder.path(QStringLiteral("pebbledb.db"));
        o.templatePath = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
        o.configPath = m_folder.path(QStringLiteral("Config.ini"));
        o.demoOrders = 40;
        dbseed::Seeder seeder([](const QString &) {});
        ASSERT_TRUE(seeder.run(o)) << seeder.error().toStdString();
        appState() = AppState();
    }

    WorkingFolder m_folder;
    test::ScriptedPrompter m_prompter;
    TerminateCatcher m_catcher;
};

} // namespace

TEST_F(LoginRoad, CancellingTheLoginEndsTheProgram)
{
    QWidget owner;
    Database db(QStringLiteral("road1"));
    onNextModal([](QWidget *login) { qobject_cast<QDialog *>(login)->reject(); });
    EXPECT_THROW(loadConfigAndConnect(owner, db), Terminated);
}

TEST_F(LoginRoad, StaffOneEndsStartUpWithAllRights)
{
    QWidget owner;
    Database db(QStringLiteral("road2"));
    onNextModal([](QWidget *login) {
        login->findChild<QLineEdit *>(QStringLiteral("edID"))->setText(QStringLiteral("1"));
        login->findChild<QPushButton *>(QStringLiteral("btOk"))->click();
    });
    loadConfigAndConnect(owner, db);
    EXPECT_EQ(appState().staffDwid, 1);
    EXPECT_EQ(appState().rights, kAllRights);
    EXPECT_TRUE(appState().serverNow.isValid());
    EXPECT_TRUE(db.isOpen());
}

namespace {

class MainWindowTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const QDateTime now = db().serverNow();
        appState() = AppState{1, kAllRights, now};
        appConfig() = AppConfig::defaults();
        appConfig().name = QStringLiteral("小天使儿童摄影");
        // Two design orders past the first threshold, one fresh.
        for (int days : {12, 6, 1}) {
            EditRow row = EditRow::append(ordersTable());
            row.set(u"status", 30);
            row.set(u"folder_dwid", 34);
            row.set(u"baby_name", QStringLiteral("宝宝%1").arg(days));
            row.set(u"zhizuo_date2", now.addDays(-days).addSecs(-60));
            db().post(row);
        }
        m_window = std::make_unique<MainWindow>(db());
        m_window->loadContents();
    }

    folders::FolderTreeWidget &tree() { return *child<folders::FolderTreeWidget>(*m_window, "MyTreeView"); }
    orders::OrderListView &folderList() { return *child<orders::OrderListView>(*m_window, "MyListView1"); }
    QAction &action(const char *objectName) { return *child<QAction>(*m_window, objectName); }
    // The lists' pop-up opening on the focused list, as if the user had opened it.
    void openOrderMenu() { Q_EMIT child<QMenu>(*m_window, "ListMenu2")->aboutToShow(); }

    test::ScriptedPrompter m_prompter;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace

TEST_P(MainWindowTest, OpensOnTheOverdueOrdersBelowTheLoadedTree)
{
    const QTreeWidget &folderTree = tree();
    ASSERT_EQ(folderTree.topLevelItemCount(), 2);
    EXPECT_EQ(folderTree.topLevelItem(0)->text(0), QStringLiteral("订单管理"));
    EXPECT_EQ(folderTree.topLevelItem(1)->text(0), QStringLiteral("超期警告"));
    EXPECT_GT(folderTree.topLevelItem(0)->childCount(), 3);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("小天使儿童摄影"));
    EXPECT_EQ(folderList().model()->rowCount(), 2);
    EXPECT_EQ(child<QLabel>(*m_window, "StatusPanel0")->text(), QStringLiteral("总共记录数2条"));

    // The top folders of one parent stand in caption order, not number order.
    const QTreeWidgetItem *orders = folderTree.topLevelItem(0);
    for (int i = 1; i < orders->childCount(); ++i)
        EXPECT_LE(gbk::compare(orders->child(i - 1)->text(0), orders->child(i)->text(0)), 0);
}

TEST_P(MainWindowTest, ForwardedCommandsObeyTheStateThePopUpLastSet)
{
    orders::OrderListView *list = &folderList();
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    list->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), list);

    // "清除..." from the main menu asks its question whenever it runs; answered No it changes nothing.
    const auto clearRuns = [&] {
        const qsizetype before = m_prompter.questions.size();
        m_prompter.answers.push_back(false);
        action("MainMenuClear").trigger();
        const bool ran = m_prompter.questions.size() > before;
        if (!ran)
            m_prompter.answers.pop_back();
        return ran;
    };
    // Every entry runs until the pop-up first opens.
    EXPECT_TRUE(clearRuns());

    // The pop-up opened with no row selected: the main menu's entry does nothing.
    list->clearSelection();
    openOrderMenu();
    EXPECT_FALSE(clearRuns());
    // Selecting a row alone changes nothing ...
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_FALSE(clearRuns());
    // ... until the pop-up opens again with the row selected.
    openOrderMenu();
    EXPECT_TRUE(clearRuns());
    EXPECT_EQ(list->model()->rowCount(), 2);
    // The payment entries are never switched off.
    list->clearSelection();
    openOrderMenu();
    EXPECT_TRUE(action("ListMenu2None").isEnabled());
}

TEST_P(MainWindowTest, CtrlAInAListSelectsEveryRow)
{
    orders::OrderListView *list = &folderList();
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    list->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), list->model()->rowCount());
    // The pop-up step ran before the selection: the row commands stay off until it opens again.
    EXPECT_FALSE(action("ListMenu2Edit").isEnabled());
}

TEST_P(MainWindowTest, StaffTableIsForStaffThreeOnly)
{
    action("MainMenuPower").trigger();
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(m_prompter.messages.front().text, QStringLiteral("没有足够的权限,如果问题依然存在,请与管理员联系"));
}

TEST_P(MainWindowTest, ALostConnectionOffersToReconnect)
{
    if (engine() != Engine::PostgreSql) {
        SUCCEED() << "only a server can go away";
        return;
    }
    setErrorHandler(ErrorHandler([this] { db().reopen(); }));
    test::PgServer::instance().stop();
    m_prompter.answers.push_back(true);
    QEventLoop loop;
    QTimer::singleShot(0, m_window.get(), [this] {
        test::PgServer::instance().start();
        tree().setCurrentItem(nullptr);
        tree().setCurrentItem(tree().topLevelItem(0)); // lists orders: fails
    });
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(m_prompter.questions.size(), 1);
    EXPECT_EQ(m_prompter.questions.front().text, QStringLiteral("网络已经断开,需要重新连接吗?"));
    EXPECT_TRUE(db().isOpen());
    EXPECT_NO_THROW(db().serverNow());
}

SD_INSTANTIATE_ENGINES(MainWindowTest);
