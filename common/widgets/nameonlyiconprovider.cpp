#include "common/widgets/nameonlyiconprovider.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QStyle>

namespace sd {

namespace {

QIcon standard(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}

} // namespace

QIcon NameOnlyIconProvider::icon(IconType type) const
{
    switch (type) {
    case Computer:
        return standard(QStyle::SP_ComputerIcon);
    case Desktop:
        return standard(QStyle::SP_DesktopIcon);
    case Trashcan:
        return standard(QStyle::SP_TrashIcon);
    case Network:
        return standard(QStyle::SP_DriveNetIcon);
    case Drive:
        return standard(QStyle::SP_DriveHDIcon);
    case Folder:
        return standard(QStyle::SP_DirIcon);
    case File:
        break;
    }
    return standard(QStyle::SP_FileIcon);
}

QIcon NameOnlyIconProvider::icon(const QFileInfo &info) const
{
    if (info.isRoot())
        return icon(Drive);
    if (info.isDir())
        return standard(info.isSymLink() ? QStyle::SP_DirLinkIcon : QStyle::SP_DirIcon);
    if (info.isSymLink())
        return standard(QStyle::SP_FileLinkIcon);
    const QMimeType mime = typeByName(info);
    QIcon themed = QIcon::fromTheme(mime.iconName());
    if (themed.isNull())
        themed = QIcon::fromTheme(mime.genericIconName());
    return themed.isNull() ? standard(QStyle::SP_FileIcon) : themed;
}

QString NameOnlyIconProvider::type(const QFileInfo &info) const
{
    // Qt's own words, so that its translations still apply.
    if (info.isRoot())
        return QCoreApplication::translate("QAbstractFileIconProvider", "Drive");
    if (info.isFile()) {
        const QMimeType mime = typeByName(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
    if (info.isDir())
        return QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms");
    if (info.isSymLink())
        return QCoreApplication::translate("QAbstractFileIconProvider", "Shortcut", "All other platforms");
    return QCoreApplication::translate("QAbstractFileIconProvider", "Unknown");
}

QMimeType NameOnlyIconProvider::typeByName(const QFileInfo &info) const
{
    // By the name alone: the default match reads the file's first bytes whenever the
    // name does not settle the type by itself.
    return m_mime.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

NameOnlyIconProvider *NameOnlyIconProvider::shared()
{
    static NameOnlyIconProvider provider;
    return &provider;
}

} // namespace sd
