// Our file and folder dialogs shown on the folder of a SQLite database that this process has
// open. Closing any descriptor of a file drops every POSIX lock the process holds on it, so a
// dialog that opens the database's files to find their types would leave our connection
// without locks: the next program to open the database then takes itself for the only one,
// checkpoints and deletes the WAL on exit, and what our connection writes afterwards is lost.
#include "common/widgets/filedialog.h"
#include "studiodesk/data/database.h"
#include "tests/support/modal.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace sd;
using namespace sd::data;

namespace {

struct DialogCase {
    const char *name;
    FileDialog::Purpose purpose;
    QString caption;
    QString filter;
};

void PrintTo(const DialogCase &c, std::ostream *os)
{
    *os << c.name;
}

class DialogLocksTest : public ::testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override
    {
        m_sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        ASSERT_FALSE(m_sqlite.isEmpty()) << "the sqlite3 shell is missing (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(m_dir.isValid());
        m_settings.engine = Engine::Sqlite;
        m_settings.databaseName = m_dir.filePath(QStringLiteral("pebbledb.db"));
        QFile file(m_settings.databaseName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
    }

    // The sqlite3 shell on the database, as another program; its output, or a failure.
    std::string shell(const QString &sql)
    {
        QProcess p;
        p.start(m_sqlite, {QStringLiteral("-bail"), QStringLiteral("-cmd"), QStringLiteral(".timeout 20000"),
                           m_settings.databaseName, sql});
        if (!p.waitForFinished(int(test::kWindowWait.count()))) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "sqlite3 did not finish: " << sql.toStdString();
            return {};
        }
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput().trimmed().toStdString();
    }

    QString wal() const { return m_settings.databaseName + QStringLiteral("-wal"); }

    QTemporaryDir m_dir;
    ConnectionSettings m_settings;
    QString m_sqlite;
};

// Shows the dialog on `folder` until its model has read the folder, painted in both views
// and with the file name completer open on the database's name.
void showUntilLoaded(FileDialog &dialog, const QString &folder)
{
    auto *model = dialog.findChild<QFileSystemModel *>();
    ASSERT_NE(model, nullptr);
    bool loaded = false;
    // Connected before the event loop runs: the folder is read in the background and its
    // entries arrive through this thread's events.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, [&](const QString &path) {
        if (QFileInfo(path) == QFileInfo(folder))
            loaded = true;
    });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, int(test::kWindowWait.count())))
        << "the dialog never finished reading " << folder.toStdString();
    for (const QFileDialog::ViewMode mode : {QFileDialog::List, QFileDialog::Detail}) {
        dialog.setViewMode(mode);
        EXPECT_FALSE(dialog.grab().isNull());
    }
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, QStringLiteral("pebbledb"));
    EXPECT_FALSE(dialog.grab().isNull());
}

TEST_P(DialogLocksTest, ShowingTheDatabaseFolderKeepsTheConnectionsLocks)
{
    const DialogCase &c = GetParam();
    Database db(QStringLiteral("dialoglocks"));
    db.open(m_settings);
    db.execute(QStringLiteral("CREATE TABLE payments (id INTEGER PRIMARY KEY, note TEXT NOT NULL, amount INTEGER)"));
    db.execute(QStringLiteral("CREATE INDEX payments_note ON payments (note)"));
    db.execute(QStringLiteral("INSERT INTO payments (note, amount) VALUES (?, ?)"), {QStringLiteral("first"), 100});
    ASSERT_GT(QFileInfo(wal()).size(), 0) << "the committed rows are expected in the WAL still";

    {
        FileDialog dialog(c.purpose, nullptr, c.caption, m_dir.path(), c.filter);
        showUntilLoaded(dialog, m_dir.path());
        dialog.reject();
    }

    // Another program reads and writes and exits; with our locks in place it leaves the WAL.
    EXPECT_EQ(shell(QStringLiteral("INSERT INTO payments (note, amount) VALUES ('second', 200);"
                                   "SELECT count(*) FROM payments;")),
              "2");
    EXPECT_TRUE(QFileInfo::exists(wal())) << "the other program took the database for unused and removed the WAL";

    db.execute(QStringLiteral("INSERT INTO payments (note, amount) VALUES (?, ?)"), {QStringLiteral("third"), 300});
    const QString check = QStringLiteral(
        "PRAGMA integrity_check; SELECT group_concat(note, ',') FROM (SELECT note FROM payments ORDER BY id);");
    const std::string expected = "ok\nfirst,second,third";
    EXPECT_EQ(shell(check), expected) << "while our connection is open";
    db.close();
    EXPECT_EQ(shell(check), expected) << "after our connection closed";
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogLocksTest,
    ::testing::Values(DialogCase{"OpenReport", FileDialog::Purpose::Open, QStringLiteral("打开报表"),
                                 QStringLiteral("报表文件 (*.sdr)")},
                      DialogCase{"ExportPdf", FileDialog::Purpose::Save, QStringLiteral("导出PDF"),
                                 QStringLiteral("PDF 文件 (*.pdf)")},
                      // Every file listed, the database's own among them.
                      DialogCase{"SaveAnyFile", FileDialog::Purpose::Save, QStringLiteral("保存"), QString()},
                      DialogCase{"ChooseFolder", FileDialog::Purpose::Folder, QStringLiteral("路径："), QString()}),
    [](const ::testing::TestParamInfo<DialogCase> &param) { return std::string(param.param.name); });

} // namespace
