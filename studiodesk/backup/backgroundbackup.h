#pragma once

#include "studiodesk/backup/autobackup.h"

#include <QDateTime>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace sd::backup {

// The automatic backup in a thread of its own, on a connection of its own, so that the
// staff work on meanwhile; the main thread's connection is never touched. Its signals
// arrive in the thread that made it. Destroying it stops a backup under way (the
// unfinished file is removed) and waits for the thread, which ends within a slice of rows.
class BackgroundBackup final : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // `clock` is read once, when the backup starts: the workstation's wall clock unless a
    // test gives another.
    explicit BackgroundBackup(AutomaticBackup backup, Clock clock = {}, QObject *parent = nullptr);
    ~BackgroundBackup() override;
    BackgroundBackup(const BackgroundBackup &) = delete;
    BackgroundBackup &operator=(const BackgroundBackup &) = delete;

    void start();
    // Asks the thread to stop at its next slice of rows; finished() follows with Stopped.
    void stop();
    bool isRunning() const;
    const AutomaticBackup &backup() const { return m_backup; }

Q_SIGNALS:
    void progressed(int percent);
    void finished(const sd::backup::BackupResult &result);

private:
    AutomaticBackup m_backup;
    Clock m_clock;
    std::atomic<bool> m_stop{false};
    std::unique_ptr<QThread> m_thread;
};

} // namespace sd::backup
