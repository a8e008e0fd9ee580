#pragma once

#include <QString>

class QCoreApplication;

namespace sd {

// The language every program of ours speaks, whatever the system's locale says (a fresh
// Debian says C.UTF-8): dates and numbers in their zh_CN forms, and Qt's own texts
// (standard buttons, the file, print and input dialogs) from Qt's zh_CN translations.
// Called once at start, after the application object exists and before any window is
// made, since widgets take the default locale when they are created.
//
// A missing or unreadable translation leaves Qt's English texts and a warning in the log;
// the program goes on. False then.
bool useChinese(QCoreApplication &app);
// The same with Qt's translations looked for in `translationsFolder`.
bool useChinese(QCoreApplication &app, const QString &translationsFolder);

} // namespace sd
