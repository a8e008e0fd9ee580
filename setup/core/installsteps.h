#pragma once

#include "setup/core/installfolders.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// The steps of the installation page: the server part (the database engine, its service
// and the template database) and the client part (the client program and its shortcuts).
namespace sd::setup {

// What the installation page shows, and its chance to keep the window alive.
class InstallProgress {
public:
    virtual ~InstallProgress() = default;
    virtual void showStep(const QString &text) = 0;
    virtual void addToList(const QString &text) = 0;
    virtual void addProgress(int amount) = 0;
    virtual void setProgress(int value) = 0;
    virtual void processEvents() = 0;
};

// Starts a program with an argument vector and waits for it without a time limit. Its exit
// code is not looked at; a program that cannot be started simply ends its stage.
struct OutsideProgram {
    QString program;
    QStringList arguments;
    QString workingFolder; // empty: the installer's own
    bool operator==(const OutsideProgram &) const = default;
};
using ProgramRunner = std::function<void(const OutsideProgram &)>;
// QProcess: starts, waits for the end, returns.
ProgramRunner processRunner();

// The three outside programs of the server part, in their order: the medium's engine setup,
// the service start (systemctl, looked up on PATH) and dbseed from the medium. dbseed runs
// in the install folder, so the database it creates lies where the installed client looks.
QList<OutsideProgram> serverPrograms(const InstallFolders &folders);

class InstallSteps final {
public:
    // Messages go through sd::prompter(). A shortcut that cannot be written ends the
    // installer through sd::terminateProgram(1), at once.
    InstallSteps(InstallFolders folders, InstallProgress &progress, ProgramRunner runner);

    bool copyStep(const QString &source, const QString &target, const QString &text);
    void shortcutStep(const QString &target, const QString &shortcutPath, const QString &workingFolder,
                      const QString &description);

    void serverPart();
    void clientPart();

    // The worker's stage, 0 to 3; read by the window thread while the worker runs.
    int stage() const { return m_stage.load(); }

private:
    void createFolders();
    QString inSource(const QString &name) const;
    QString inInstall(const QString &name) const;

    InstallFolders m_folders;
    InstallProgress &m_progress;
    ProgramRunner m_runner;
    std::atomic<int> m_stage{0};
};

// File names the steps and the wizard share.
inline constexpr char kManualName[] = "软件安装及使用说明.doc";
inline constexpr char kClientProgram[] = "studiodesk";
inline constexpr char kSeedProgram[] = "dbseed";
inline constexpr char kTemplateName[] = "pebbledb.bak";

} // namespace sd::setup
