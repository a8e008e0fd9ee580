#include "studiodesk/orders/photopath.h"

#include "studiodesk/core/appconfig.h"

#include <QFileInfo>

#include <algorithm>

namespace sd::orders {

bool isPhotoRootUnset(const QString &picfilepath)
{
    // An empty value would put every photo folder at the file system's root.
    return picfilepath.trimmed().isEmpty() || picfilepath.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
}

std::optional<QString> photoRoot(AppConfig &config)
{
    if (isPhotoRootUnset(config.picfilepath)) {
        return std::nullopt;
    }
    if (!config.picfilepath.endsWith(kPhotoRootSeparator)) {
        config.picfilepath.append(kPhotoRootSeparator);
    }
    return config.picfilepath;
}

bool isPlainFolderName(const QString &babyName)
{
    if (babyName == QLatin1String(".") || babyName == QLatin1String("..")) {
        return false;
    }
    return std::none_of(babyName.begin(), babyName.end(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F;
    });
}

QString photoFolderPath(const QString &root, const QString &babyName, int dwid)
{
    return root + babyName + QLatin1Char('_') + QString::number(dwid);
}

DirectoryProbe diskDirectoryProbe()
{
    return [](const QString &path) { return QFileInfo(path).isDir(); };
}

} // namespace sd::orders
