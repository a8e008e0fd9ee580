#include "tests/app/mainwindowfixture.h"

#include "studiodesk/backup/backgroundbackup.h"
#include "studiodesk/data/wallclock.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace sd;

namespace {

QDateTime christmasMorning()
{
    return data::wallClock(QDate(2026, 12, 25), QTime(9, 30));
}

class BackupWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        appConfig().backup_folder = m_folder.path();
    }

    QLabel &backupStatus() { return *test::child<QLabel>(window(), "BackupStatus"); }
    // Starts the backup as start-up does and waits for its end.
    void backUpAndWait()
    {
        window().startAutomaticBackup(&christmasMorning);
        backup::BackgroundBackup *running = window().automaticBackup();
        ASSERT_NE(running, nullptr);
        QSignalSpy finished(running, &backup::BackgroundBackup::finished);
        ASSERT_TRUE(finished.wait(120000));
    }

    QTemporaryDir m_folder;
};

} // namespace

TEST_P(BackupWindowTest, TheStatusBarShowsTheProgressAndThenTheNewFile)
{
    openWindow();
    EXPECT_EQ(backupStatus().text(), QString());
    QStringList shown;
    window().startAutomaticBackup(&christmasMorning);
    backup::BackgroundBackup *running = window().automaticBackup();
    ASSERT_NE(running, nullptr);
    // Connected after the window's own handler: sees what the window made of each report.
    QObject::connect(running, &backup::BackgroundBackup::progressed, &window(),
                     [&] { shown.append(backupStatus().text()); });
    QSignalSpy finished(running, &backup::BackgroundBackup::finished);
    ASSERT_TRUE(finished.wait(120000));

    ASSERT_FALSE(shown.isEmpty());
    const QRegularExpression progress(QStringLiteral("^正在备份… (\\d+)%$"));
    int last = -1;
    for (const QString &text : shown) {
        const QRegularExpressionMatch m = progress.match(text);
        ASSERT_TRUE(m.hasMatch()) << text.toStdString();
        EXPECT_GE(m.captured(1).toInt(), last);
        last = m.captured(1).toInt();
    }
    EXPECT_EQ(last, 100);

    const QString file = QDir(m_folder.path()).filePath(QStringLiteral("studiodesk-20261225-093000.bak"));
    EXPECT_EQ(backupStatus().text(), QStringLiteral("已备份: studiodesk-20261225-093000.bak"));
    EXPECT_EQ(backupStatus().toolTip(), file);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(m_prompter.messages, QList<test::ScriptedPrompter::Message>());
}

TEST_P(BackupWindowTest, AFailedBackupSaysSoInAMessageNamingTheFolderAndTheReason)
{
    const QString blocker = QDir(m_folder.path()).filePath(QStringLiteral("备份"));
    test::writeFile(blocker, "a file where the folder should be");
    appConfig().backup_folder = blocker + QStringLiteral("/每日");
    openWindow();
    backUpAndWait();

    EXPECT_EQ(backupStatus().text(), QStringLiteral("备份失败"));
    ASSERT_EQ(m_prompter.messages.size(), 1);
    const test::ScriptedPrompter::Message &said = m_prompter.messages.front();
    EXPECT_EQ(said.caption, QStringLiteral("备份失败"));
    EXPECT_EQ(said.icon, MessageIcon::Warning);
    EXPECT_TRUE(said.text.contains(QStringLiteral("备份文件夹: ") + blocker + QStringLiteral("/每日")))
        << said.text.toStdString();
    // The reason, as the status bar's tip also gives it.
    EXPECT_FALSE(backupStatus().toolTip().isEmpty());
    EXPECT_TRUE(said.text.contains(QStringLiteral("原因: ") + backupStatus().toolTip())) << said.text.toStdString();
}

TEST_P(BackupWindowTest, ABackupOfTheLastDayIsEnoughAndTheSettingTurnsItOff)
{
    openWindow();
    appConfig().backup_auto = 0;
    window().startAutomaticBackup(&christmasMorning);
    EXPECT_EQ(window().automaticBackup(), nullptr);
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    appConfig().backup_auto = 1;
    const QString recent = QDir(m_folder.path()).filePath(QStringLiteral("studiodesk-20261224-120000.bak"));
    test::writeFile(recent, "yesterday noon");
    backUpAndWait();
    EXPECT_EQ(backupStatus().text(), QString());
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("studiodesk-20261224-120000.bak")});
    EXPECT_EQ(m_prompter.messages, QList<test::ScriptedPrompter::Message>());
}

TEST_P(BackupWindowTest, ClosingTheWindowDuringTheBackupLeavesNoHalfFile)
{
    {
        MainWindow closing(db());
        closing.loadContents();
        closing.startAutomaticBackup(&christmasMorning);
        ASSERT_NE(closing.automaticBackup(), nullptr);
    }
    // Stopped or done before the window went: never a file that is not a whole backup.
    for (const QString &name : QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(name, QStringLiteral("studiodesk-20261225-093000.bak"));
        QFile file(QDir(m_folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().trimmed().endsWith('}'));
    }
    EXPECT_EQ(m_prompter.messages, QList<test::ScriptedPrompter::Message>());
}

SD_INSTANTIATE_ENGINES(BackupWindowTest);
