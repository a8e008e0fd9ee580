#include "setup/core/installsteps.h"

#include "setup/core/shortcut.h"

#include "common/inifile.h"
#include "common/privatefile.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/credential.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/core/terminate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <thread>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sd::setup {

namespace {

QString name(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Root installs for the studio's users: what holds the credentials is then also the
// group's, to read, when the group `studio` exists. Otherwise the installing user's alone.
const group *studioGroupForRoot()
{
    return ::geteuid() == 0 ? ::getgrnam(kStudioGroup) : nullptr;
}

unsigned secretFileMode()
{
    return studioGroupForRoot() != nullptr ? 0640U : 0600U;
}

// A program copied keeps the rights the medium gives it (executable, readable by all).
unsigned modeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? (status.st_mode & 0777U) : 0644U;
}

void giveToStudioGroup(const QString &path)
{
    if (const group *studio = studioGroupForRoot())
        (void)::chown(QFile::encodeName(path).constData(), static_cast<uid_t>(-1), studio->gr_gid);
}

} // namespace

ProgramRunner processRunner()
{
    return [](const OutsideProgram &p) {
        ProgramResult result;
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        if (!p.workingFolder.isEmpty())
            process.setWorkingDirectory(p.workingFolder);
        if (!p.environment.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            for (const QString &setting : p.environment) {
                const qsizetype equals = setting.indexOf(QLatin1Char('='));
                environment.insert(setting.left(equals), setting.mid(equals + 1));
            }
            process.setProcessEnvironment(environment);
        }
        process.start(p.program, p.arguments);
        if (!process.waitForStarted(-1)) {
            result.started = false;
            result.output = process.errorString();
            return result;
        }
        // A program that reads its input must meet its end, not wait for more.
        if (!p.input.isEmpty())
            process.write(p.input);
        process.closeWriteChannel();
        process.waitForFinished(-1);
        result.output = QString::fromUtf8(process.readAll());
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return result;
    };
}

QString mediumConfigPath(const InstallFolders &folders)
{
    return QDir(folders.source).absoluteFilePath(QStringLiteral("client/") + name(kConfigName));
}

QString installationKeyFile(const InstallFolders &folders)
{
    const QString installation = installationKeyPath();
    if (QFileInfo::exists(installation))
        return installation;
    return QDir(folders.install).absoluteFilePath(QStringLiteral("credential.key"));
}

bool ensureInstallationKey(const InstallFolders &folders, QString &error)
{
    const QString path = installationKeyFile(folders);
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return true;
    if (!makeFolders(folders.install, error))
        return false;
    const idea::Key key = credentialKeySource() == KeySource::BuiltIn ? randomCredentialKey() : credentialKey();
    if (!makeCredentialKeyFile(path, key, 0600U, error))
        return false;
    giveToStudioGroup(path);
    QFile::setPermissions(path, secretFileMode() == 0640U
                                    ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

QString systemctlPath()
{
    // The system's own, by its absolute path: a PATH could lead to a planted one, and the
    // installer may run as root.
    for (const char *candidate : {"/usr/bin/systemctl", "/bin/systemctl"}) {
        const QString path = QString::fromLatin1(candidate);
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return QStringLiteral("/usr/bin/systemctl");
}

std::array<std::optional<OutsideProgram>, 3> serverPrograms(const InstallFolders &folders, const QString &adminPassword)
{
    const QDir source(folders.source);
    const QDir install(folders.install);
    const QString mediumConfig = mediumConfigPath(folders);
    const data::ConnectionSettings medium = readConnectionSettings(IniFile(mediumConfig));

    QStringList seedArguments;
    std::array<std::optional<OutsideProgram>, 3> programs;
    if (medium.engine == data::Engine::PostgreSql) {
        const QString systemctl = systemctlPath();
        programs[0] = OutsideProgram{source.absoluteFilePath(QStringLiteral("dbengine/setup")), {}, {}, {}, {}};
        programs[1] = OutsideProgram{systemctl, {QStringLiteral("start"), QStringLiteral("postgresql")}, {}, {}, {}};
        // The server, the role, its password and the database: all as the medium names them.
        seedArguments = {QStringLiteral("--config"), mediumConfig};
    } else {
        // A relative file, as a Config.ini names it, lies beside the installed client.
        const QString file = medium.databaseName.isEmpty() ? QStringLiteral("pebbledb.db") : medium.databaseName;
        seedArguments = {QStringLiteral("--engine"), QStringLiteral("sqlite"), QStringLiteral("--database"),
                         install.absoluteFilePath(file)};
    }
    seedArguments +=
        {QStringLiteral("--template"), source.absoluteFilePath(name(kTemplateName)), QStringLiteral("--write-config"),
         install.absoluteFilePath(name(kConfigName)), QStringLiteral("--admin-password-stdin")};
    // The installation's key, also for a dbseed that lies on the medium, far from it.
    programs[2] = OutsideProgram{source.absoluteFilePath(name(kSeedProgram)),
                                 seedArguments,
                                 install.absolutePath(),
                                 adminPassword.toUtf8() + '\n',
                                 {QStringLiteral("STUDIODESK_CREDENTIAL_KEY_FILE=") + installationKeyFile(folders)}};
    return programs;
}

InstallSteps::InstallSteps(InstallFolders folders, InstallProgress &progress, ProgramRunner runner)
    : m_folders(std::move(folders)), m_progress(progress), m_runner(std::move(runner))
{
}

QString InstallSteps::inSource(const QString &file) const
{
    return QDir(m_folders.source).filePath(file);
}

QString InstallSteps::inInstall(const QString &file) const
{
    return QDir(m_folders.install).filePath(file);
}

bool InstallSteps::copyStep(const QString &source, const QString &target, const QString &text)
{
    m_progress.showStep(text);
    m_progress.addToList(text);
    m_progress.addProgress(1);
    // Written as a new file renamed over the name: a link another user planted in the
    // install folder is refused, never followed. The programs keep their own rights;
    // Config.ini, which holds the credentials, is owner-only (or the studio group's).
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        return false;
    const bool secret = QFileInfo(target).fileName().compare(name(kConfigName), Qt::CaseInsensitive) == 0;
    QString error;
    if (!replaceFile(target, from.readAll(), error, secret ? secretFileMode() : modeOf(source)))
        return false;
    if (secret)
        giveToStudioGroup(target);
    m_progress.processEvents();
    return true;
}

void InstallSteps::shortcutStep(const ShortcutEntry &entry, const QString &shortcutPath)
{
    if (writeShortcut(entry, shortcutPath))
        return;
    prompter().message(QStringLiteral("创建快捷键错误!程序即将退出"), QStringLiteral("错误"), MessageIcon::Error);
    terminateProgram(1);
}

void InstallSteps::createFolders()
{
    // The whole path: on a fresh account not even the parents of the folders exist. A
    // folder that cannot be made shows in the copies and shortcuts that need it. The
    // install folder of a user is the user's alone (its Config.ini, key and database hold
    // the credentials); root's serves every user's programs.
    QString error;
    if (::geteuid() == 0)
        QDir().mkpath(m_folders.install);
    else
        makeFolders(m_folders.install, error);
    QDir().mkpath(m_folders.menu);
    if (!ensureInstallationKey(m_folders, error))
        m_progress.addToList(error);
}

void InstallSteps::serverPart(const QString &adminPassword)
{
    m_stage.store(0);
    createFolders();
    for (const QString &file : {name(kSeedProgram), name(kTemplateName)}) {
        if (!copyStep(inSource(file), inInstall(file), QStringLiteral("正在复制%1").arg(file)))
            m_progress.addToList(QStringLiteral("复制文件失败"));
    }
    // The import again, later: in a terminal, where it asks for the password and reports.
    const ShortcutEntry import{inInstall(name(kSeedProgram)),
                               {QStringLiteral("--admin-password-stdin"), QStringLiteral("--wait-for-enter")},
                               m_folders.install,
                               QStringLiteral("数据库导入"),
                               true};
    shortcutStep(import, QDir(m_folders.menu).filePath(QStringLiteral("数据库导入.desktop")));
    shortcutStep(import, QDir(m_folders.desktop).filePath(QStringLiteral("数据库导入.desktop")));

    const auto programs = serverPrograms(m_folders, adminPassword);
    std::array<ProgramResult, 3> results;
    std::thread worker([this, &programs, &results] {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            if (programs.at(i))
                results.at(i) = m_runner(*programs.at(i));
            m_stage.fetch_add(1);
        }
    });
    m_progress.addToList(QStringLiteral("正在安装数据库组件,请等待......"));
    static const char *const labels[] = {"正在安装数据库组件,请等待......", "正在启动数据库服务器,请等待......",
                                         "正在导入数据模板,请等待......"};
    for (int stage = m_stage.load(); stage < 3; stage = m_stage.load()) {
        m_progress.showStep(QString::fromUtf8(labels[stage]));
        m_progress.setProgress(stage + 1);
        QThread::msleep(10);
        m_progress.processEvents();
    }
    worker.join();

    const QStringList failures = reportStages(programs, results);
    if (!failures.isEmpty()) {
        prompter().message(QStringLiteral("服务器端程序没有安装完成:\n%1").arg(failures.join(QLatin1Char('\n'))),
                           QStringLiteral("错误"), MessageIcon::Error);
    }
}

QStringList InstallSteps::reportStages(const std::array<std::optional<OutsideProgram>, 3> &programs,
                                       const std::array<ProgramResult, 3> &results)
{
    static const char *const failed[] = {"安装数据库组件失败", "启动数据库服务器失败", "导入数据模板失败"};
    constexpr std::size_t kSeedStage = 2;
    QStringList failures;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        if (!programs.at(i))
            continue;
        const ProgramResult &result = results.at(i);
        QStringList lines = result.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &line : lines)
            line = line.trimmed();
        lines.removeAll(QString());
        // dbseed's few lines say what was made, and warn of a database without a
        // password; the engine's setup may print screens full, of which the end counts.
        if (i == kSeedStage) {
            for (const QString &line : lines)
                m_progress.addToList(line);
        }
        if (result.succeeded())
            continue;
        QString failure = QString::fromUtf8(failed[i]);
        if (!result.started)
            failure += QStringLiteral(": 不能启动 %1").arg(programs.at(i)->program);
        else if (!lines.isEmpty())
            failure += QStringLiteral(": %1").arg(lines.constLast());
        m_progress.addToList(failure);
        failures.append(failure);
    }
    return failures;
}

void InstallSteps::clientPart()
{
    createFolders();
    const QDir client(inSource(QStringLiteral("client")));
    const QFileInfoList files =
        client.exists() ? client.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name) : QFileInfoList();
    if (files.isEmpty()) {
        prompter().message(QStringLiteral("没有找到client目录,或者client目录中没有任何文件"), QStringLiteral("错误"),
                           MessageIcon::Error);
        return;
    }
    for (const QFileInfo &file : files) {
        // An installed Config.ini holds this computer's connection, guard password and the
        // studio's particulars: installing again over it (an update) keeps it.
        if (file.fileName().compare(QStringLiteral("Config.ini"), Qt::CaseInsensitive) == 0 &&
            QFileInfo(inInstall(file.fileName())).isFile()) {
            const QString kept = QStringLiteral("保留已有的%1").arg(file.fileName());
            m_progress.showStep(kept);
            m_progress.addToList(kept);
            m_progress.addProgress(1);
            continue;
        }
        if (!copyStep(file.filePath(), inInstall(file.fileName()), QStringLiteral("正在复制%1").arg(file.fileName()))) {
            m_progress.addToList(QStringLiteral("复制文件失败"));
            break;
        }
    }
    const QString description = QStringLiteral("Pebblet行业管理软件");
    const ShortcutEntry program{inInstall(name(kClientProgram)), {}, m_folders.install, description, false};
    const ShortcutEntry manual{inInstall(name(kManualName)), {}, m_folders.install, description, false};
    shortcutStep(program, QDir(m_folders.menu).filePath(QStringLiteral("Pebblet管理软件.desktop")));
    shortcutStep(manual, QDir(m_folders.menu).filePath(QStringLiteral("软件使用说明.desktop")));
    shortcutStep(program, QDir(m_folders.desktop).filePath(QStringLiteral("Pebblet管理软件.desktop")));
}

} // namespace sd::setup
