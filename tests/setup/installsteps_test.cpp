#include "common/inifile.h"
#include "setup/core/installsteps.h"
#include "setup/core/shortcut.h"
#include "studiodesk/core/terminate.h"
#include "tests/setup/fakemedium.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>

#include <sys/stat.h>

using namespace sd;
using namespace sd::setup;

namespace {

struct Ended {
    int code;
};

// What the installation page shows, kept as a log.
class RecordingProgress final : public InstallProgress {
public:
    QStringList steps;
    QStringList list;
    QList<int> values; // the bar after every change
    int value = 0;

    void showStep(const QString &text) override { steps.append(text); }
    void addToList(const QString &text) override { list.append(text); }
    void addProgress(int amount) override { record(value + amount); }
    void setProgress(int v) override
    {
        if (v != value)
            record(v);
    }
    void processEvents() override { QCoreApplication::processEvents(); }

private:
    void record(int v)
    {
        value = v;
        values.append(v);
    }
};

class InstallStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setTerminateHook([](int code) { throw Ended{code}; });
    }
    void TearDown() override { setTerminateHook({}); }

    // Records what it is asked to start; each program ends as `results` says (in the
    // order started), or well.
    ProgramRunner recorder()
    {
        return [this](const OutsideProgram &p) {
            std::lock_guard lock(m_mutex);
            m_started.append(p);
            return m_results.isEmpty() ? ProgramResult{} : m_results.takeFirst();
        };
    }
    QList<OutsideProgram> started()
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }
    void endPrograms(const QList<ProgramResult> &results)
    {
        std::lock_guard lock(m_mutex);
        m_results = results;
    }

    static data::ConnectionSettings postgres()
    {
        data::ConnectionSettings s;
        s.engine = data::Engine::PostgreSql;
        s.host = QStringLiteral("192.168.1.10");
        s.userName = QStringLiteral("studio");
        s.password = QStringLiteral("角色密码");
        s.databaseName = QStringLiteral("pebbledb");
        return s;
    }

    test::FakeMedium m_medium;
    RecordingProgress m_progress;
    test::ScriptedPrompter m_prompter;

private:
    std::mutex m_mutex;
    QList<OutsideProgram> m_started;
    QList<ProgramResult> m_results;
};

TEST_F(InstallStepsTest, ServerPartCopiesMakesShortcutsAndSeedsASqliteDatabaseBesideTheClient)
{
    m_medium.putStandard({});
    InstallSteps steps(m_medium.folders(), m_progress, recorder());
    steps.serverPart(QStringLiteral("店长 2026"));

    const InstallFolders &f = m_medium.folders();
    EXPECT_TRUE(QFile::exists(m_medium.inInstall(QStringLiteral("dbseed"))));
    EXPECT_TRUE(QFileInfo(m_medium.inInstall(QStringLiteral("dbseed"))).isExecutable());
    EXPECT_TRUE(QFile::exists(m_medium.inInstall(QStringLiteral("pebbledb.bak"))));
    // The menu and desktop folders had no parents: the whole paths are made.
    for (const QString &folder : {f.menu, f.desktop})
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("数据库导入.desktop")))) << folder.toStdString();

    // SQLite needs no engine and no service: only dbseed runs, told what to make and where.
    const QList<OutsideProgram> programs = started();
    ASSERT_EQ(programs.size(), 1);
    const OutsideProgram &seed = programs.front();
    EXPECT_EQ(seed.program, m_medium.inSource(QStringLiteral("dbseed")));
    EXPECT_EQ(
        seed.arguments,
        (QStringList{QStringLiteral("--engine"), QStringLiteral("sqlite"), QStringLiteral("--database"),
                     m_medium.inInstall(QStringLiteral("pebbledb.db")), QStringLiteral("--template"),
                     m_medium.inSource(QStringLiteral("pebbledb.bak")), QStringLiteral("--write-config"),
                     m_medium.inInstall(QStringLiteral("Config.ini")), QStringLiteral("--admin-password-stdin")}));
    // The password goes in on standard input, never on the command line.
    EXPECT_EQ(seed.input, QStringLiteral("店长 2026\n").toUtf8());
    EXPECT_FALSE(seed.arguments.join(QLatin1Char(' ')).contains(QStringLiteral("店长")));
    EXPECT_EQ(steps.stage(), 3);
    EXPECT_TRUE(m_prompter.messages.isEmpty());

    EXPECT_EQ(m_progress.list, (QStringList{QStringLiteral("正在复制dbseed"), QStringLiteral("正在复制pebbledb.bak"),
                                            QStringLiteral("正在安装数据库组件,请等待......")}));
    // Two copies, then the stages' fixed values; a fast worker may skip the middle ones.
    ASSERT_GE(m_progress.values.size(), 2);
    EXPECT_EQ(m_progress.values.mid(0, 2), (QList<int>{1, 2}));
    for (int v : m_progress.values.mid(2))
        EXPECT_TRUE(v >= 1 && v <= 3) << v;
}

TEST_F(InstallStepsTest, TheMediumsConfigSaysWhichEngineAndDatabaseTheServerPartMakes)
{
    const InstallFolders &f = m_medium.folders();
    // The system's own by its absolute path, on a computer without one too.
    const QString systemctl = systemctlPath();
    data::ConnectionSettings sqliteNamed;
    sqliteNamed.databaseName = QStringLiteral("影楼.db");
    // A Config.ini value holds 16 bytes: room for a short absolute path only.
    data::ConnectionSettings sqliteElsewhere;
    sqliteElsewhere.databaseName = QStringLiteral("/srv/studio.db");
    const struct {
        const char *what;
        std::optional<data::ConnectionSettings> config;
        QStringList engineStages; // the programs of the first two stages, or none
        QStringList target;       // what dbseed is told to make
    } cases[] = {
        {"no Config.ini",
         std::nullopt,
         {},
         {QStringLiteral("--engine"), QStringLiteral("sqlite"), QStringLiteral("--database"),
          m_medium.inInstall(QStringLiteral("pebbledb.db"))}},
        {"a SQLite file of its own name",
         sqliteNamed,
         {},
         {QStringLiteral("--engine"), QStringLiteral("sqlite"), QStringLiteral("--database"),
          m_medium.inInstall(QStringLiteral("影楼.db"))}},
        {"a SQLite file elsewhere",
         sqliteElsewhere,
         {},
         {QStringLiteral("--engine"), QStringLiteral("sqlite"), QStringLiteral("--database"),
          sqliteElsewhere.databaseName}},
        {"PostgreSQL",
         postgres(),
         {m_medium.inSource(QStringLiteral("dbengine/setup")), systemctl},
         {QStringLiteral("--config"), m_medium.inSource(QStringLiteral("client/Config.ini"))}},
    };
    for (const auto &c : cases) {
        QFile::remove(m_medium.inSource(QStringLiteral("client/Config.ini")));
        if (c.config)
            m_medium.putConfig(*c.config);
        const auto programs = serverPrograms(f, QStringLiteral("pw"));
        QStringList engineStages;
        for (std::size_t i = 0; i < 2; ++i) {
            if (programs.at(i))
                engineStages.append(programs.at(i)->program);
        }
        EXPECT_EQ(engineStages, c.engineStages) << c.what;
        if (programs.at(1)) {
            EXPECT_EQ(programs.at(1)->arguments, (QStringList{QStringLiteral("start"), QStringLiteral("postgresql")}));
        }
        ASSERT_TRUE(programs.at(2)) << c.what;
        EXPECT_EQ(programs.at(2)->arguments.mid(0, c.target.size()), c.target) << c.what;
        EXPECT_EQ(programs.at(2)->arguments.mid(c.target.size()),
                  (QStringList{QStringLiteral("--template"), m_medium.inSource(QStringLiteral("pebbledb.bak")),
                               QStringLiteral("--write-config"), m_medium.inInstall(QStringLiteral("Config.ini")),
                               QStringLiteral("--admin-password-stdin")}))
            << c.what;
        // Neither the administrators' nor the database's password stands on a command line.
        for (const auto &program : programs) {
            if (program) {
                const QString line = program->arguments.join(QLatin1Char(' '));
                EXPECT_FALSE(line.contains(QStringLiteral("pw")) || line.contains(QStringLiteral("角色密码")))
                    << c.what;
            }
        }
    }
}

TEST_F(InstallStepsTest, TheStagesShowOneAfterAnotherWhileTheWorkerWaits)
{
    m_medium.putStandard({});
    m_medium.putConfig(postgres());
    // Each program takes a moment, so the window thread sees every stage.
    ProgramRunner slow = [](const OutsideProgram &) {
        QThread::msleep(60);
        return ProgramResult{};
    };
    InstallSteps steps(m_medium.folders(), m_progress, slow);
    steps.serverPart(QStringLiteral("pw"));
    EXPECT_EQ(m_progress.values, (QList<int>{1, 2, 1, 2, 3}));
    EXPECT_TRUE(m_progress.steps.contains(QStringLiteral("正在启动数据库服务器,请等待......")));
    EXPECT_EQ(m_progress.steps.back(), QStringLiteral("正在导入数据模板,请等待......"));
}

TEST_F(InstallStepsTest, WhatTheStagesReportIsShownAndAFailureIsSaid)
{
    m_medium.putStandard({});
    m_medium.putConfig(postgres());
    const QString seedReport = QStringLiteral("创建数据库 pebbledb\n已创建数据表\n"
                                              "注意: 工号 1 和 3 现在没有密码 (空密码即可登录)\n");
    const struct {
        const char *what;
        QList<ProgramResult> results; // engine setup, service start, dbseed
        QStringList failures;
    } cases[] = {
        {"all well", {{}, {}, {true, 0, seedReport + QStringLiteral("已写入 Config.ini\n完成。\n")}}, {}},
        {"no engine setup on the medium",
         {{false, 0, QStringLiteral("No such file")}, {}, {true, 0, seedReport}},
         {QStringLiteral("安装数据库组件失败: 不能启动 ") + m_medium.inSource(QStringLiteral("dbengine/setup"))}},
        {"the service and the import fail",
         {{true, 0, QStringLiteral("lots\nof apt output\n")},
          {true, 1, QStringLiteral("Failed to start postgresql.service: Unit not found.\n")},
          {true, 1, QStringLiteral("dbseed: 数据库 pebbledb 已经存在, 没有覆盖它。\n")}},
         {QStringLiteral("启动数据库服务器失败: Failed to start postgresql.service: Unit not found."),
          QStringLiteral("导入数据模板失败: dbseed: 数据库 pebbledb 已经存在, 没有覆盖它。")}},
        {"dbseed crashes silently", {{}, {}, {true, -1, {}}}, {QStringLiteral("导入数据模板失败")}},
    };
    for (const auto &c : cases) {
        RecordingProgress progress;
        test::ScriptedPrompter prompter;
        endPrograms(c.results);
        InstallSteps steps(m_medium.folders(), progress, recorder());
        steps.serverPart({});
        // dbseed's own lines, the warning of the empty password among them, stand in the list.
        for (const QString &line : c.results.at(2).output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            EXPECT_TRUE(progress.list.contains(line)) << c.what << ": " << line.toStdString();
        EXPECT_FALSE(progress.list.contains(QStringLiteral("lots"))) << c.what;
        for (const QString &failure : c.failures)
            EXPECT_TRUE(progress.list.contains(failure)) << c.what << ": " << failure.toStdString();
        if (c.failures.isEmpty()) {
            EXPECT_TRUE(prompter.messages.isEmpty()) << c.what;
            continue;
        }
        ASSERT_EQ(prompter.messages.size(), 1) << c.what;
        EXPECT_EQ(prompter.messages.front().text,
                  QStringLiteral("服务器端程序没有安装完成:\n") + c.failures.join(QLatin1Char('\n')));
        EXPECT_EQ(prompter.messages.front().caption, QStringLiteral("错误"));
    }
}

TEST_F(InstallStepsTest, AMissingServerFileFailsItsCopyAndTheRestGoesOn)
{
    m_medium.put(QStringLiteral("pebbledb.bak"));
    InstallSteps steps(m_medium.folders(), m_progress, recorder());
    steps.serverPart({});
    EXPECT_EQ(m_progress.list.mid(0, 3), (QStringList{QStringLiteral("正在复制dbseed"), QStringLiteral("复制文件失败"),
                                                      QStringLiteral("正在复制pebbledb.bak")}));
    EXPECT_EQ(started().size(), 1);
}

TEST_F(InstallStepsTest, ClientPartCopiesTheFilesOfTheClientFolderOnly)
{
    m_medium.putStandard({QStringLiteral("studiodesk"), QStringLiteral("Config.ini"), QString::fromUtf8(kManualName)});
    m_medium.put(QStringLiteral("client/plugins/ignored.so"));
    InstallSteps steps(m_medium.folders(), m_progress, recorder());
    steps.clientPart();

    EXPECT_EQ(m_progress.list.size(), 3);
    for (const QString &line : m_progress.list)
        EXPECT_TRUE(line.startsWith(QStringLiteral("正在复制"))) << line.toStdString();
    EXPECT_EQ(m_progress.values, (QList<int>{1, 2, 3}));
    const QDir install(m_medium.folders().install);
    EXPECT_TRUE(install.exists(QStringLiteral("Config.ini")));
    EXPECT_FALSE(install.exists(QStringLiteral("plugins")));
    EXPECT_TRUE(QDir(m_medium.folders().menu).exists(QStringLiteral("Pebblet管理软件.desktop")));
    EXPECT_TRUE(QDir(m_medium.folders().menu).exists(QStringLiteral("软件使用说明.desktop")));
    EXPECT_TRUE(QDir(m_medium.folders().desktop).exists(QStringLiteral("Pebblet管理软件.desktop")));
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

TEST_F(InstallStepsTest, InstallingAgainKeepsTheInstalledConfig)
{
    m_medium.putStandard({QStringLiteral("studiodesk"), QStringLiteral("Config.ini"), QString::fromUtf8(kManualName)});
    InstallSteps(m_medium.folders(), m_progress, recorder()).clientPart();
    // The studio works with it: its particulars and its connection are in the installed copy.
    const QString installed = QDir(m_medium.folders().install).filePath(QStringLiteral("Config.ini"));
    IniFile(installed).writeString(QStringLiteral("company"), QStringLiteral("name"), QStringLiteral("小太阳影楼"));
    m_progress.list.clear();

    InstallSteps(m_medium.folders(), m_progress, recorder()).clientPart();
    EXPECT_EQ(IniFile(installed).readString(QStringLiteral("company"), QStringLiteral("name")),
              QStringLiteral("小太阳影楼"));
    EXPECT_TRUE(m_progress.list.contains(QStringLiteral("保留已有的Config.ini")))
        << m_progress.list.join(u' ').toStdString();
    EXPECT_TRUE(m_progress.list.contains(QStringLiteral("正在复制studiodesk")));
}

// Another user planted links in the install folder before the installer ran: one that
// leads nowhere at Config.ini's name, one to a file of the test's own at the client's. Both
// are refused, never followed; what they lead to stays as it was. What the installer does
// write holds the credentials only for its owner: Config.ini, and the installation's key
// that the installed client finds beside itself.
TEST_F(InstallStepsTest, LinksPlantedInTheInstallFolderAreRefusedAndWhatItWritesIsOwnerOnly)
{
    m_medium.putStandard({QStringLiteral("studiodesk"), QStringLiteral("Config.ini")});
    const QDir install(m_medium.folders().install);
    ASSERT_TRUE(install.mkpath(QStringLiteral(".")));
    QTemporaryDir elsewhere;
    const QString nowhere = elsewhere.filePath(QStringLiteral("made-by-the-planter"));
    const QString own = elsewhere.filePath(QStringLiteral("own"));
    test::writeFile(own, "mine");

    ASSERT_TRUE(QFile::link(nowhere, install.filePath(QStringLiteral("Config.ini"))));
    InstallSteps(m_medium.folders(), m_progress, recorder()).clientPart();
    EXPECT_TRUE(m_progress.list.contains(QStringLiteral("复制文件失败"))) << m_progress.list.join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    EXPECT_TRUE(QFileInfo(install.filePath(QStringLiteral("Config.ini"))).isSymLink());

    ASSERT_TRUE(QFile::remove(install.filePath(QStringLiteral("Config.ini"))));
    ASSERT_TRUE(QFile::link(own, install.filePath(QStringLiteral("studiodesk"))));
    m_progress.list.clear();
    InstallSteps(m_medium.folders(), m_progress, recorder()).clientPart();
    EXPECT_TRUE(m_progress.list.contains(QStringLiteral("复制文件失败"))) << m_progress.list.join(u' ').toStdString();
    QFile ownFile(own);
    ASSERT_TRUE(ownFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(ownFile.readAll(), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo(install.filePath(QStringLiteral("studiodesk"))).isSymLink());

    // Installing as root for a computer without the group studio, as this test runs, or as
    // a user: the owner's alone either way.
    for (const QString &secret :
         {install.filePath(QStringLiteral("Config.ini")), install.filePath(QStringLiteral("credential.key"))}) {
        struct stat status {};
        ASSERT_EQ(::lstat(QFile::encodeName(secret).constData(), &status), 0) << secret.toStdString();
        EXPECT_TRUE(S_ISREG(status.st_mode)) << secret.toStdString();
        EXPECT_EQ(status.st_mode & 0777U, 0600U) << secret.toStdString();
    }
    EXPECT_EQ(installationKeyFile(m_medium.folders()), install.filePath(QStringLiteral("credential.key")));
}

TEST_F(InstallStepsTest, AClientFolderWithoutFilesCopiesNothingAndMakesNoShortcut)
{
    for (bool withSubFolder : {false, true}) {
        test::FakeMedium medium;
        if (withSubFolder)
            medium.put(QStringLiteral("client/sub/file"));
        test::ScriptedPrompter prompter;
        RecordingProgress progress;
        InstallSteps steps(medium.folders(), progress, recorder());
        steps.clientPart();
        ASSERT_EQ(prompter.messages.size(), 1) << withSubFolder;
        EXPECT_EQ(prompter.messages.front().text, QStringLiteral("没有找到client目录,或者client目录中没有任何文件"));
        EXPECT_EQ(prompter.messages.front().caption, QStringLiteral("错误"));
        EXPECT_TRUE(progress.list.isEmpty());
        EXPECT_FALSE(QDir(medium.folders().menu).exists(QStringLiteral("Pebblet管理软件.desktop")));
    }
}

TEST_F(InstallStepsTest, AFailedClientCopySkipsTheRestButKeepsTheShortcuts)
{
    const QStringList files{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                            QStringLiteral("studiodesk")};
    m_medium.putStandard(files);
    // The second file cannot be written: a folder of its name stands in the install folder.
    QDir().mkpath(QDir(m_medium.folders().install).filePath(QStringLiteral("b")));
    InstallSteps steps(m_medium.folders(), m_progress, recorder());
    steps.clientPart();
    EXPECT_EQ(m_progress.list,
              (QStringList{QStringLiteral("正在复制a"), QStringLiteral("正在复制b"), QStringLiteral("复制文件失败")}));
    EXPECT_FALSE(QDir(m_medium.folders().install).exists(QStringLiteral("c")));
    EXPECT_TRUE(QDir(m_medium.folders().desktop).exists(QStringLiteral("Pebblet管理软件.desktop")));
}

TEST_F(InstallStepsTest, AShortcutThatCannotBeWrittenEndsTheInstaller)
{
    m_medium.putStandard({QStringLiteral("studiodesk")});
    // A file stands where the desktop folder's parent should be: no folder can be made there.
    test::writeFile(QDir(m_medium.root()).filePath(QStringLiteral("home")));
    m_medium.folders().desktop = QDir(m_medium.root()).filePath(QStringLiteral("home/Desktop"));
    InstallSteps steps(m_medium.folders(), m_progress, recorder());
    try {
        steps.clientPart();
        FAIL() << "the installer went on";
    } catch (const Ended &ended) {
        EXPECT_NE(ended.code, 0);
    }
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(m_prompter.messages.front().text, QStringLiteral("创建快捷键错误!程序即将退出"));
}

// What desktops accept: desktop-file-validate is the freedesktop checker.
void expectValidEntry(const QString &path)
{
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {path});
    ASSERT_TRUE(validate.waitForFinished(60000)) << "desktop-file-validate: " << validate.errorString().toStdString();
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
}

QString fileText(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

TEST(Shortcut, ProgramsStartInTheirFolderDocumentsOpenAndAnOldFileIsReplaced)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("my \"studio\" $desk"));
    test::writeFile(program);
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    const QString link = dir.filePath(QStringLiteral("Pebblet管理软件.desktop"));
    test::writeFile(link, "old");

    ASSERT_TRUE(writeShortcut({program, {}, dir.path(), QStringLiteral("Pebblet行业管理软件"), false}, link));
    QSettings entry(link, QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(entry.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
    EXPECT_EQ(entry.value(QStringLiteral("Name")).toString(), QStringLiteral("Pebblet管理软件"));
    EXPECT_EQ(entry.value(QStringLiteral("Comment")).toString(), QStringLiteral("Pebblet行业管理软件"));
    EXPECT_EQ(entry.value(QStringLiteral("Path")).toString(), dir.path());
    EXPECT_EQ(entry.value(QStringLiteral("Terminal")).toString(), QStringLiteral("false"));
    const QString text = fileText(link);
    EXPECT_TRUE(
        text.contains(QStringLiteral("Exec=\"") + dir.path() + QStringLiteral("/my \\\"studio\\\" \\$desk\"\n")))
        << text.toStdString();
    expectValidEntry(link);

    // A program that talks on the terminal runs in one, with its arguments quoted each.
    const QString terminalLink = dir.filePath(QStringLiteral("数据库导入.desktop"));
    ASSERT_TRUE(writeShortcut({program,
                               {QStringLiteral("--admin-password-stdin"), QStringLiteral("50% off")},
                               dir.path(),
                               QStringLiteral("数据库导入"),
                               true},
                              terminalLink));
    const QString terminalText = fileText(terminalLink);
    EXPECT_TRUE(terminalText.contains(QStringLiteral("Terminal=true\n"))) << terminalText.toStdString();
    EXPECT_TRUE(terminalText.contains(QStringLiteral("\" \"--admin-password-stdin\" \"50%% off\"\n")))
        << terminalText.toStdString();
    expectValidEntry(terminalLink);

    const QString doc = dir.filePath(QStringLiteral("说明 1.doc"));
    test::writeFile(doc);
    const QString docLink = dir.filePath(QStringLiteral("软件使用说明.desktop"));
    ASSERT_TRUE(writeShortcut({doc, {}, dir.path(), QString(), false}, docLink));
    const QString docText = fileText(docLink);
    EXPECT_TRUE(docText.contains(QStringLiteral("Type=Link")));
    EXPECT_TRUE(docText.contains(QStringLiteral("%20"))) << docText.toStdString();
    expectValidEntry(docLink);

    // Missing folders are made; a file in the way of one fails.
    EXPECT_TRUE(writeShortcut({program, {}, dir.path(), QString(), false},
                              dir.filePath(QStringLiteral("new/folders/x.desktop"))));
    EXPECT_FALSE(writeShortcut({program, {}, dir.path(), QString(), false},
                               dir.filePath(QStringLiteral("说明 1.doc/x.desktop"))));
}

TEST(ProcessRunner, GivesTheInputAndTellsHowTheProgramEnded)
{
    QTemporaryDir dir;
    const QString echo = dir.filePath(QStringLiteral("echo-input"));
    // Reads one line, prints it on both channels and ends as the line says.
    test::writeFile(echo, "#!/bin/sh\nread -r line\necho \"out:$line\"\necho \"err:$PWD\" >&2\n"
                          "echo \"key:$STUDIODESK_CREDENTIAL_KEY_FILE.\"\nexit \"${line%% *}\"\n");
    QFile::setPermissions(echo, QFile::permissions(echo) | QFile::ExeOwner);
    const QString folder = dir.filePath(QStringLiteral("work"));
    QDir().mkpath(folder);

    const ProgramRunner run = processRunner();
    const ProgramResult ended =
        run({echo, {}, folder, "3 secret\n", {QStringLiteral("STUDIODESK_CREDENTIAL_KEY_FILE=/k/credential.key")}});
    EXPECT_TRUE(ended.started);
    EXPECT_EQ(ended.exitCode, 3);
    EXPECT_FALSE(ended.succeeded());
    EXPECT_TRUE(ended.output.contains(QStringLiteral("out:3 secret"))) << ended.output.toStdString();
    EXPECT_TRUE(ended.output.contains(QStringLiteral("err:") + folder)) << ended.output.toStdString();
    // The settings of its own environment reach it, and only it.
    EXPECT_TRUE(ended.output.contains(QStringLiteral("key:/k/credential.key."))) << ended.output.toStdString();
    // Without input the program meets the end of it instead of waiting for more.
    const ProgramResult noInput = run({echo, {}, {}, {}, {}});
    EXPECT_TRUE(noInput.started);
    EXPECT_TRUE(noInput.output.contains(QStringLiteral("key:."))) << noInput.output.toStdString();
    EXPECT_NE(noInput.exitCode, 3);
    const ProgramResult missing = run({dir.filePath(QStringLiteral("nothing")), {}, {}, {}, {}});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.succeeded());
}

TEST(ProcessRunner, TheServiceStartIsTheSystemsOwnSystemctlNeverOneOnPath)
{
    // A planted systemctl on PATH, as a folder another user controls would hold.
    test::FakeMedium medium;
    data::ConnectionSettings postgres;
    postgres.engine = data::Engine::PostgreSql;
    medium.putConfig(postgres);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("log"));
    const QString fake = dir.filePath(QStringLiteral("systemctl"));
    test::writeFile(fake, QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(log).toUtf8());
    QFile::setPermissions(fake, QFile::permissions(fake) | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", dir.path().toLocal8Bit() + ':' + oldPath);
    const auto programs = serverPrograms(medium.folders(), {});
    qputenv("PATH", oldPath);

    ASSERT_TRUE(programs.at(1));
    EXPECT_NE(programs.at(1)->program, fake);
    EXPECT_TRUE(programs.at(1)->program == QLatin1String("/usr/bin/systemctl") ||
                programs.at(1)->program == QLatin1String("/bin/systemctl"))
        << programs.at(1)->program.toStdString();
    EXPECT_EQ(programs.at(1)->arguments, (QStringList{QStringLiteral("start"), QStringLiteral("postgresql")}));
    // Every program of the server part is named by its absolute path.
    for (const auto &p : programs) {
        if (p) {
            EXPECT_TRUE(QFileInfo(p->program).isAbsolute()) << p->program.toStdString();
        }
    }
}

} // namespace
