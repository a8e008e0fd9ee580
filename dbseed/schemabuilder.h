#pragma once

#include "data/database.h"

#include <QString>
#include <QStringList>

namespace sd::dbseed {

// The DDL that creates every table of the client with its keys, defaults and the
// indexes behind each lookup the client makes.
QStringList schemaStatements(data::Engine engine);
void createSchema(data::Database &db);

// After rows were loaded with explicit numbers, the identities must continue above them.
void resetIdentities(data::Database &db);

} // namespace sd::dbseed
