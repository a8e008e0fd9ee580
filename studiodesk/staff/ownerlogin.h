#pragma once

#include "studiodesk/data/connectionsettings.h"
#include "studiodesk/data/database.h"

#include <memory>

namespace sd::staff {

// On a shared PostgreSQL database the workstations' role may not change passwords, rights
// or staff rows; the database's owner may. Asks for the owner's role and password (typed,
// the password masked; neither is written anywhere) and opens a second connection to the
// same database as that role. nullptr when the person cancelled, or when the connection
// failed or the role may not write t_staff either (both said in a message).
std::unique_ptr<data::Database> openOwnerConnection(const data::ConnectionSettings &workstation);

} // namespace sd::staff
