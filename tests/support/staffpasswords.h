#pragma once

#include "common/passwordhash.h"
#include "studiodesk/data/database.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace sd::test {

// The passwd stored in t_staff itself (the tests connect as the database's owner, who may
// read it; on PostgreSQL the client reads only a mark in its place).
inline QString storedPasswordHash(data::Database &db, int dwid)
{
    const data::RecordList rows = db.select(QStringLiteral("SELECT passwd FROM t_staff WHERE dwid = ?"), {dwid});
    return rows.isEmpty() ? QString() : rows.front().text(u"passwd");
}

// Whether `stored` is a hash the engine's password check writes: argon2 made by the
// client on SQLite, bcrypt made by the server on PostgreSQL (or the empty text for none).
inline bool isStoredPasswordHash(data::Engine engine, const QString &stored)
{
    if (engine == data::Engine::Sqlite || stored.isEmpty())
        return passwordhash::isHash(stored);
    static const QRegularExpression bcrypt(QStringLiteral("^\\$2a\\$10\\$[./A-Za-z0-9]{53}$"));
    return bcrypt.match(stored).hasMatch();
}

// The stored passwords of staff 1 and 3 in the SQLite database `file`, which a dbseed run
// made.
inline QStringList adminPasswordHashes(const QString &file)
{
    data::ConnectionSettings settings;
    settings.databaseName = file;
    data::Database db(QStringLiteral("admin-password-hashes"));
    db.open(settings);
    QStringList hashes;
    for (int admin : {1, 3})
        hashes.append(storedPasswordHash(db, admin));
    db.close();
    return hashes;
}

} // namespace sd::test
