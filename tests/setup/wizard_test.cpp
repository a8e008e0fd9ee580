#include "setup/widgets/setupwizard.h"
#include "studiodesk/core/terminate.h"
#include "tests/setup/fakemedium.h"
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
            w.btNext->click();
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
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Pebblet儿童摄影管理管理安装软件"));
    EXPECT_EQ(w->pageIndex(), 0);
    EXPECT_FALSE(w->btBack->isEnabled());
    EXPECT_EQ(w->edPath->text(), m_medium.folders().install);

    w->btNext->click();
    EXPECT_EQ(w->btNext->text(), QStringLiteral("是(&Y)"));
    EXPECT_EQ(w->btCancel->text(), QStringLiteral("否(&N)"));
    // "否" asks; going on keeps the licence page as it was.
    w->btCancel->click();
    EXPECT_EQ(m_asked, 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pageIndex(), 1);
    EXPECT_EQ(w->btNext->text(), QStringLiteral("是(&Y)"));

    w->btNext->click();
    EXPECT_EQ(w->btNext->text(), QStringLiteral("下一步(&N)>"));
    w->btBack->click();
    EXPECT_EQ(w->btCancel->text(), QStringLiteral("否(&N)"));
    w->btBack->click();
    EXPECT_EQ(w->btNext->text(), QStringLiteral("下一步(&N)>"));
    EXPECT_EQ(w->btCancel->text(), QStringLiteral("取消"));
    EXPECT_FALSE(w->btBack->isEnabled());

    for (int i = 0; i < 3; ++i)
        w->btNext->click();
    ASSERT_EQ(w->pageIndex(), 3);
    w->cbClient->setChecked(false);
    w->cbServer->setChecked(false);
    EXPECT_FALSE(w->btNext->isEnabled());
    w->cbServer->setChecked(true);
    EXPECT_TRUE(w->btNext->isEnabled());
}

TEST_F(WizardTest, BrowsingReplacesThePathAndCancellingKeepsIt)
{
    auto w = makeWizard();
    QString answer = QStringLiteral("/srv/studio");
    w->browseFolder = [&](QWidget *, const QString &) { return answer; };
    w->btBrowseClick();
    EXPECT_EQ(w->edPath->text(), QStringLiteral("/srv/studio"));
    EXPECT_EQ(w->folders().install, QStringLiteral("/srv/studio"));
    answer.clear();
    w->btBrowseClick();
    EXPECT_EQ(w->edPath->text(), QStringLiteral("/srv/studio"));
    w->edPath->setText(QStringLiteral("typed"));
    EXPECT_EQ(w->folders().install, QStringLiteral("typed"));
}

TEST_F(WizardTest, TheChosenPartsRunServerFirstThenTheFinishPageOpensTheManual)
{
    m_medium.putStandard({QStringLiteral("studiodesk"), QString::fromUtf8(kManualName)});
    QStringList ran;
    auto w = makeWizard([&](const OutsideProgram &p) { ran.append(QFileInfo(p.program).fileName()); });
    for (int i = 0; i < 3; ++i)
        w->btNext->click();
    w->cbServer->setChecked(false);
    w->btNext->click();         // runs the steps
    EXPECT_TRUE(ran.isEmpty()); // client only: no database programs
    EXPECT_EQ(w->pageIndex(), 5);
    EXPECT_EQ(w->btNext->text(), QStringLiteral("完成(&F)"));
    EXPECT_FALSE(w->btCancel->isEnabled());
    EXPECT_EQ(w->ProgressBar->value(), 2);

    w->btNext->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(m_opened.size(), 1);
    EXPECT_TRUE(m_opened.front().endsWith(QString::fromUtf8(kManualName)));

    // Both parts: the server's programs come first, then the client's files.
    auto both = makeWizard([&](const OutsideProgram &p) { ran.append(QFileInfo(p.program).fileName()); });
    toInstallPage(*both);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("setup"), QStringLiteral("systemctl"), QStringLiteral("dbseed")}));
    EXPECT_EQ(both->lbSteps->item(both->lbSteps->count() - 1)->text(),
              QStringLiteral("正在复制") + QString::fromUtf8(kManualName));
    // The close box on the finish page ends without asking.
    both->cbManual->setChecked(false);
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
