#include "setup/core/installsteps.h"
#include "setup/core/shortcut.h"
#include "studiodesk/core/terminate.h"
#include "tests/setup/fakemedium.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>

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

    ProgramRunner recorder()
    {
        return [this](const OutsideProgram &p) {
            std::lock_guard lock(m_mutex);
            m_started.append(p);
        };
    }
    QList<OutsideProgram> started()
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }

    test::FakeMedium m_medium;
    RecordingProgress m_progress;
    test::ScriptedPrompter m_prompter;

private:
    std::mutex m_mutex;
    QList<OutsideProgram> m_started;
};

TEST_F(InstallStepsTest, ServerPartCopiesMakesShortcutsAndRunsTheThreeProgramsInOrder)
{
    m_medium.putStandard({});
    InstallSteps steps(m_medium.folders(), m_progress, recorder());
    steps.serverPart();

    const InstallFolders &f = m_medium.folders();
    EXPECT_TRUE(QFile::exists(QDir(f.install).filePath(QStringLiteral("dbseed"))));
    EXPECT_TRUE(QFileInfo(QDir(f.install).filePath(QStringLiteral("dbseed"))).isExecutable());
    EXPECT_TRUE(QFile::exists(QDir(f.install).filePath(QStringLiteral("pebbledb.bak"))));
    for (const QString &folder : {f.menu, f.desktop})
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("数据库导入.desktop")))) << folder.toStdString();

    const QList<OutsideProgram> programs = started();
    ASSERT_EQ(programs.size(), 3);
    EXPECT_EQ(programs.at(0).program, QDir(f.source).filePath(QStringLiteral("dbengine/setup")));
    EXPECT_TRUE(programs.at(1).program.endsWith(QStringLiteral("systemctl")));
    EXPECT_EQ(programs.at(1).arguments, (QStringList{QStringLiteral("start"), QStringLiteral("postgresql")}));
    EXPECT_EQ(programs.at(2).program, QDir(f.source).filePath(QStringLiteral("dbseed")));
    EXPECT_EQ(programs.at(2).workingFolder, f.install);
    EXPECT_EQ(steps.stage(), 3);

    EXPECT_EQ(m_progress.list, (QStringList{QStringLiteral("正在复制dbseed"), QStringLiteral("正在复制pebbledb.bak"),
                                            QStringLiteral("正在安装数据库组件,请等待......")}));
    // Two copies, then the stages' fixed values; a fast worker may skip the middle ones.
    ASSERT_GE(m_progress.values.size(), 2);
    EXPECT_EQ(m_progress.values.mid(0, 2), (QList<int>{1, 2}));
    for (int v : m_progress.values.mid(2))
        EXPECT_TRUE(v >= 1 && v <= 3) << v;
}

TEST_F(InstallStepsTest, TheStagesShowOneAfterAnotherWhileTheWorkerWaits)
{
    m_medium.putStandard({});
    // Each program takes a moment, so the window thread sees every stage.
    ProgramRunner slow = [](const OutsideProgram &) { QThread::msleep(60); };
    InstallSteps steps(m_medium.folders(), m_progress, slow);
    steps.serverPart();
    EXPECT_EQ(m_progress.values, (QList<int>{1, 2, 1, 2, 3}));
    EXPECT_TRUE(m_progress.steps.contains(QStringLiteral("正在启动数据库服务器,请等待......")));
    EXPECT_EQ(m_progress.steps.back(), QStringLiteral("正在导入数据模板,请等待......"));
}

TEST_F(InstallStepsTest, AMissingServerFileFailsItsCopyAndTheRestGoesOn)
{
    m_medium.put(QStringLiteral("pebbledb.bak"));
    InstallSteps steps(m_medium.folders(), m_progress, recorder());
    steps.serverPart();
    EXPECT_EQ(m_progress.list.mid(0, 3), (QStringList{QStringLiteral("正在复制dbseed"), QStringLiteral("复制文件失败"),
                                                      QStringLiteral("正在复制pebbledb.bak")}));
    EXPECT_EQ(started().size(), 3);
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
    m_medium.folders().desktop = QDir(m_medium.root()).filePath(QStringLiteral("no/such/desktop"));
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

TEST(Shortcut, ProgramsStartInTheirFolderDocumentsOpenAndAnOldFileIsReplaced)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("my \"studio\" $desk"));
    QFile p(program);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.close();
    p.setPermissions(p.permissions() | QFile::ExeOwner);
    const QString link = dir.filePath(QStringLiteral("Pebblet管理软件.desktop"));
    test::writeFile(link, "old");

    ASSERT_TRUE(writeShortcut(program, link, dir.path(), QStringLiteral("Pebblet行业管理软件")));
    QSettings entry(link, QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(entry.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
    EXPECT_EQ(entry.value(QStringLiteral("Name")).toString(), QStringLiteral("Pebblet管理软件"));
    EXPECT_EQ(entry.value(QStringLiteral("Comment")).toString(), QStringLiteral("Pebblet行业管理软件"));
    EXPECT_EQ(entry.value(QStringLiteral("Path")).toString(), dir.path());
    QFile written(link);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"") + dir.path() + QStringLiteral("/my \\\"studio\\\" \\$desk\"")))
        << text.toStdString();

    const QString doc = dir.filePath(QStringLiteral("说明 1.doc"));
    QFile d(doc);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.close();
    ASSERT_TRUE(writeShortcut(doc, dir.filePath(QStringLiteral("软件使用说明.desktop")), dir.path(), QString()));
    QFile docLink(dir.filePath(QStringLiteral("软件使用说明.desktop")));
    ASSERT_TRUE(docLink.open(QIODevice::ReadOnly));
    const QString docText = QString::fromUtf8(docLink.readAll());
    EXPECT_TRUE(docText.contains(QStringLiteral("Type=Link")));
    EXPECT_TRUE(docText.contains(QStringLiteral("%20"))) << docText.toStdString();

    EXPECT_FALSE(writeShortcut(program, dir.filePath(QStringLiteral("missing/x.desktop")), dir.path(), QString()));
}

TEST(ProcessRunner, RunsTheProgramsFoundOnPathAndWaitsForThem)
{
    // A fake systemctl on PATH records its arguments; a program that does not exist ends at once.
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("log"));
    const QString fake = dir.filePath(QStringLiteral("systemctl"));
    test::writeFile(fake, QStringLiteral("#!/bin/sh\nsleep 0.2\necho \"$@\" >> '%1'\n").arg(log).toUtf8());
    QFile::setPermissions(fake, QFile::permissions(fake) | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", dir.path().toLocal8Bit() + ':' + oldPath);
    InstallFolders folders{dir.filePath(QStringLiteral("medium")), dir.path(), dir.path(), dir.path()};
    const QList<OutsideProgram> programs = serverPrograms(folders);
    qputenv("PATH", oldPath);

    ASSERT_EQ(programs.at(1).program, fake);
    const ProgramRunner run = processRunner();
    run(programs.at(0)); // no engine setup on this medium
    run(programs.at(1));
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("start postgresql\n"));
}

} // namespace
