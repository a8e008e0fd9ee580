#include "common/widgets/filedialog.h"
#include "tests/support/modal.h"
#include "tests/support/testfiles.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sd;
using sd::test::writeFile;

namespace {

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

QString shownFolder(const FileDialog &dialog)
{
    return canonical(dialog.directory().absolutePath());
}

TEST(LiveDatabaseFile, JudgedFromTheNamesBesideIt)
{
    struct Case {
        QStringList present;
        QString asked;
        bool live;
    };
    const Case cases[] = {
        {{QStringLiteral("pebbledb.db"), QStringLiteral("pebbledb.db-wal"), QStringLiteral("pebbledb.db-shm")},
         QStringLiteral("pebbledb.db"),
         true},
        {{QStringLiteral("pebbledb.db"), QStringLiteral("pebbledb.db-wal")}, QStringLiteral("pebbledb.db-wal"), true},
        {{QStringLiteral("pebbledb.db"), QStringLiteral("pebbledb.db-shm")}, QStringLiteral("pebbledb.db-shm"), true},
        {{QStringLiteral("orders.sqlite"), QStringLiteral("orders.sqlite-journal")},
         QStringLiteral("orders.sqlite"),
         true},
        // A database nobody has open, and files that merely look like companions.
        {{QStringLiteral("pebbledb.db")}, QStringLiteral("pebbledb.db"), false},
        {{QStringLiteral("notes-wal")}, QStringLiteral("notes-wal"), false},
        {{QStringLiteral("report.pdf"), QStringLiteral("pebbledb.db-wal")}, QStringLiteral("report.pdf"), false},
        {{}, QStringLiteral("missing.db"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked.toStdString());
        QTemporaryDir dir;
        for (const QString &name : c.present)
            writeFile(dir.filePath(name));
        EXPECT_EQ(isLiveDatabaseFile(dir.filePath(c.asked)), c.live);
    }
    // A folder named like a database is no file of one.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pebbledb.db")));
    writeFile(dir.filePath(QStringLiteral("pebbledb.db-wal")));
    EXPECT_FALSE(isLiveDatabaseFile(dir.filePath(QStringLiteral("pebbledb.db"))));
}

TEST(FileDialog, StartsWhereItIsToldElseWhereTheLastWasLeftNeverInTheWorkingFolder)
{
    QTemporaryDir working;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));

    {
        QTemporaryDir folder;
        {
            FileDialog dialog(FileDialog::Purpose::Save, nullptr, QStringLiteral("导出PDF"), folder.path());
            EXPECT_EQ(shownFolder(dialog), canonical(folder.path()));
            dialog.reject();
        }
        {
            // A file: its folder, with its name filled in (also when it does not exist yet).
            FileDialog dialog(FileDialog::Purpose::Save, nullptr, QStringLiteral("导出PDF"),
                              folder.filePath(QStringLiteral("income.pdf")));
            EXPECT_EQ(shownFolder(dialog), canonical(folder.path()));
            auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), QStringLiteral("income.pdf"));
        }
        {
            FileDialog dialog(FileDialog::Purpose::Open, nullptr, QStringLiteral("打开报表"));
            EXPECT_EQ(shownFolder(dialog), canonical(folder.path())) << "where the last dialog was left";
        }
    }

    // That folder is gone: the user's documents, or home without them.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString expected = QFileInfo(documents).isDir() ? canonical(documents) : canonical(QDir::homePath());
    for (const QString &missing : {QString(), working.filePath(QStringLiteral("gone/gone/x.pdf"))}) {
        FileDialog dialog(FileDialog::Purpose::Open, nullptr, QStringLiteral("打开报表"), missing);
        EXPECT_EQ(shownFolder(dialog), expected) << missing.toStdString();
        EXPECT_NE(shownFolder(dialog), canonical(working.path()));
    }
    ASSERT_TRUE(QDir::setCurrent(before));
}

TEST(FileDialog, RefusesTheFilesOfADatabaseInUse)
{
    QTemporaryDir dir;
    for (const char *name : {"pebbledb.db", "pebbledb.db-wal", "pebbledb.db-shm", "old.sdr"})
        writeFile(dir.filePath(QString::fromLatin1(name)));

    const struct {
        FileDialog::Purpose purpose;
        const char *chosen;
        bool refused;
    } cases[] = {
        {FileDialog::Purpose::Save, "pebbledb.db", true}, {FileDialog::Purpose::Save, "pebbledb.db-wal", true},
        {FileDialog::Purpose::Open, "pebbledb.db", true}, {FileDialog::Purpose::Open, "pebbledb.db-shm", true},
        {FileDialog::Purpose::Open, "old.sdr", false},    {FileDialog::Purpose::Save, "new.pdf", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        FileDialog dialog(c.purpose, nullptr, QStringLiteral("标题"), dir.path());
        dialog.selectFile(QString::fromLatin1(c.chosen));
        dialog.show();
        QString warning;
        if (c.refused) {
            test::onNextModal([&](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                ASSERT_NE(box, nullptr) << modal->metaObject()->className();
                warning = box->text();
                box->accept();
            });
        }
        dialog.accept();
        if (c.refused) {
            EXPECT_TRUE(warning.contains(QStringLiteral("正在使用的数据库文件"))) << warning.toStdString();
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_NE(dialog.result(), QDialog::Accepted);
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.selectedFiles(), QStringList{dir.filePath(QString::fromLatin1(c.chosen))});
        }
    }
}

TEST(FileDialog, ASaveDialogAddsItsFiltersSuffixBeforeAskingToReplace)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("三月.sdr")));
    const struct {
        const char *typed;
        const char *chosen;
        bool asked; // whether the file is there to be replaced
    } cases[] = {
        {"四月", "四月.sdr", false},
        {"四月.bak", "四月.bak", false},
        {"三月", "三月.sdr", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        FileDialog dialog(FileDialog::Purpose::Save, nullptr, QStringLiteral("保存报表"), dir.path(),
                          QStringLiteral("报表文件 (*.sdr)"));
        dialog.show();
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromUtf8(c.typed));
        QString question;
        if (c.asked) {
            test::onNextModal([&](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                ASSERT_NE(box, nullptr) << modal->metaObject()->className();
                question = box->text();
                box->button(QMessageBox::Yes)->click();
            });
        }
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.selectedFiles(), QStringList{dir.filePath(QString::fromUtf8(c.chosen))});
        if (c.asked) {
            EXPECT_TRUE(question.contains(QStringLiteral("三月.sdr"))) << question.toStdString();
        }
    }
    // An open dialog adds nothing.
    FileDialog open(FileDialog::Purpose::Open, nullptr, QStringLiteral("打开报表"), dir.path(),
                    QStringLiteral("报表文件 (*.sdr)"));
    EXPECT_EQ(open.defaultSuffix(), QString());
}

} // namespace
