#include "common/inifile.h"
#include "dbseed/seeder.h"
#include "studiodesk/app/application.h"
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/app/startup.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/connectioncheck.h"
#include "studiodesk/core/credential.h"
#include "studiodesk/core/errorhandler.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/core/terminate.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/postgrestls.h"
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
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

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

// A server that cannot prove itself, or encryption settings that cannot be used: the
// message says what happened and what the administrator does, not only that it failed.
TEST(StartUp, AnUnprovenServerOrABadSslModeShowsWhatToDo)
{
    test::PgServer &pg = test::PgServer::instance();
    ConnectionSettings s = test::serverAdminSettings();
    s.userName = pg.md5User();
    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray(), QStringLiteral("不能连接数据库: ") + tlsAdvice(TlsFailure::NoScram, s)},
        {"disable", QStringLiteral("不能连接数据库: Config.ini 的 [DB_Server] 中 SSLMode=disable 不对")},
    };
    for (const auto &[mode, says] : cases) {
        SCOPED_TRACE(mode.toStdString());
        WorkingFolder folder;
        IniFile ini(folder.path(QStringLiteral("Config.ini")));
        const QString section = QStringLiteral("DB_Server");
        ASSERT_TRUE(ini.writeString(section, QStringLiteral("Engine"), QStringLiteral("postgresql")));
        ASSERT_TRUE(ini.writeInt(section, QStringLiteral("Port"), s.port));
        if (!mode.isEmpty()) {
            ASSERT_TRUE(ini.writeString(section, QStringLiteral("SSLMode"), QString::fromLatin1(mode)));
        }
        for (const auto &[key, value] :
             {std::pair{QStringLiteral("host"), s.host}, std::pair{QStringLiteral("UserName"), s.userName},
              std::pair{QStringLiteral("Password"), s.password},
              std::pair{QStringLiteral("DatabaseName"), s.databaseName}})
            ASSERT_TRUE(ini.writeString(section, key, encodeCredential(value)));
        test::ScriptedPrompter prompter;
        prompter.inputs.push_back(QString()); // the guard password
        TerminateCatcher catcher;
        QWidget owner;
        Database db(QStringLiteral("startup"));
        onNextModal([](QWidget *setup) { qobject_cast<QDialog *>(setup)->reject(); });
        EXPECT_THROW(loadConfigAndConnect(owner, db), Terminated);
        ASSERT_FALSE(prompter.messages.isEmpty());
        EXPECT_TRUE(prompter.messages.front().text.startsWith(says)) << prompter.messages.front().text.toStdString();
        EXPECT_EQ(prompter.messages.front().icon, MessageIcon::Error);
        QString checked;
        EXPECT_FALSE(checkConnection(folder.path(QStringLiteral("Config.ini")), checked));
        EXPECT_TRUE(checked.startsWith(says)) << checked.toStdString();
    }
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

const char kOldKeyHex[] = "1032547698BADCFE0123456789ABCDEF";
const char kNewKeyHex[] = "A55A00FF11EE22DD33CC44BB55AA6699";

// A workstation after a change of the credential key: its Config.ini names this test's
// database, every [DB_Server] value written under the old key, the guard of the server
// settings among them; the working folder is the Config.ini's, as the client is started.
class KeyChange : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        setKeyInForce(nullptr);
        m_oldCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QFileInfo(configPath()).absolutePath()));
        // SQLite's file lies beside Config.ini, named relative to it as dbseed writes it.
        const QString databaseName =
            engine() == Engine::Sqlite ? QFileInfo(settings().databaseName).fileName() : settings().databaseName;
        writeValues(databaseName);
        IniFile ini(configPath());
        ASSERT_TRUE(ini.writeString(QStringLiteral("DB_Server"), QStringLiteral("Engine"), engineName(engine())));
        ASSERT_TRUE(ini.writeInt(QStringLiteral("DB_Server"), QStringLiteral("Port"), settings().port));
        appState() = AppState();
    }
    void TearDown() override
    {
        QDir::setCurrent(m_oldCurrent);
        setKeyInForce(nullptr);
        EngineTest::TearDown();
    }

    QString configPath() const { return tempPath(QStringLiteral("Config.ini")); }

    void writeValues(const QString &databaseName) const
    {
        const idea::Key old = keyOf(kOldKeyHex);
        IniFile ini(configPath());
        const std::pair<QString, QString> values[] = {
            {QStringLiteral("host"), settings().host},
            {QStringLiteral("username"), settings().userName},
            {QStringLiteral("password"), settings().password},
            {QStringLiteral("DatabaseName"), databaseName},
            {QStringLiteral("SetupPassword"), QStringLiteral("Guard")},
        };
        for (const auto &[name, value] : values)
            ASSERT_TRUE(ini.writeString(QStringLiteral("DB_Server"), name, encodeCredential(value, old)));
    }

    // The key as the administrator sets it for the program: the variable, or nothing (the
    // built-in key).
    static void setKeyInForce(const char *hex)
    {
        qunsetenv("STUDIODESK_CREDENTIAL_KEY_FILE");
        if (hex != nullptr)
            qputenv("STUDIODESK_CREDENTIAL_KEY", hex);
        else
            qunsetenv("STUDIODESK_CREDENTIAL_KEY");
    }

    static idea::Key keyOf(const char *hex)
    {
        const QByteArray bytes = QByteArray::fromHex(hex);
        idea::Key key{};
        std::copy(bytes.begin(), bytes.end(), key.begin());
        return key;
    }

    // Whatever the stored values decode to under the key in force, a host name or a file
    // name of garbage among them: none of it is ever shown.
    QStringList decodedValues() const
    {
        const IniFile ini(configPath());
        QStringList decoded;
        for (const char *name : {"host", "UserName", "Password", "DatabaseName", "SetupPassword"}) {
            const QString text =
                decodeCredential(ini.readString(QStringLiteral("DB_Server"), QString::fromLatin1(name)));
            if (!text.isEmpty())
                decoded.append(text);
        }
        return decoded;
    }

    TerminateCatcher m_catcher;

private:
    QString m_oldCurrent;
};

} // namespace

// Started with the key the values were written with, the client connects and asks for the
// login; with any other it cannot connect, and both its messages say why and what to do, as
// does `studiodesk --check`.
TEST_P(KeyChange, TheMessagesSayTheSettingsWereWrittenUnderAnotherKey)
{
    const struct {
        const char *label;
        const char *keyHex;
        bool connects;
    } cases[] = {
        {"the key they were written with", kOldKeyHex, true},
        {"another key", kNewKeyHex, false},
        {"the built-in key", nullptr, false},
    };
    // The built-in key set by name: with no key set the program would take a key of the
    // user's own once one was made, and a single value under a random key passes for text
    // once in 38.
    const QByteArray builtInHex = credentialKeyDigits(defaultCredentialKey()).toLatin1();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        setKeyInForce(c.keyHex != nullptr ? c.keyHex : builtInHex.constData());
        test::ScriptedPrompter prompter;
        QWidget owner;
        Database db(QStringLiteral("keychange"));
        const QString hint = otherKeyHint(QDir::current().filePath(QStringLiteral("Config.ini")));
        QString checked;
        const bool checkConnects = checkConnection(configPath(), checked);
        if (c.connects) {
            onNextModal([](QWidget *login) { qobject_cast<QDialog *>(login)->reject(); });
            EXPECT_THROW(loadConfigAndConnect(owner, db), Terminated);
            EXPECT_TRUE(db.isOpen());
            EXPECT_TRUE(prompter.messages.isEmpty());
            EXPECT_TRUE(prompter.textInputs.isEmpty());
            EXPECT_TRUE(checkConnects);
            EXPECT_TRUE(checked.startsWith(QStringLiteral("连接成功"))) << checked.toStdString();
            continue;
        }
        // The administrator answers the guard with the password that was stored, in vain:
        // it reads as garbage too, and is not waived for it.
        prompter.inputs.push_back(QStringLiteral("Guard"));
        EXPECT_THROW(loadConfigAndConnect(owner, db), Terminated);
        EXPECT_EQ(prompter.textInputs.size(), 1);
        const QList<test::ScriptedPrompter::Message> expected{
            {QStringLiteral("不能连接数据库\n\n") + hint, QStringLiteral("错误"), MessageIcon::Error},
            {QStringLiteral("密码错误,系统即将退出\n\n") + hint, QStringLiteral("密码错误"), MessageIcon::Error},
        };
        EXPECT_EQ(prompter.messages, expected);

        EXPECT_FALSE(checkConnects);
        EXPECT_EQ(checked, QStringLiteral("不能连接数据库\n\n") + hint) << checked.toStdString();
        for (const QString &decoded : decodedValues()) {
            EXPECT_FALSE(checked.contains(decoded));
            for (const auto &m : prompter.messages)
                EXPECT_FALSE(m.text.contains(decoded));
        }
    }
}

// A failure that has nothing to do with the key says nothing about one: the values are
// readable, the database they name is gone; the guard opens with its password.
TEST_P(KeyChange, AMissingDatabaseUnderTheKeyInForceSaysNothingOfKeys)
{
    setKeyInForce(kOldKeyHex);
    writeValues(engine() == Engine::Sqlite ? QStringLiteral("gone.db") : QStringLiteral("sdtest_gone"));
    test::ScriptedPrompter prompter;
    prompter.inputs.push_back(QStringLiteral("Guard"));
    QWidget owner;
    Database db(QStringLiteral("keychange"));
    onNextModal([](QWidget *setup) { qobject_cast<QDialog *>(setup)->reject(); });
    EXPECT_THROW(loadConfigAndConnect(owner, db), Terminated);
    EXPECT_EQ(prompter.messages, (QList<test::ScriptedPrompter::Message>{
                                     {QStringLiteral("不能连接数据库"), QStringLiteral("错误"), MessageIcon::Error}}));
    EXPECT_EQ(prompter.textInputs.size(), 1);

    QString checked;
    EXPECT_FALSE(checkConnection(configPath(), checked));
    EXPECT_TRUE(checked.startsWith(QStringLiteral("不能连接数据库"))) << checked.toStdString();
    EXPECT_FALSE(checked.contains(QStringLiteral("STUDIODESK_CREDENTIAL_KEY"))) << checked.toStdString();
}

SD_INSTANTIATE_ENGINES(KeyChange);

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
    ASSERT_EQ(folderTree.topLevelItemCount(), 3);
    EXPECT_EQ(folderTree.topLevelItem(0)->text(0), QStringLiteral("订单管理"));
    EXPECT_EQ(folderTree.topLevelItem(1)->text(0), QStringLiteral("超期警告"));
    EXPECT_EQ(folderTree.topLevelItem(2)->text(0), QStringLiteral("生日提醒 (14天)"));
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
