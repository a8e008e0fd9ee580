#pragma once

#include "studiodesk/data/database.h"

#include <QString>
#include <QStringList>

// The rights of a shared PostgreSQL database. dbseed works as the database's owner; the
// workstations connect as a role of their own that may change orders, folders and the
// lists, but has no DDL, no CREATEDB, cannot read a password hash and cannot write
// t_staff (its passwords, rights and rows): the staff table asks for the owner then.
namespace sd::dbseed {

// The cost of the bcrypt hashes the server writes; a cheaper stored one is rewritten at the
// next right login, and one dearer than kMaxBcryptCost is refused like a hash of no one.
inline constexpr int kBcryptCost = 10;
inline constexpr int kMaxBcryptCost = 12;

// pgcrypto and the functions sd_staff_hash, sd_staff_password_mark, sd_staff_login_settings
// and sd_staff_login (the last three SECURITY DEFINER, executable by nobody but the owner
// until granted). Safe to run again on a database that has them.
QStringList serverRightsStatements();
void createServerRights(data::Database &db);

// Why `role` must not be the workstations' role of the database `db` is open on: it does
// not exist, it is the owner (or may act as the owner), or it may create databases or
// roles, or is a superuser. Empty when it may.
QString workstationRoleRefusal(data::Database &db, const QString &role);

// Grants `role` what the client needs and nothing more (see above). `role` is quoted by
// the server; call workstationRoleRefusal first.
void grantWorkstation(data::Database &db, const QString &role);

// Why the role `db` is connected as should not stand in a workstation's Config.ini (it owns
// the database or is a superuser); empty when it may.
QString ownerRoleWarning(data::Database &db);

} // namespace sd::dbseed
