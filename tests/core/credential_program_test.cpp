#include "common/inifile.h"
#include "studiodesk/core/credential.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using sd::test::writeFile;

const char kKeyHex[] = "1032547698BADCFE0123456789ABCDEF";
const sd::idea::Key kKey = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE,
                            0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};

struct ProgramRun {
    int code = -1;
    QString output; // standard output and error together
};

// Runs a program just built in `folder` with `variable`=`value` added to the environment
// (and the other key variable removed).
ProgramRun runProgram(const QString &program, const QStringList &args, const QString &folder, const QString &variable,
                      const QString &value)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("STUDIODESK_CREDENTIAL_KEY"));
    env.remove(QStringLiteral("STUDIODESK_CREDENTIAL_KEY_FILE"));
    env.insert(variable, value);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(folder);
    p.start(sd::test::binaryPath(program), args);
    EXPECT_TRUE(p.waitForFinished(-1)) << program.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << program.toStdString();
    return {p.exitCode(), QString::fromLocal8Bit(p.readAll())};
}

const QString kDbseed = QStringLiteral("dbseed/dbseed");
const QString kClient = QStringLiteral("studiodesk/studiodesk");

// dbseed and the client's check refuse to start on a key setting they cannot use, naming it,
// where they used to go on under the built-in key.
TEST(CredentialKeyPrograms, RefuseAnUnusableKeyWithItsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString spaced = dir.filePath(QStringLiteral("spaced.key"));
    writeFile(spaced, QByteArray(kKeyHex).left(16) + " " + QByteArray(kKeyHex).mid(16) + "\n");
    const QString file = QStringLiteral("STUDIODESK_CREDENTIAL_KEY_FILE");
    const QString variable = QStringLiteral("STUDIODESK_CREDENTIAL_KEY");

    const struct {
        QString variable;
        QString value;
        QString reason;
    } settings[] = {
        {file, dir.filePath(QStringLiteral("missing.key")), QStringLiteral("文件不存在")},
        {file, QStringLiteral("/dev/zero"), QStringLiteral("不是普通文件")},
        {file, spaced, QStringLiteral("十六进制数字以外的字符")},
        {variable, QString::fromLatin1(kKeyHex).left(30), QStringLiteral("现有 30 位")},
    };
    const struct {
        QString program;
        QStringList args;
        int code;
    } programs[] = {
        {kDbseed, {QStringLiteral("--database"), QStringLiteral("studio.db")}, 2},
        {kClient, {QStringLiteral("--check")}, 1},
    };
    for (const auto &program : programs) {
        for (const auto &setting : settings) {
            const QString label =
                program.program + QLatin1Char(' ') + setting.variable + QLatin1Char('=') + setting.value;
            SCOPED_TRACE(label.toStdString());
            const ProgramRun run =
                runProgram(program.program, program.args, dir.path(), setting.variable, setting.value);
            EXPECT_EQ(run.code, program.code) << run.output.toStdString();
            EXPECT_TRUE(run.output.contains(setting.variable)) << run.output.toStdString();
            EXPECT_TRUE(run.output.contains(setting.reason)) << run.output.toStdString();
            if (program.program == kDbseed) {
                EXPECT_TRUE(run.output.startsWith(QStringLiteral("dbseed: "))) << run.output.toStdString();
            }
        }
    }
    // Nothing was made under another key.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("studio.db"))));
}

// A usable key file that others may read: dbseed warns and writes under that key.
TEST(CredentialKeyPrograms, DbseedWritesUnderTheFilesKeyAndWarnsOfOthersReading)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString keyFile = dir.filePath(QStringLiteral("credential.key"));
    writeFile(keyFile, QByteArray(kKeyHex) + "\n");
    ASSERT_TRUE(QFile::setPermissions(keyFile, QFileDevice::ReadOwner | QFileDevice::ReadOther));

    const ProgramRun run = runProgram(kDbseed,
                                      {QStringLiteral("--database"), QStringLiteral("studio.db"),
                                       QStringLiteral("--write-config"), QStringLiteral("Config.ini")},
                                      dir.path(), QStringLiteral("STUDIODESK_CREDENTIAL_KEY_FILE"), keyFile);
    EXPECT_EQ(run.code, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("其他用户也能读取"))) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QString::fromLatin1(kKeyHex).left(8), Qt::CaseInsensitive));

    const sd::IniFile ini(dir.filePath(QStringLiteral("Config.ini")));
    const QString stored = ini.readString(QStringLiteral("DB_Server"), QStringLiteral("DatabaseName"));
    EXPECT_TRUE(sd::decodeCredential(stored, kKey).endsWith(QStringLiteral("studio.db"))) << stored.toStdString();
    EXPECT_TRUE(sd::writtenUnderOtherKey(stored, sd::defaultCredentialKey()));
}

} // namespace
