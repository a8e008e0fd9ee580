#pragma once

#include "dbseed/seeder.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace sd::dbseed {

struct ParsedArguments {
    SeedOptions options;
    bool showHelp = false;
    QString helpText;
    QString error; // not empty: the arguments are refused
};

// Environment variables that carry secrets, so they need not stand on a command line.
inline constexpr char kAdminPasswordEnv[] = "STUDIODESK_ADMIN_PASSWORD";
inline constexpr char kDbPasswordEnv[] = "STUDIODESK_DB_PASSWORD";

// `arguments` includes the program name. Without a target option the database named in
// ./Config.ini is the target (made, backed up or restored into), or else pebbledb.db in
// the working folder. The template is defaultTemplatePath() unless --template names another.
ParsedArguments parseArguments(const QStringList &arguments, const QProcessEnvironment &env, const QString &programDir);

// pebbledb.bak beside the program (a build or an installation medium), else in
// ../share/studiodesk (an installed package); the one beside the program when neither exists.
QString defaultTemplatePath(const QString &programDir);

} // namespace sd::dbseed
