#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/credential.h"

#include "common/inifile.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using sd::KeySource;
using sd::idea::Key;
using sd::test::writeFile;

const char kInstallHex[] = "00112233445566778899AABBCCDDEEFF";
const Key kInstallKey = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                         0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
const char kUserHex[] = "F0E1D2C3B4A5968778695A4B3C2D1E0F";
const Key kUserKey = {0xF0, 0xE1, 0xD2, 0xC3, 0xB4, 0xA5, 0x96, 0x87, 0x78, 0x69, 0x5A, 0x4B, 0x3C, 0x2D, 0x1E, 0x0F};
const char kVariableHex[] = "1032547698BADCFE0123456789ABCDEF";

unsigned modeOf(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777U;
}

// Every case has a computer of its own: an installation key path and a config folder in a
// temporary folder, neither of them there until the case puts them there.
class InstallationKey : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        m_savedInstallation = qgetenv("STUDIODESK_INSTALLATION_KEY_PATH");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        qputenv("STUDIODESK_INSTALLATION_KEY_PATH", QFile::encodeName(installationPath()));
        clearVariables();
    }
    void TearDown() override
    {
        clearVariables();
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
        qputenv("STUDIODESK_INSTALLATION_KEY_PATH", m_savedInstallation);
    }

    static void clearVariables()
    {
        qunsetenv("STUDIODESK_CREDENTIAL_KEY");
        qunsetenv("STUDIODESK_CREDENTIAL_KEY_FILE");
        sd::setCredentialKey(std::nullopt);
    }

    QString installationPath() const { return m_dir.filePath(QStringLiteral("etc/credential.key")); }
    QString userPath() const { return m_dir.filePath(QStringLiteral("config/studiodesk/credential.key")); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    void put(const QString &file, const QByteArray &content) const
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        writeFile(file, content);
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    QTemporaryDir m_dir;

private:
    QByteArray m_savedConfig;
    QByteArray m_savedInstallation;
};

TEST_F(InstallationKey, TheKeyComesFromTheFirstSettingOrFileThereAndNeverFallsPastOneThatFails)
{
    const struct {
        const char *what;
        QByteArray installation; // the installation key file's contents; empty: none
        QByteArray user;         // the user's key file's contents; empty: none
        bool variable;           // STUDIODESK_CREDENTIAL_KEY set
        KeySource source;
        std::optional<Key> key; // absent: an error
    } cases[] = {
        {"nothing anywhere", {}, {}, false, KeySource::BuiltIn, sd::defaultCredentialKey()},
        {"the installation's key", kInstallHex, {}, false, KeySource::InstallationFile, kInstallKey},
        {"the installation's key before the user's", kInstallHex, kUserHex, false, KeySource::InstallationFile,
         kInstallKey},
        {"the user's key without an installation key", {}, kUserHex, false, KeySource::UserFile, kUserKey},
        {"the variable before both", kInstallHex, kUserHex, true, KeySource::Variable, std::nullopt},
        // A broken installation key is an error, never the user's or the built-in key, under
        // which the program would write what the studio's other computers cannot read.
        {"a broken installation key", "not a key", kUserHex, false, KeySource::InstallationFile, std::nullopt},
        {"a broken user key", {}, "0123", false, KeySource::UserFile, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(installationPath());
        QFile::remove(userPath());
        clearVariables();
        if (!c.installation.isEmpty())
            put(installationPath(), c.installation);
        if (!c.user.isEmpty())
            put(userPath(), c.user);
        if (c.variable)
            qputenv("STUDIODESK_CREDENTIAL_KEY", kVariableHex);
        const sd::CredentialKeyLoad load = sd::loadCredentialKey();
        EXPECT_EQ(load.source, c.source);
        if (c.variable) {
            EXPECT_TRUE(load.key && *load.key != kInstallKey && *load.key != kUserKey);
            continue;
        }
        ASSERT_EQ(load.key.has_value(), c.key.has_value()) << load.error.toStdString();
        if (c.key) {
            EXPECT_EQ(*load.key, *c.key);
        } else {
            EXPECT_TRUE(load.error.contains(load.path)) << load.error.toStdString();
            EXPECT_FALSE(load.path.isEmpty());
        }
    }
}

TEST_F(InstallationKey, AFolderAtTheInstallationKeysNameIsRefusedNotPassedOver)
{
    ASSERT_TRUE(QDir().mkpath(installationPath()));
    const sd::CredentialKeyLoad load = sd::loadCredentialKey();
    EXPECT_FALSE(load.key);
    EXPECT_TRUE(load.error.contains(installationPath())) << load.error.toStdString();
    EXPECT_TRUE(load.error.contains(QStringLiteral("不是普通文件"))) << load.error.toStdString();
}

TEST_F(InstallationKey, TheFirstWriteWithoutAnyKeyMakesTheUsersOwnerOnlyKeyOnce)
{
    const sd::CredentialKeyLoad taken = sd::takeCredentialKey();
    ASSERT_TRUE(taken.key);
    EXPECT_EQ(taken.source, KeySource::BuiltIn);
    EXPECT_FALSE(QFileInfo::exists(userPath())); // reading alone makes nothing

    QString error;
    const std::optional<Key> writing = sd::credentialKeyForWriting(error);
    ASSERT_TRUE(writing) << error.toStdString();
    EXPECT_NE(*writing, sd::defaultCredentialKey());
    EXPECT_EQ(sd::credentialKey(), *writing);
    EXPECT_EQ(sd::credentialKeySource(), KeySource::UserFile);
    EXPECT_EQ(modeOf(userPath()), 0600U);
    EXPECT_EQ(modeOf(QFileInfo(userPath()).absolutePath()), 0700U);
    QFile file(userPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9A-F]{32}\n$")).match(QString::fromLatin1(file.readAll())).hasMatch());
    EXPECT_EQ(QDir(QFileInfo(userPath()).absolutePath()).entryList(QDir::Files).size(), 1); // no temporary left

    // Another run finds it and writes under it: the key is made once.
    clearVariables();
    EXPECT_EQ(sd::loadCredentialKey().source, KeySource::UserFile);
    const std::optional<Key> again = sd::credentialKeyForWriting(error);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *writing);
}

TEST_F(InstallationKey, AWriteUnderTheInstallationsKeyMakesNoUserKey)
{
    put(installationPath(), kInstallHex);
    ASSERT_TRUE(sd::takeCredentialKey().key);
    QString error;
    EXPECT_EQ(sd::credentialKeyForWriting(error), kInstallKey);
    EXPECT_FALSE(QFileInfo::exists(userPath()));
}

TEST_F(InstallationKey, ALinkPlantedAtTheUsersKeyIsNeitherFollowedNorReplaced)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userPath()).absolutePath()));
    const QString elsewhere = path(QStringLiteral("planted-target"));
    ASSERT_TRUE(QFile::link(elsewhere, userPath()));
    // The link is the user's key file, which cannot be read: an error, at start already.
    EXPECT_FALSE(sd::takeCredentialKey().key);
    QString error;
    EXPECT_FALSE(sd::credentialKeyForWriting(error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    EXPECT_TRUE(QFileInfo(userPath()).isSymLink());
}

TEST_F(InstallationKey, AKeyFileIsMadeWholeAndNeverOverAnythingThere)
{
    const QString file = path(QStringLiteral("made.key"));
    QString error;
    ASSERT_TRUE(sd::makeCredentialKeyFile(file, kInstallKey, 0640U, error)) << error.toStdString();
    EXPECT_EQ(modeOf(file), 0640U);
    qputenv("STUDIODESK_CREDENTIAL_KEY_FILE", QFile::encodeName(file));
    EXPECT_EQ(sd::loadCredentialKey().key, kInstallKey);

    const QString dangling = path(QStringLiteral("dangling.key"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("nowhere")), dangling));
    for (const QString &taken : {file, dangling}) {
        SCOPED_TRACE(taken.toStdString());
        EXPECT_FALSE(sd::makeCredentialKeyFile(taken, kUserKey, 0600U, error));
        EXPECT_TRUE(error.contains(taken)) << error.toStdString();
    }
    EXPECT_EQ(sd::loadCredentialKey().key, kInstallKey); // the first key is still there
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("nowhere"))));
    EXPECT_NE(sd::randomCredentialKey(), sd::randomCredentialKey());
}

// A Config.ini from before the installation had a key: its values read under the built-in
// key, every one of them, and the hints about another key stay quiet; a value under a key
// neither knows is still named.
TEST_F(InstallationKey, ValuesWrittenUnderTheBuiltInKeyStillReadUnderTheInstallationsKey)
{
    put(installationPath(), kInstallHex);
    ASSERT_TRUE(sd::takeCredentialKey().key);
    const Key builtIn = sd::defaultCredentialKey();
    const Key unknown = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const QString config = path(QStringLiteral("Config.ini"));
    {
        sd::IniFile ini(config);
        const QString section = QStringLiteral("DB_Server");
        ASSERT_TRUE(ini.writeString(section, QStringLiteral("host"),
                                    sd::encodeCredential(QStringLiteral("dbserver"), builtIn)));
        ASSERT_TRUE(ini.writeString(section, QStringLiteral("UserName"),
                                    sd::encodeCredential(QStringLiteral("studio"), kInstallKey)));
        ASSERT_TRUE(ini.writeString(section, QStringLiteral("Password"),
                                    sd::encodeCredential(QStringLiteral("角色密码"), builtIn)));
        ASSERT_TRUE(ini.writeString(section, QStringLiteral("DatabaseName"),
                                    sd::encodeCredential(QStringLiteral("pebbledb"), builtIn)));
        ASSERT_TRUE(ini.writeString(section, QStringLiteral("Engine"), QStringLiteral("postgresql")));
    }
    sd::IniFile ini(config);
    const sd::data::ConnectionSettings s = sd::readConnectionSettings(ini);
    EXPECT_EQ(s.host, QStringLiteral("dbserver"));
    EXPECT_EQ(s.userName, QStringLiteral("studio"));
    EXPECT_EQ(s.password, QStringLiteral("角色密码"));
    EXPECT_EQ(s.databaseName, QStringLiteral("pebbledb"));
    EXPECT_TRUE(sd::serverValuesUnderOtherKey(ini).isEmpty());

    ASSERT_TRUE(ini.writeString(QStringLiteral("DB_Server"), QStringLiteral("SetupPassword"),
                                sd::encodeCredential(QStringLiteral("Guard"), unknown)));
    EXPECT_EQ(sd::serverValuesUnderOtherKey(ini), QStringList{QStringLiteral("SetupPassword")});
    const QString hex = ini.readString(QStringLiteral("DB_Server"), QStringLiteral("SetupPassword"));
    EXPECT_TRUE(sd::readableUnderNoKnownKey(hex));
    EXPECT_FALSE(sd::readableUnderNoKnownKey(sd::encodeCredential(QStringLiteral("Guard"), builtIn)));
    EXPECT_EQ(sd::readCredential(sd::encodeCredential(QStringLiteral("Guard"), builtIn)), QStringLiteral("Guard"));
    EXPECT_EQ(sd::readCredential(sd::encodeCredential(QStringLiteral("Guard"), kInstallKey)), QStringLiteral("Guard"));
}

} // namespace
