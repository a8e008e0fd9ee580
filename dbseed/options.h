#pragma once

#include "dbseed/seeder.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace sd::dbseed {

struct ParsedArguments {
    SeedOptions options;
    bool showHelp = false;
    QString helpText;
    QString error; // not empty: the arguments are refused
    // --admin-password-stdin: the caller reads the password with readAdminPassword()
    // before the run; --wait-for-enter: it calls waitForEnter() at the end.
    bool adminPasswordFromStdin = false;
    // --workstation-role with a Config.ini to write and no password in the environment: the
    // caller asks for it with readWorkstationPassword() before the run.
    bool workstationPasswordFromTerminal = false;
    // --admin-password-file: the caller reads it with readAdminPasswordFile(); empty: none.
    QString adminPasswordFile;
    bool waitForEnter = false;
};

// Environment variables that carry secrets, so they need not stand on a command line.
inline constexpr char kAdminPasswordEnv[] = "STUDIODESK_ADMIN_PASSWORD";
inline constexpr char kDbPasswordEnv[] = "STUDIODESK_DB_PASSWORD";
inline constexpr char kWorkstationPasswordEnv[] = "STUDIODESK_WORKSTATION_PASSWORD";

// `arguments` includes the program name. Without a target option the database named in
// ./Config.ini is the target (made, backed up or restored into), or else pebbledb.db in
// the working folder. The template is defaultTemplatePath() unless --template names another.
ParsedArguments parseArguments(const QStringList &arguments, const QProcessEnvironment &env, const QString &programDir);

// The administrators' first password from standard input: its first line without the
// line end (the empty text at its end). On a terminal it is asked for twice, not echoed;
// false, with `error` set, when the two differ.
bool readAdminPassword(QString &password, QString &error);

// The workstations' role's password, asked on the terminal without echo; false, with
// `error` naming the environment variable, when there is no terminal.
bool readWorkstationPassword(const QString &role, QString &password, QString &error);
// A password file holds one line; anything larger is not one, and is not read whole.
inline constexpr qsizetype kMaxPasswordFileBytes = 4096;

// The administrators' first password from the first line of the small regular file `path`
// (without its line end). A link, anything but a regular file and a file over
// kMaxPasswordFileBytes are refused: false, with `error`.
bool readAdminPasswordFile(const QString &path, QString &password, QString &error);

// The person at the terminal types the answer to `question` (shown, it is a name);
// nullopt when standard input or error is no terminal.
std::optional<QString> askOnTerminal(const QString &question);

// On a terminal: waits for Enter, so that a terminal opened for this program alone (a
// menu entry) stays until its output is read. Elsewhere it returns at once.
void waitForEnter();

// pebbledb.bak beside the program (a build or an installation medium), else in
// ../share/studiodesk (an installed package); the one beside the program when neither exists.
QString defaultTemplatePath(const QString &programDir);

} // namespace sd::dbseed
