#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class QWidget;

namespace sd {

// What the client asks of the desktop it runs on: links handed to the program registered
// for their scheme, folders shown in the file manager, and the folder browser. The
// windowed program installs the real one; tests install their own and see what was asked.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Hands `url` over without waiting; whether a program took it is not reported.
    virtual void openUrl(const QUrl &url) = 0;
    // A window of the file manager showing the folder `path`; not waited for.
    virtual void openFolder(const QString &path) = 0;
    // The folder browser, owned by `owner`, starting at `startDir`, directories only.
    // The chosen directory's full path, or nullopt when the user cancelled or no browser
    // could be shown.
    virtual std::optional<QString> browseForFolder(const QString &title, const QString &startDir, QWidget *owner) = 0;
};

// The desktop in force; until one is installed nothing is opened and every browse is
// cancelled.
Desktop &desktop();
// Installs `d` (not owned; nullptr restores the silent default).
void setDesktop(Desktop *d);

} // namespace sd
