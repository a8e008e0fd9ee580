#include "common/inifile.h"
#include "common/privatefile.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using sd::IniFile;
using sd::test::writeFile;

unsigned modeOf(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777U;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// A Config.ini another user planted as a link, in a folder both may write (or the one root
// writes in): a link that leads nowhere, so that the write would make a file where its
// maker wants one, and a link to a file of the test's own that must stay as it is.
TEST(PlantedLink, AWriteRefusesALinkAtTheTargetAndChangesNothingBehindIt)
{
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("own.ini"));
    writeFile(own, "[company]\r\nname=mine\r\n");
    const struct {
        const char *what;
        QString leadsTo;
        bool exists;
    } cases[] = {
        {"a link that leads nowhere", dir.filePath(QStringLiteral("made-by-the-planter")), false},
        {"a link to a file of one's own", own, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString config = dir.filePath(QStringLiteral("Config.ini"));
        QFile::remove(config);
        ASSERT_TRUE(QFile::link(c.leadsTo, config));
        const QByteArray before = c.exists ? contents(c.leadsTo) : QByteArray();

        IniFile ini(config);
        EXPECT_FALSE(ini.writeString(QStringLiteral("DB_Server"), QStringLiteral("host"), QStringLiteral("x")));
        EXPECT_TRUE(ini.error().contains(QStringLiteral("链接"))) << ini.error().toStdString();
        QString error;
        EXPECT_FALSE(sd::replaceFile(config, "written", error));
        EXPECT_TRUE(error.contains(config)) << error.toStdString();

        EXPECT_TRUE(QFileInfo(config).isSymLink());
        EXPECT_EQ(QFileInfo(c.leadsTo).exists(), c.exists);
        if (c.exists) {
            EXPECT_EQ(contents(c.leadsTo), before);
        }
        // own.ini and the link: no temporary file left behind either.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 2);
    }
}

TEST(PlantedLink, AFolderOrDeviceAtTheTargetIsRefused)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Config.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString error;
    for (const QString &target : {folder, QStringLiteral("/dev/null")}) {
        EXPECT_FALSE(sd::replaceFile(target, "x", error)) << target.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("不是普通文件"))) << error.toStdString();
    }
}

TEST(OwnerOnly, NewFilesAndFoldersAreTheOwnersAloneAndAnExistingFileKeepsItsRights)
{
    QTemporaryDir dir;
    // A fresh Config.ini, written by the client's settings dialog as by dbseed.
    const QString fresh = dir.filePath(QStringLiteral("Config.ini"));
    IniFile ini(fresh);
    ASSERT_TRUE(ini.writeString(QStringLiteral("DB_Server"), QStringLiteral("Engine"), QStringLiteral("sqlite")));
    EXPECT_EQ(modeOf(fresh), 0600U);

    // A studio that gave its Config.ini to its group keeps it so across every rewrite.
    const QString shared = dir.filePath(QStringLiteral("shared.ini"));
    writeFile(shared, "[DB_Server]\nEngine=sqlite\n");
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0640), 0);
    IniFile sharedIni(shared);
    ASSERT_TRUE(
        sharedIni.writeString(QStringLiteral("DB_Server"), QStringLiteral("Engine"), QStringLiteral("postgresql")));
    EXPECT_EQ(modeOf(shared), 0640U);
    EXPECT_EQ(contents(shared), QByteArray("[DB_Server]\nEngine=postgresql\n"));

    QString error;
    const QString nested = dir.filePath(QStringLiteral("a/b/c"));
    ASSERT_TRUE(sd::makeFolders(nested, error)) << error.toStdString();
    for (const QString &made : {dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("a/b")), nested})
        EXPECT_EQ(modeOf(made), 0700U) << made.toStdString();
    // Nothing but the two files: every temporary file went where it belonged.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // A folder that is not the studio group's shares nothing.
    EXPECT_FALSE(sd::sharedWithStudio(dir.path()));
    EXPECT_EQ(sd::newFileMode(dir.path()), 0600U);
    EXPECT_EQ(sd::newFolderMode(dir.path()), 0700U);
}

} // namespace
