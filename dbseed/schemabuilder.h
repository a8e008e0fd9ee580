#pragma once

#include "studiodesk/data/database.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace sd::dbseed {

// The DDL that creates every table of the client with its keys, defaults and the
// indexes behind each lookup the client makes.
QStringList schemaStatements(data::Engine engine);
void createSchema(data::Database &db);
// Makes the indexes of schemaStatements that an existing database lacks (one made by an
// older version); those it has stay as they are.
void createMissingIndexes(data::Database &db);
// The names of the indexes schemaStatements makes, and of those that wider ones replaced
// (createMissingIndexes drops them).
QStringList indexNames();
QStringList replacedIndexNames();

// Drops every table of the client, with its indexes and counters, inside the caller's
// transaction. Throws DatabaseError when tables of another program remain beside them:
// those dbseed never removes, so the caller rolls back and the database stays as it was.
void dropSchema(data::Database &db);

// After rows were loaded with explicit numbers, the identities must continue above them,
// and above `highest` (by table name: what a backup says each had given already) where
// that is more, so that a number that belonged to a deleted row is never given again.
void resetIdentities(data::Database &db, const QHash<QString, int> &highest = {});

// Per table with an identity: the highest number it has given so far (0 for none),
// which can be above the largest number stored when the newest rows were deleted.
QHash<QString, int> highestIdentities(data::Database &db);

} // namespace sd::dbseed
