#include "common/inifile.h"
#include "common/passwordhash.h"
#include "dbseed/options.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/credential.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/statements.h"
#include "tests/support/staffpasswords.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

// How dbseed takes the administrators' first password without a command line that every
// user of the computer can read, and what it leaves on disk: owner-only files and folders,
// connection values under a key of the installation's or the user's own.

using namespace sd;
using namespace sd::dbseed;

namespace {

QString program()
{
    return test::binaryPath(QStringLiteral("dbseed/dbseed"));
}

unsigned modeOf(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777U;
}

struct SeedRun {
    int exitCode = -1;
    QString said;
};

// dbseed as a user runs it, in a computer of its own: no installation key and a config
// folder of the run's own, where a user's key appears on the first write.
SeedRun runDbseed(const QStringList &arguments, const QString &configHome, const QString &folder = {})
{
    QProcess seed;
    if (!folder.isEmpty())
        seed.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("STUDIODESK_CREDENTIAL_KEY"));
    environment.remove(QStringLiteral("STUDIODESK_CREDENTIAL_KEY_FILE"));
    environment.remove(QStringLiteral("STUDIODESK_ADMIN_PASSWORD"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    seed.setProcessEnvironment(environment);
    seed.setProcessChannelMode(QProcess::MergedChannels);
    seed.start(program(), arguments);
    seed.closeWriteChannel();
    SeedRun run;
    if (!seed.waitForFinished(60000))
        return run;
    run.exitCode = seed.exitCode();
    run.said = QString::fromUtf8(seed.readAll());
    return run;
}

TEST(AdminPasswordOnTheCommandLine, IsRefusedWithTheWaysThatKeepItPrivate)
{
    const ParsedArguments parsed = parseArguments(
        {QStringLiteral("dbseed"), QStringLiteral("--admin-password"), QStringLiteral("店长2026")}, {}, {});
    for (const char *way : {"--admin-password-stdin", "STUDIODESK_ADMIN_PASSWORD", "--admin-password-file"})
        EXPECT_TRUE(parsed.error.contains(QLatin1String(way))) << way << ": " << parsed.error.toStdString();
    EXPECT_FALSE(parsed.error.contains(QStringLiteral("店长2026")));
    EXPECT_FALSE(parsed.options.adminPassword);

    const ParsedArguments both = parseArguments({QStringLiteral("dbseed"), QStringLiteral("--admin-password-stdin"),
                                                 QStringLiteral("--admin-password-file"), QStringLiteral("p")},
                                                {}, {});
    EXPECT_FALSE(both.error.isEmpty());
    // The option a person should no longer use is not offered.
    EXPECT_FALSE(
        parseArguments({QStringLiteral("dbseed")}, {}, {}).helpText.contains(QStringLiteral("--admin-password ")));
    EXPECT_TRUE(
        parseArguments({QStringLiteral("dbseed")}, {}, {}).helpText.contains(QStringLiteral("--admin-password-file")));

    // The refusal comes from the program too, before anything is made.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pebbledb.db"));
    const SeedRun run =
        runDbseed({QStringLiteral("--database"), file, QStringLiteral("--admin-password"), QStringLiteral("x")},
                  dir.filePath(QStringLiteral("config")));
    EXPECT_EQ(run.exitCode, 2) << run.said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(AdminPasswordFile, TheFirstLineOfASmallRegularFileIsThePasswordAndNothingElseIsRead)
{
    QTemporaryDir dir;
    const QString regular = dir.filePath(QStringLiteral("first-password.txt"));
    test::writeFile(regular, "店长2026\r\nsecond line\n");
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(regular, link));
    const QString big = dir.filePath(QStringLiteral("big.txt"));
    test::writeFile(big, QByteArray("pw\n") + QByteArray(kMaxPasswordFileBytes, 'x'));
    const QString folder = dir.filePath(QStringLiteral("a-folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        const char *what;
        QString file;
        const char *refusal; // empty: accepted
    } cases[] = {
        {"a regular file", regular, ""},
        {"a link to it", link, "链接"},
        {"a device that never ends", QStringLiteral("/dev/zero"), "不是普通文件"},
        {"a folder", folder, "不是普通文件"},
        {"a file too big for a password", big, "大于"},
        {"a missing file", dir.filePath(QStringLiteral("missing.txt")), "不能打开"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString password;
        QString error;
        const bool read = readAdminPasswordFile(c.file, password, error);
        EXPECT_EQ(read, *c.refusal == '\0');
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.refusal))) << error.toStdString();

        const QString database = dir.filePath(QStringLiteral("db%1.db").arg(++n));
        const SeedRun run =
            runDbseed({QStringLiteral("--database"), database, QStringLiteral("--admin-password-file"), c.file},
                      dir.filePath(QStringLiteral("config")));
        if (*c.refusal != '\0') {
            EXPECT_EQ(run.exitCode, 2) << run.said.toStdString();
            EXPECT_TRUE(run.said.contains(QString::fromUtf8(c.refusal))) << run.said.toStdString();
            EXPECT_FALSE(QFileInfo::exists(database));
            continue;
        }
        EXPECT_EQ(password, QStringLiteral("店长2026"));
        ASSERT_EQ(run.exitCode, 0) << run.said.toStdString();
        EXPECT_FALSE(run.said.contains(QStringLiteral("店长2026")));
        for (const QString &stored : test::adminPasswordHashes(database)) {
            EXPECT_TRUE(passwordhash::verify(QStringLiteral("店长2026"), stored));
            EXPECT_FALSE(passwordhash::verify(QStringLiteral("second line"), stored));
        }
    }
}

// On a computer without any key file dbseed's first Config.ini makes the user's key,
// owner-only, and stores the connection under it, which a copy of the program cannot open;
// the database and the folders it made are the owner's alone.
TEST(SecretFiles, ANewDatabaseAndItsConfigAreOwnerOnlyAndUnderTheUsersOwnKey)
{
    QTemporaryDir dir;
    const QString configHome = dir.filePath(QStringLiteral("config"));
    const QString studio = dir.filePath(QStringLiteral("n/s"));
    const QString database = studio + QStringLiteral("/pebbledb.db");
    const QString config = dir.filePath(QStringLiteral("Config.ini"));
    const SeedRun run =
        runDbseed({QStringLiteral("--database"), database, QStringLiteral("--write-config"), config}, configHome);
    ASSERT_EQ(run.exitCode, 0) << run.said.toStdString();

    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("n"))), 0700U);
    EXPECT_EQ(modeOf(studio), 0700U);
    EXPECT_EQ(modeOf(database), 0600U);
    EXPECT_EQ(modeOf(config), 0600U);
    const QString userKey = configHome + QStringLiteral("/studiodesk/credential.key");
    EXPECT_EQ(modeOf(userKey), 0600U);
    EXPECT_EQ(modeOf(QFileInfo(userKey).absolutePath()), 0700U);

    const IniFile ini(config);
    const QString stored = ini.readString(QStringLiteral("DB_Server"), QStringLiteral("DatabaseName"));
    EXPECT_NE(decodeCredential(stored, defaultCredentialKey()), QStringLiteral("n/s/pebbledb.db"));
    qputenv("STUDIODESK_CREDENTIAL_KEY_FILE", QFile::encodeName(userKey));
    EXPECT_TRUE(serverValuesUnderOtherKey(ini).isEmpty());
    EXPECT_EQ(readConnectionSettings(ini).databaseName, QStringLiteral("n/s/pebbledb.db"));
    qunsetenv("STUDIODESK_CREDENTIAL_KEY_FILE");
}

// A Config.ini written under the built-in key before the computer had a key of its own:
// dbseed reads it (its database is the one named), and its next write puts the whole
// section under the key in force, the guard password too, which keeps its text.
TEST(SecretFiles, TheNextWriteMovesValuesOfTheBuiltInKeyToTheKeyInForce)
{
    QTemporaryDir dir;
    const QString configHome = dir.filePath(QStringLiteral("config"));
    const QString config = dir.filePath(QStringLiteral("Config.ini"));
    const idea::Key builtIn = defaultCredentialKey();
    {
        IniFile ini(config);
        ASSERT_TRUE(ini.writeString(QStringLiteral("DB_Server"), QStringLiteral("DatabaseName"),
                                    encodeCredential(QStringLiteral("pebbledb.db"), builtIn)));
        ASSERT_TRUE(ini.writeString(QStringLiteral("DB_Server"), QStringLiteral("SetupPassword"),
                                    encodeCredential(QStringLiteral("Guard"), builtIn)));
    }
    // No target given: the database the Config.ini of the working folder names.
    const SeedRun written = runDbseed({QStringLiteral("--write-config"), config}, configHome, dir.path());
    ASSERT_EQ(written.exitCode, 0) << written.said.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("pebbledb.db"))));

    const QString userKey = configHome + QStringLiteral("/studiodesk/credential.key");
    ASSERT_TRUE(QFileInfo::exists(userKey));
    const IniFile ini(config);
    for (const auto &[name, text] : {std::pair{"DatabaseName", "pebbledb.db"}, std::pair{"SetupPassword", "Guard"}}) {
        const QString hex = ini.readString(QStringLiteral("DB_Server"), QString::fromLatin1(name));
        EXPECT_NE(decodeCredential(hex, builtIn), QString::fromLatin1(text)) << name;
    }
    qputenv("STUDIODESK_CREDENTIAL_KEY_FILE", QFile::encodeName(userKey));
    EXPECT_EQ(decodeCredential(ini.readString(QStringLiteral("DB_Server"), QStringLiteral("SetupPassword"))),
              QStringLiteral("Guard"));
    EXPECT_EQ(decodeCredential(ini.readString(QStringLiteral("DB_Server"), QStringLiteral("DatabaseName"))),
              QStringLiteral("pebbledb.db"));
    qunsetenv("STUDIODESK_CREDENTIAL_KEY_FILE");
}

} // namespace
