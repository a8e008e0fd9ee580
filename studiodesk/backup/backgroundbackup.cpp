#include "studiodesk/backup/backgroundbackup.h"

#include "studiodesk/data/wallclock.h"

#include <QThread>

namespace sd::backup {

BackgroundBackup::BackgroundBackup(AutomaticBackup backup, Clock clock, QObject *parent)
    : QObject(parent), m_backup(std::move(backup)), m_clock(clock ? std::move(clock) : Clock(&data::wallClockNow))
{
}

BackgroundBackup::~BackgroundBackup()
{
    stop();
    if (m_thread)
        m_thread->wait();
}

void BackgroundBackup::start()
{
    if (m_thread)
        return;
    const QDateTime now = m_clock();
    m_thread.reset(QThread::create([this, now] {
        BackupHooks hooks;
        // Queued to this object: a report still on its way when it is destroyed is dropped.
        hooks.progress = [this](int percent) {
            QMetaObject::invokeMethod(
                this, [this, percent] { Q_EMIT progressed(percent); }, Qt::QueuedConnection);
        };
        hooks.stop = [this] { return m_stop.load(); };
        const BackupResult result = runAutomaticBackup(m_backup, now, hooks);
        QMetaObject::invokeMethod(
            this, [this, result] { Q_EMIT finished(result); }, Qt::QueuedConnection);
    }));
    m_thread->setObjectName(QStringLiteral("studiodesk-backup"));
    m_thread->start(QThread::LowPriority);
}

void BackgroundBackup::stop()
{
    m_stop.store(true);
}

bool BackgroundBackup::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

} // namespace sd::backup
