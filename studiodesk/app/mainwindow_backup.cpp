// The automatic backup at start-up: started once the staff member is logged in, shown in
// the status bar while it runs, and told in a message when it fails.
#include "studiodesk/app/mainwindow.h"

#include "studiodesk/backup/backgroundbackup.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace sd {

void MainWindow::startAutomaticBackup(std::function<QDateTime()> clock)
{
    const AppConfig &config = appConfig();
    if (config.backup_auto == 0 || m_backup)
        return;
    backup::AutomaticBackup job;
    job.connection = m_db.settings();
    job.folder = backup::backupFolder(config.backup_folder, job.connection, QDir::currentPath());
    job.keep = config.backup_keep;
    m_backup = new backup::BackgroundBackup(std::move(job), std::move(clock), this);
    m_backup->setObjectName(QStringLiteral("AutomaticBackup"));
    connect(m_backup, &backup::BackgroundBackup::progressed, this, &MainWindow::showBackupProgress);
    connect(m_backup, &backup::BackgroundBackup::finished, this, &MainWindow::showBackupResult);
    m_backup->start();
}

void MainWindow::showBackupProgress(int percent)
{
    m_backupStatus->setText(QStringLiteral("正在备份… %1%").arg(percent));
    m_backupStatus->setToolTip(m_backup->backup().folder);
}

void MainWindow::showBackupResult(const backup::BackupResult &result)
{
    const QString folder = m_backup->backup().folder;
    switch (result.outcome) {
    case backup::BackupOutcome::Written:
        m_backupStatus->setText(QStringLiteral("已备份: %1").arg(QFileInfo(result.file).fileName()));
        m_backupStatus->setToolTip(result.file);
        if (!result.error.isEmpty()) {
            prompter().message(
                QStringLiteral("新的备份已写入 %1。\n%2\n请检查这个文件夹的权限。").arg(result.file, result.error),
                QStringLiteral("备份"), MessageIcon::Warning);
        }
        break;
    case backup::BackupOutcome::Busy:
        // The workstation that holds the folder's lock writes today's backup.
        m_backupStatus->setText(QStringLiteral("另一台电脑正在备份"));
        m_backupStatus->setToolTip(folder);
        break;
    case backup::BackupOutcome::Failed:
        m_backupStatus->setText(QStringLiteral("备份失败"));
        m_backupStatus->setToolTip(result.error);
        prompter().message(QStringLiteral("自动备份没有完成。\n备份文件夹: %1\n原因: %2\n\n"
                                          "请在 工具 → 系统设定 → 备份 里检查备份文件夹; 下次启动时会再试。")
                               .arg(folder, result.error),
                           QStringLiteral("备份失败"), MessageIcon::Warning);
        break;
    case backup::BackupOutcome::ServerOnly:
        // Not a failure: the shared server's owner backs it up (README: dbseed --backup).
        m_backupStatus->setText(QStringLiteral("备份由服务器负责"));
        m_backupStatus->setToolTip(QStringLiteral(
            "这台电脑连接数据库的角色不能读取全部数据 (人员的密码); 请在服务器上用 dbseed --backup 备份。"));
        break;
    case backup::BackupOutcome::NotDue:
    case backup::BackupOutcome::Stopped:
        m_backupStatus->clear();
        m_backupStatus->setToolTip(QString());
        break;
    }
}

} // namespace sd
