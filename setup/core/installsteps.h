#pragma once

#include "setup/core/installfolders.h"
#include "setup/core/shortcut.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <optional>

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

// A program started with an argument vector and waited for without a time limit.
struct OutsideProgram {
    QString program;
    QStringList arguments;
    QString workingFolder; // empty: the installer's own
    // Written to its standard input, which is then closed: secrets never stand on a
    // command line, where every user of the computer can read them.
    QByteArray input;
    // NAME=value settings added to the installer's own environment for this program.
    QStringList environment;
    bool operator==(const OutsideProgram &) const = default;
};

// How a program ended: what it printed (both channels) and whether it did its work.
struct ProgramResult {
    bool started = true;
    int exitCode = 0; // a crash counts as -1
    QString output;
    bool succeeded() const { return started && exitCode == 0; }
};

using ProgramRunner = std::function<ProgramResult(const OutsideProgram &)>;
// QProcess: starts, writes the input, waits for the end.
ProgramRunner processRunner();

// The medium's Config.ini is the one in its client folder, which every installed client
// gets: the database the server part creates is the one the clients look for.
QString mediumConfigPath(const InstallFolders &folders);

// The key file of the installation in `folders`: the computer's installation key when it
// has one (the package made it), else credential.key in the install folder.
QString installationKeyFile(const InstallFolders &folders);
// Makes the install folder's key when the computer has no installation key and the folder
// none yet: the key in force when one was set (so that what the medium was written under
// stays readable), else a new random one. Owner-only; as root, readable by the group
// `studio` too when that group exists. False, with `error`, when it cannot be made.
bool ensureInstallationKey(const InstallFolders &folders, QString &error);

// The system's systemctl by its absolute path, never one found on PATH.
QString systemctlPath();

// The server part's three stages, in their order: the engine's setup, its service start
// and dbseed. The medium's Config.ini says the engine. SQLite lives inside the programs,
// so its first two stages start nothing, and dbseed makes the database file it names in
// the install folder. PostgreSQL: the medium's dbengine/setup installs the server,
// the system's systemctl (systemctlPath()) starts it, and dbseed creates the database the medium
// names. dbseed always writes the install folder's Config.ini for the new database, under
// the installation's key (installationKeyFile, given it in its environment), and reads the
// administrators' password from its standard input.
std::array<std::optional<OutsideProgram>, 3> serverPrograms(const InstallFolders &folders,
                                                            const QString &adminPassword);

class InstallSteps final {
public:
    // Messages go through sd::prompter(). A shortcut that cannot be written ends the
    // installer through sd::terminateProgram(1), at once.
    InstallSteps(InstallFolders folders, InstallProgress &progress, ProgramRunner runner);

    bool copyStep(const QString &source, const QString &target, const QString &text);
    void shortcutStep(const ShortcutEntry &entry, const QString &shortcutPath);

    // `adminPassword` is the first password of staff 1 and 3 in the new database. A stage
    // that fails is said in the step list and, when the part ends, in a message.
    void serverPart(const QString &adminPassword);
    void clientPart();

    // The worker's stage, 0 to 3; read by the window thread while the worker runs.
    int stage() const { return m_stage.load(); }

private:
    void createFolders();
    QString inSource(const QString &name) const;
    QString inInstall(const QString &name) const;
    QStringList reportStages(const std::array<std::optional<OutsideProgram>, 3> &programs,
                             const std::array<ProgramResult, 3> &results);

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
inline constexpr char kConfigName[] = "Config.ini";

} // namespace sd::setup
