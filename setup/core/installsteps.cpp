#include "setup/core/installsteps.h"

#include "setup/core/shortcut.h"

#include "studiodesk/core/prompter.h"
#include "studiodesk/core/terminate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <thread>

namespace sd::setup {

namespace {

QString name(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

ProgramRunner processRunner()
{
    return [](const OutsideProgram &p) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        if (!p.workingFolder.isEmpty())
            process.setWorkingDirectory(p.workingFolder);
        process.start(p.program, p.arguments);
        if (process.waitForStarted(-1))
            process.waitForFinished(-1);
    };
}

QList<OutsideProgram> serverPrograms(const InstallFolders &folders)
{
    const QDir source(folders.source);
    QString systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (systemctl.isEmpty())
        systemctl = QStringLiteral("systemctl");
    return {
        {source.filePath(QStringLiteral("dbengine/setup")), {}, {}},
        {systemctl, {QStringLiteral("start"), QStringLiteral("postgresql")}, {}},
        {source.filePath(name(kSeedProgram)), {}, folders.install},
    };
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
    if (QFileInfo(target).isFile())
        QFile::remove(target);
    if (!QFile::copy(source, target))
        return false;
    m_progress.processEvents();
    return true;
}

void InstallSteps::shortcutStep(const QString &target, const QString &shortcutPath, const QString &workingFolder,
                                const QString &description)
{
    if (writeShortcut(target, shortcutPath, workingFolder, description))
        return;
    prompter().message(QStringLiteral("创建快捷键错误!程序即将退出"), QStringLiteral("错误"), MessageIcon::Error);
    terminateProgram(1);
}

void InstallSteps::createFolders()
{
    // One level each: a folder that is there already, or cannot be made, is passed over.
    QDir().mkdir(m_folders.install);
    QDir().mkdir(m_folders.menu);
}

void InstallSteps::serverPart()
{
    m_stage.store(0);
    createFolders();
    for (const QString &file : {name(kSeedProgram), name(kTemplateName)}) {
        if (!copyStep(inSource(file), inInstall(file), QStringLiteral("正在复制%1").arg(file)))
            m_progress.addToList(QStringLiteral("复制文件失败"));
    }
    const QString seed = inInstall(name(kSeedProgram));
    shortcutStep(seed, QDir(m_folders.menu).filePath(QStringLiteral("数据库导入.desktop")), m_folders.install,
                 QStringLiteral("数据库导入"));
    shortcutStep(seed, QDir(m_folders.desktop).filePath(QStringLiteral("数据库导入.desktop")), m_folders.install,
                 QStringLiteral("数据库导入"));

    const QList<OutsideProgram> programs = serverPrograms(m_folders);
    std::thread worker([this, programs] {
        for (const OutsideProgram &p : programs) {
            m_runner(p);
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
        if (!copyStep(file.filePath(), inInstall(file.fileName()), QStringLiteral("正在复制%1").arg(file.fileName()))) {
            m_progress.addToList(QStringLiteral("复制文件失败"));
            break;
        }
    }
    const QString program = inInstall(name(kClientProgram));
    const QString description = QStringLiteral("Pebblet行业管理软件");
    shortcutStep(program, QDir(m_folders.menu).filePath(QStringLiteral("Pebblet管理软件.desktop")), m_folders.install,
                 description);
    shortcutStep(inInstall(name(kManualName)), QDir(m_folders.menu).filePath(QStringLiteral("软件使用说明.desktop")),
                 m_folders.install, description);
    shortcutStep(program, QDir(m_folders.desktop).filePath(QStringLiteral("Pebblet管理软件.desktop")),
                 m_folders.install, description);
}

} // namespace sd::setup
