#pragma once

#include "seeder.h"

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
// ./Config.ini is made, or else pebbledb.db in the working folder. The template is
// pebbledb.bak beside the program unless --template names another.
ParsedArguments parseArguments(const QStringList &arguments, const QProcessEnvironment &env, const QString &programDir);

} // namespace sd::dbseed
