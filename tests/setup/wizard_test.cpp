#include "setup/widgets/setupwizard.h"
#include "studiodesk/core/terminate.h"
#include "tests/setup/fakemedium.h"
#include "tests/support/findchild.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace sd;
using namespace sd::setup;
using sd::test::child;

namespace {

class WizardTest : public ::testing::Test {
protected:
    std::unique_ptr<SetupWizard> makeWizard(ProgramRunner runner = [](const OutsideProgram &) {})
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
    void toInstallPage(SetupWizard &w)
    {
        for (int i = 0; i < 4; ++i)
            child<QPushButton>(w, "btNext")->click();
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

TEST_F(WizardTest, TheChosenPartsRunServerFirstThenTheFinishPageOpensTheManual)
{
    m_medium.putStandard({QStringLiteral("studiodesk"), QString::fromUtf8(kManualName)});
    QStringList ran;
    auto w = makeWizard([&](const OutsideProgram &p) { ran.append(QFileInfo(p.program).fileName()); });
    for (int i = 0; i < 3; ++i)
        child<QPushButton>(*w, "btNext")->click();
    child<QCheckBox>(*w, "cbServer")->setChecked(false);
    child<QPushButton>(*w, "btNext")->click(); // runs the steps
    EXPECT_TRUE(ran.isEmpty());                // client only: no database programs
    EXPECT_EQ(w->pageIndex(), 5);
    EXPECT_EQ(child<QPushButton>(*w, "btNext")->text(), QStringLiteral("完成(&F)"));
    EXPECT_FALSE(child<QPushButton>(*w, "btCancel")->isEnabled());
    EXPECT_EQ(child<QProgressBar>(*w, "ProgressBar")->value(), 2);

    child<QPushButton>(*w, "btNext")->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(m_opened.size(), 1);
    EXPECT_TRUE(m_opened.front().endsWith(QString::fromUtf8(kManualName)));

    // Both parts: the server's programs come first, then the client's files.
    auto both = makeWizard([&](const OutsideProgram &p) { ran.append(QFileInfo(p.program).fileName()); });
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

// One real run: a medium made of the programs just built, the real processes (with a
// systemctl on PATH that only records), and the installed client connecting to the
// database that dbseed made.
TEST_F(WizardTest, ARealMediumInstallsAWorkingClient)
{
    const QDir source(m_medium.folders().source);
    const auto copy = [&](const QString &from, const QString &to) {
        QDir().mkpath(QFileInfo(source.filePath(to)).absolutePath());
        ASSERT_TRUE(QFile::copy(from, source.filePath(to))) << to.toStdString();
    };
    copy(QStringLiteral(SD_STUDIODESK_BIN), QStringLiteral("client/studiodesk"));
    copy(test::sourcePath(QStringLiteral("setup/medium/Config.ini")), QStringLiteral("client/Config.ini"));
    copy(test::sourcePath(QStringLiteral("docs/manual/") + QString::fromUtf8(kManualName)),
         QStringLiteral("client/") + QString::fromUtf8(kManualName));
    copy(QStringLiteral(SD_DBSEED_BIN), QStringLiteral("dbseed"));
    copy(test::sourcePath(QStringLiteral("dbseed/pebbledb.bak")), QStringLiteral("pebbledb.bak"));
    copy(test::sourcePath(QStringLiteral("setup/medium/dbengine-setup")), QStringLiteral("dbengine/setup"));
    copy(test::sourcePath(QStringLiteral("setup/medium/engine")), QStringLiteral("dbengine/engine"));

    QTemporaryDir bin;
    const QString systemctl = bin.filePath(QStringLiteral("systemctl"));
    test::writeFile(
        systemctl,
        QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(bin.filePath(QStringLiteral("called"))).toUtf8());
    QFile::setPermissions(systemctl, QFile::permissions(systemctl) | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + oldPath);
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(source.path());

    auto w = makeWizard(processRunner());
    toInstallPage(*w);
    QDir::setCurrent(oldCwd);
    qputenv("PATH", oldPath);

    EXPECT_EQ(w->pageIndex(), 5);
    EXPECT_TRUE(m_prompter.messages.isEmpty());
    EXPECT_TRUE(QFile::exists(bin.filePath(QStringLiteral("called"))));
    const QDir install(m_medium.folders().install);
    ASSERT_TRUE(install.exists(QStringLiteral("pebbledb.db")));
    ASSERT_TRUE(install.exists(QStringLiteral("studiodesk")));
    EXPECT_TRUE(QDir(m_medium.folders().menu).exists(QStringLiteral("Pebblet管理软件.desktop")));

    QProcess client;
    client.setWorkingDirectory(install.path());
    client.start(install.filePath(QStringLiteral("studiodesk")), {QStringLiteral("--check")});
    ASSERT_TRUE(client.waitForFinished(30000));
    EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardOutput().toStdString();
}

} // namespace
