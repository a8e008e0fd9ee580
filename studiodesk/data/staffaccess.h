#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/record.h"

#include <QString>

// How the client reads and changes the staff's passwords and rights. On PostgreSQL the
// workstations' role may not read t_staff.passwd nor write t_staff at all: it reads the
// other columns, takes passwd from sd_staff_password_mark (which says only whether there
// is one) and asks the server function sd_staff_login whether a password is right. SQLite,
// guarded by the file's rights, keeps the hashes in the client.
namespace sd::data {

// What the client reads in passwd on PostgreSQL for a staff member who has a password.
QString staffPasswordMark();

// The SELECT … FROM t_staff of a read of the staff rows, every column named; on
// PostgreSQL passwd is only the mark.
QString staffSelect(Engine engine);

// Whether `password` is the password of staff `dwid`; false for a staff number without a
// row. On PostgreSQL the server checks and, after a right password, rewrites a hash made
// elsewhere (a restored argon2 hash, a cheaper bcrypt) as its own bcrypt hash. Throws
// DatabaseError when the server cannot check (the database lacks its login function).
bool checkStaffPassword(Database &db, int dwid, const QString &password);

// The value to store in t_staff.passwd for `password`: the empty text for none, argon2 on
// SQLite, the server's bcrypt on PostgreSQL (so that the server can check it).
QString hashStaffPassword(Database &db, const QString &password);

// Whether this connection may write t_staff (passwords, rights, new and removed staff).
// Always on SQLite; on PostgreSQL for the database's owner, not for the workstations' role.
bool mayWriteStaff(Database &db);

// Writes an edited staff row through `writer` (the connection that may write t_staff) and
// answers it as `reader` reads it (its passwd only the mark on PostgreSQL, so that no hash
// stays in the client). A changed password is compared with the stored hash, not with the
// mark, when the server checks that nobody changed the row meanwhile.
Record postStaff(Database &writer, Database &reader, const EditRow &edit);

} // namespace sd::data
