#pragma once

#include <QString>

// Where an installation goes on this machine.
namespace sd::setup {

struct InstallFolders {
    QString source;  // the installation medium: the installer's working folder
    QString install; // the programs
    QString menu;    // the programs-menu folder of the shortcuts
    QString desktop; // the user's desktop folder
};

// The defaults: /opt/pebbledb for root and ~/.local/opt/pebbledb otherwise; the XDG
// applications folder followed by "/Pebblet"; the XDG desktop folder.
QString defaultInstallFolder();
QString defaultMenuFolder();
QString defaultDesktopFolder();

} // namespace sd::setup
