#pragma once

#include <QString>

namespace sd {

// `studiodesk --check`: opens the database that the Config.ini in `iniPath` names and
// reads its clock, without any window. The text says what happened; true when connected.
// For an installer or an administrator who wants to know that a workstation is set up.
bool checkConnection(const QString &iniPath, QString &text);

} // namespace sd
