#pragma once

#include <QString>

namespace sd {

// `studiodesk --check`: opens the database that the Config.ini in `iniPath` names and
// reads its clock, without any window. The text says what happened; true when connected.
// For an installer or an administrator who wants to know that a workstation is set up.
// When the stored values were evidently written under another credential key, the text
// says so and what to do (otherKeyHint) in place of the driver's message.
bool checkConnection(const QString &iniPath, QString &text);

} // namespace sd
