#include "setup/core/installfolders.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace sd::setup {

QString defaultInstallFolder()
{
    const QString programs =
        ::geteuid() == 0 ? QStringLiteral("/opt") : QDir::homePath() + QStringLiteral("/.local/opt");
    return programs + QStringLiteral("/pebbledb");
}

QString defaultMenuFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + QStringLiteral("/Pebblet");
}

QString defaultDesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace sd::setup
