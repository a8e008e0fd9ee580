#include "common/inifile.h"
#include "common/passwordhash.h"
#include "setup/widgets/setupwizard.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/terminate.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/staffaccess.h"
#include "studiodesk/data/statements.h"
#include "tests/setup/fakemedium.h"
#include "tests/support/findchild.h"
#include "tests/support/pgserver.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace sd;
using namespace sd::setup;
using sd::test::child;

namespace {

const QString kPassword = QStringLiteral("店长2026");

class WizardTest : public ::testing::Test {
protected:
    std::unique_ptr<SetupWizard> makeWizard(ProgramRunner runner = [](const OutsideProgram &) {
        return ProgramResult{};
    })
    {
        auto wizard = std::make_unique<SetupWizard>(m_medium.folders(), std::move(runner));
        wizard->confirmExit = [this](QWidget *) {
            ++m_asked;
            return m_answerExit;
        };
        wizard->openDocument = [this](const QString &path) { m_opened.append(path); };
        wizard->show();
        return wizard;
    }
    static bool askingForPassword(SetupWizard &w)
    {
        return w.pageIndex() == 4 && child<QLineEdit>(w, "edAdminPsw")->isVisible();
    }
    // The user types, so that the boxes see their edits as a user's: Chinese comes from an
    // input method, which hands over whole words.
    static void type(SetupWizard &w, const QString &password, const QString &confirmation)
    {
        for (const auto &[name, text] : {std::pair{"edAdminPsw", password}, std::pair{"edAdminPsw2", confirmation}}) {
            auto *edit = child<QLineEdit>(w, name);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            if (text.isEmpty())
                continue;
            QInputMethodEvent typed;
            typed.setCommitString(text);
            QCoreApplication::sendEvent(edit, &typed);
            EXPECT_EQ(edit->text(), text);
        }
    }
    // Through the pages to the installation, which runs; a password is given when asked.
    static void toInstallPage(SetupWizard &w, const QString &password = kPassword)
    {
        for (int i = 0; i < 4; ++i)
            child<QPushButton>(w, "btNext")->click();
        if (askingForPassword(w)) {
            type(w, password, password);
            child<QPushButton>(w, "btNext")->click();
        }
    }
    static data::ConnectionSettings postgres()
    {
        data::ConnectionSettings s;
        s.engine = data::Engine::PostgreSql;
        s.host = QStringLiteral("127.0.0.1");
        s.userName = QStringLiteral("studio");
        s.databaseName = QStringLiteral("pebbledb");
        return s;
    }

    test::FakeMedium m_medium;
    test::ScriptedPrompter m_prompter;
    int m_asked = 0;
    bool m_answerExit = false;
    QStringList m_opened;
};

TEST_F(WizardTest, ButtonsFollowThePages)
{
    auto w = makeWizard();
    auto *back = child<QPushButton>(*w, "btBack");
    auto *next = child<QPushButton>(*w, "btNext");
    auto *cancel = child<QPushButton>(*w, "btCancel");
    EXPECT_EQ(w->pageIndex(), 0);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_EQ(child<QLineEdit>(*w, "edPath")->text(), m_medium.folders().install);

    next->click();
    EXPECT_EQ(next->text(), QStringLiteral("是(&Y)"));
    EXPECT_EQ(cancel->text(), QStringLiteral("否(&N)"));
    // "否" asks; going on keeps the licence page as it was.
    cancel->click();
    EXPECT_EQ(m_asked, 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pageIndex(), 1);
    EXPECT_EQ(next->text(), QStringLiteral("是(&Y)"));

    next->click();
    EXPECT_EQ(next->text(), QStringLiteral("下一步(&N)>"));
    back->click();
    EXPECT_EQ(cancel->text(), QStringLiteral("否(&N)"));
    back->click();
    EXPECT_EQ(next->text(), QStringLiteral("下一步(&N)>"));
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
    EXPECT_FALSE(back->isEnabled());

    for (int i = 0; i < 3; ++i)
        next->click();
    ASSERT_EQ(w->pageIndex(), 3);
    child<QCheckBox>(*w, "cbClient")->setChecked(false);
    child<QCheckBox>(*w, "cbServer")->setChecked(false);
    EXPECT_FALSE(next->isEnabled());
    child<QCheckBox>(*w, "cbServer")->setChecked(true);
    EXPECT_TRUE(next->isEnabled());
}

TEST_F(WizardTest, BrowsingReplacesThePathAndCancellingKeepsIt)
{
    auto w = makeWizard();
    QString answer = QStringLiteral("/srv/studio");
    w->browseFolder = [&](QWidget *, const QString &) { return answer; };
    for (int i = 0; i < 2; ++i) // to the folder page
        child<QPushButton>(*w, "btNext")->click();
    auto *browse = child<QPushButton>(*w, "btBrowse");
    auto *path = child<QLineEdit>(*w, "edPath");
    browse->click();
    EXPECT_EQ(path->text(), QStringLiteral("/srv/studio"));
    EXPECT_EQ(w->folders().install, QStringLiteral("/srv/studio"));
    answer.clear();
    browse->click();
    EXPECT_EQ(path->text(), QStringLiteral("/srv/studio"));
    path->setText(QStringLiteral("typed"));
    EXPECT_EQ(w->folders().install, QStringLiteral("typed"));
}

TEST_F(WizardTest, TheInstallingPageAsksForTheAdministratorsPasswordFirst)
{
    m_medium.putStandard({QStringLiteral("studiodesk")});
    QList<OutsideProgram> ran;
    auto w = makeWizard([&](const OutsideProgram &p) {
        ran.append(p);
        return ProgramResult{};
    });
    auto *next = child<QPushButton>(*w, "btNext");
    auto *back = child<QPushButton>(*w, "btBack");
    auto *warning = child<QLabel>(*w, "lbPswWarning");
    for (int i = 0; i < 4; ++i)
        next->click();
    ASSERT_TRUE(askingForPassword(*w));
    EXPECT_EQ(next->text(), QStringLiteral("安装(&I)"));
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(warning->isVisible());
    EXPECT_EQ(child<QLineEdit>(*w, "edAdminPsw")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>(*w, "edAdminPsw2")->echoMode(), QLineEdit::Password);

    // Each attempt that is not taken says why on the page and installs nothing.
    const struct {
        const char *what;
        QString password;
        QString confirmation;
        const char *says;
    } refused[] = {
        {"typed differently", QStringLiteral("店长2026"), QStringLiteral("店长2025"), "不一样"},
        {"one box only", QString(), QStringLiteral("x"), "不一样"},
        {"empty, the first time", QString(), QString(), "没有设定密码"},
    };
    for (const auto &r : refused) {
        type(*w, r.password, r.confirmation);
        EXPECT_FALSE(warning->isVisible()) << r.what; // an edit takes the old warning away
        next->click();
        EXPECT_TRUE(askingForPassword(*w)) << r.what;
        EXPECT_TRUE(warning->isVisible()) << r.what;
        EXPECT_TRUE(warning->text().contains(QString::fromUtf8(r.says))) << r.what;
        EXPECT_TRUE(ran.isEmpty()) << r.what;
    }
    // The warning of the empty password holds only for the boxes as they were: a letter
    // typed and taken back asks again.
    auto *first = child<QLineEdit>(*w, "edAdminPsw");
    QTest::keyClicks(first, QStringLiteral("a"));
    QTest::keyClick(first, Qt::Key_Backspace);
    EXPECT_FALSE(warning->isVisible());
    next->click();
    EXPECT_TRUE(warning->isVisible());
    EXPECT_TRUE(ran.isEmpty());

    // Back to the type page and on again: the buttons are the pages' own.
    back->click();
    EXPECT_EQ(w->pageIndex(), 3);
    EXPECT_EQ(next->text(), QStringLiteral("下一步(&N)>"));
    next->click();
    ASSERT_TRUE(askingForPassword(*w));
    EXPECT_FALSE(warning->isVisible());

    // The empty password after its warning: Next again installs with it.
    type(*w, QString(), QString());
    next->click();
    EXPECT_TRUE(ran.isEmpty());
    next->click();
    ASSERT_EQ(ran.size(), 1);
    EXPECT_EQ(ran.front().input, QByteArray("\n"));
    EXPECT_EQ(w->pageIndex(), 5);

    // A password typed twice alike goes to dbseed on its input, and leaves the boxes.
    ran.clear();
    auto typed = makeWizard([&](const OutsideProgram &p) {
        ran.append(p);
        return ProgramResult{};
    });
    toInstallPage(*typed, kPassword);
    ASSERT_EQ(ran.size(), 1);
    EXPECT_EQ(ran.front().input, (kPassword + QLatin1Char('\n')).toUtf8());
    EXPECT_FALSE(ran.front().arguments.join(QLatin1Char(' ')).contains(kPassword));
    EXPECT_TRUE(child<QLineEdit>(*typed, "edAdminPsw")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(*typed, "edAdminPsw2")->text().isEmpty());
}

TEST_F(WizardTest, TheChosenPartsRunServerFirstThenTheFinishPageOpensTheManual)
{
    m_medium.putStandard({QStringLiteral("studiodesk"), QString::fromUtf8(kManualName)});
    QStringList ran;
    auto w = makeWizard([&](const OutsideProgram &p) {
        ran.append(QFileInfo(p.program).fileName());
        return ProgramResult{};
    });
    for (int i = 0; i < 3; ++i)
        child<QPushButton>(*w, "btNext")->click();
    child<QCheckBox>(*w, "cbServer")->setChecked(false);
    child<QPushButton>(*w, "btNext")->click(); // runs the steps: no password to ask
    EXPECT_TRUE(ran.isEmpty());                // client only: no database programs
    EXPECT_EQ(w->pageIndex(), 5);
    EXPECT_EQ(child<QPushButton>(*w, "btNext")->text(), QStringLiteral("完成(&F)"));
    EXPECT_FALSE(child<QPushButton>(*w, "btCancel")->isEnabled());
    EXPECT_EQ(child<QProgressBar>(*w, "ProgressBar")->value(), 2);

    child<QPushButton>(*w, "btNext")->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(m_opened.size(), 1);
    EXPECT_TRUE(m_opened.front().endsWith(QString::fromUtf8(kManualName)));

    // Both parts from a PostgreSQL medium: the server's programs come first, then the client's files.
    m_medium.putConfig(postgres());
    auto both = makeWizard([&](const OutsideProgram &p) {
        ran.append(QFileInfo(p.program).fileName());
        return ProgramResult{};
    });
    toInstallPage(*both);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("setup"), QStringLiteral("systemctl"), QStringLiteral("dbseed")}));
    const auto *steps = child<QListWidget>(*both, "lbSteps");
    EXPECT_EQ(steps->item(steps->count() - 1)->text(), QStringLiteral("正在复制") + QString::fromUtf8(kManualName));
    // The close box on the finish page ends without asking.
    child<QCheckBox>(*both, "cbManual")->setChecked(false);
    const int asked = m_asked;
    both->close();
    EXPECT_FALSE(both->isVisible());
    EXPECT_EQ(m_asked, asked);
}

TEST_F(WizardTest, LeavingWhileTheStepsRunLetsThemEndAndSkipsTheFinishPage)
{
    m_medium.putStandard({QStringLiteral("studiodesk"), QString::fromUtf8(kManualName)});
    m_answerExit = true;
    std::unique_ptr<SetupWizard> w;
    bool closedDuringRun = false;
    w = makeWizard([&](const OutsideProgram &) {
        // While the worker runs, the user closes the window; the question is answered "exit".
        if (!closedDuringRun) {
            closedDuringRun = true;
            QTimer::singleShot(0, w.get(), [&] { w->close(); });
        }
        QThread::msleep(40);
        return ProgramResult{};
    });
    toInstallPage(*w);
    EXPECT_EQ(m_asked, 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_NE(w->pageIndex(), 5);
    EXPECT_TRUE(m_opened.isEmpty());
    // The server part ran to its end; the client part did not start.
    EXPECT_TRUE(QDir(m_medium.folders().install).exists(QStringLiteral("pebbledb.bak")));
    EXPECT_FALSE(QDir(m_medium.folders().install).exists(QStringLiteral("studiodesk")));
}

// Real runs, one per engine: a medium made of the programs just built, the real processes,
// an engine setup and a systemctl that only record that they ran, dbseed creating the
// database (for PostgreSQL on the suite's throw-away server, standing in for the system
// one), and the installed client reaching it with the password given on the page.
class RealMediumTest : public WizardTest, public ::testing::WithParamInterface<data::Engine> {
protected:
    void TearDown() override
    {
        if (!m_pgDatabase.isEmpty())
            test::PgServer::instance().dropDatabase(m_pgDatabase);
    }
    QString m_pgDatabase;
};

TEST_P(RealMediumTest, InstallsAClientThatReachesItsNewDatabase)
{
    const QDir source(m_medium.folders().source);
    const auto copy = [&](const QString &from, const QString &to) {
        QDir().mkpath(QFileInfo(source.filePath(to)).absolutePath());
        ASSERT_TRUE(QFile::copy(from, source.filePath(to))) << to.toStdString();
    };
    copy(QStringLiteral(SD_STUDIODESK_BIN), QStringLiteral("client/studiodesk"));
    copy(test::sourcePath(QStringLiteral("docs/manual/") + QString::fromUtf8(kManualName)),
         QStringLiteral("client/") + QString::fromUtf8(kManualName));
    copy(QStringLiteral(SD_DBSEED_BIN), QStringLiteral("dbseed"));
    copy(test::sourcePath(QStringLiteral("dbseed/pebbledb.bak")), QStringLiteral("pebbledb.bak"));
    if (GetParam() == data::Engine::Sqlite) {
        // The medium's own Config.ini, as the build puts it on the medium.
        copy(test::sourcePath(QStringLiteral("setup/medium/Config.ini")), QStringLiteral("client/Config.ini"));
    } else {
        test::PgServer &server = test::PgServer::instance();
        m_pgDatabase = server.createDatabase();
        server.dropDatabase(m_pgDatabase); // dbseed creates it
        data::ConnectionSettings named;
        named.engine = data::Engine::PostgreSql;
        named.host = server.host();
        named.port = server.port();
        named.userName = server.superUser();
        named.password = server.password();
        named.databaseName = m_pgDatabase;
        m_medium.putConfig(named);
    }

    QTemporaryDir bin;
    const QString log = bin.filePath(QStringLiteral("ran"));
    const auto recording = [&](const QString &path, const QString &name) {
        test::writeFile(path, QStringLiteral("#!/bin/sh\necho \"%1 $*\" >> '%2'\n").arg(name, log).toUtf8());
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    };
    QDir().mkpath(source.filePath(QStringLiteral("dbengine")));
    recording(source.filePath(QStringLiteral("dbengine/setup")), QStringLiteral("setup"));
    recording(bin.filePath(QStringLiteral("systemctl")), QStringLiteral("systemctl"));
    // The installer starts the system's systemctl; this machine's service manager is not
    // the test's to use, so the runner hands that one call to the recording stand-in.
    const QString standIn = bin.filePath(QStringLiteral("systemctl"));
    const ProgramRunner real = processRunner();
    // Nothing is taken from the working folder: the test's own stays where it is.
    auto w = makeWizard([real, standIn](const OutsideProgram &p) {
        if (p.program != systemctlPath())
            return real(p);
        OutsideProgram redirected = p;
        redirected.program = standIn;
        return real(redirected);
    });
    toInstallPage(*w, kPassword);

    EXPECT_EQ(w->pageIndex(), 5);
    EXPECT_TRUE(m_prompter.messages.isEmpty()) << m_prompter.messages.value(0).text.toStdString() << "\n"
                                               << [&] {
                                                      QStringList lines;
                                                      const auto *steps = child<QListWidget>(*w, "lbSteps");
                                                      for (int i = 0; i < steps->count(); ++i)
                                                          lines.append(steps->item(i)->text());
                                                      return lines.join(QLatin1Char('\n')).toStdString();
                                                  }();
    QFile ran(log);
    const QString engineStages = ran.open(QIODevice::ReadOnly) ? QString::fromUtf8(ran.readAll()) : QString();
    EXPECT_EQ(engineStages,
              GetParam() == data::Engine::Sqlite ? QString() : QStringLiteral("setup \nsystemctl start postgresql\n"));

    const QDir install(m_medium.folders().install);
    ASSERT_TRUE(install.exists(QStringLiteral("studiodesk")));
    ASSERT_TRUE(install.exists(QStringLiteral("Config.ini")));
    // Without an installation key on the computer the installation has its own beside the
    // client, the installing user's alone like the Config.ini written under it, which the
    // built-in key cannot open.
    const QString keyFile = install.filePath(QStringLiteral("credential.key"));
    for (const QString &secret : {keyFile, install.filePath(QStringLiteral("Config.ini"))}) {
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &status), 0) << secret.toStdString();
        EXPECT_EQ(status.st_mode & 0777U, 0600U) << secret.toStdString();
    }
    const IniFile installed(install.filePath(QStringLiteral("Config.ini")));
    qputenv("STUDIODESK_CREDENTIAL_KEY_FILE", QFile::encodeName(keyFile));
    data::ConnectionSettings settings = readConnectionSettings(installed);
    qunsetenv("STUDIODESK_CREDENTIAL_KEY_FILE");
    // The built-in key cannot open it: under that key its database reads as something
    // else (asked of the value itself; whether a wrong key's block looks like text is a
    // matter of chance for a file of one or two values).
    setCredentialKey(defaultCredentialKey());
    const QString underBuiltIn = readConnectionSettings(installed).databaseName;
    setCredentialKey(std::nullopt);
    EXPECT_NE(underBuiltIn, settings.databaseName);
    ASSERT_EQ(settings.engine, GetParam());
    if (GetParam() == data::Engine::Sqlite) {
        EXPECT_EQ(settings.databaseName, QStringLiteral("pebbledb.db"));
        ASSERT_TRUE(install.exists(settings.databaseName));
        settings.databaseName = install.filePath(settings.databaseName);
    } else {
        EXPECT_EQ(settings.databaseName, m_pgDatabase);
    }
    {
        data::Database db(QStringLiteral("installed"));
        db.open(settings);
        for (int admin : {1, 3}) {
            EXPECT_TRUE(data::checkStaffPassword(db, admin, kPassword)) << admin;
            EXPECT_FALSE(data::checkStaffPassword(db, admin, QString())) << admin;
        }
        db.close();
    }

    QProcess client;
    client.setWorkingDirectory(install.path());
    client.start(install.filePath(QStringLiteral("studiodesk")), {QStringLiteral("--check")});
    ASSERT_TRUE(client.waitForFinished(30000));
    EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardOutput().toStdString();

    // The import's menu entry starts the installed dbseed on the installed Config.ini in a
    // terminal; run again, it leaves the database alone and says so.
    QFile entryFile(QDir(m_medium.folders().menu).filePath(QStringLiteral("数据库导入.desktop")));
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
    QMap<QString, QString> entry;
    for (const QString &line : QString::fromUtf8(entryFile.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            entry.insert(line.left(equals), line.mid(equals + 1));
    }
    EXPECT_EQ(entry.value(QStringLiteral("Terminal")), QStringLiteral("true"));
    const QStringList command = QProcess::splitCommand(entry.value(QStringLiteral("Exec")));
    ASSERT_FALSE(command.isEmpty());
    EXPECT_EQ(command.front(), install.filePath(QStringLiteral("dbseed")))
        << entry.value(QStringLiteral("Exec")).toStdString();
    QProcess again;
    again.setWorkingDirectory(entry.value(QStringLiteral("Path")));
    again.setProcessChannelMode(QProcess::MergedChannels);
    again.start(command.front(), command.mid(1));
    again.write("another\n");
    again.closeWriteChannel();
    ASSERT_TRUE(again.waitForFinished(60000));
    const QString said = QString::fromUtf8(again.readAll());
    EXPECT_EQ(again.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("已经存在"))) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, RealMediumTest, ::testing::Values(data::Engine::Sqlite, data::Engine::PostgreSql),
                         [](const ::testing::TestParamInfo<data::Engine> &engine) {
                             return engine.param == data::Engine::Sqlite ? "Sqlite" : "PostgreSql";
                         });

} // namespace
