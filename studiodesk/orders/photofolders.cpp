#include "studiodesk/orders/photofolders.h"

#include "studiodesk/core/desktop.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/core/rights.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sd::orders {

namespace {

bool checkPhotoRoot(AppConfig &config)
{
    if (photoRoot(config))
        return true;
    prompter().message(
        QStringLiteral("没有指定照片所在目录,\n请打开config.ini文件,在[local]->picfilepath=里面设定目录"),
        QStringLiteral("错误,目录没有设定"), MessageIcon::Error);
    return false;
}

// The folder of the order, or nullopt after telling the user why the child's name
// cannot be one. The root has been checked already.
std::optional<PhotoFolder> folderOf(const data::Record &order, AppConfig &config)
{
    std::optional<PhotoFolder> folder = photoFolderOf(order, config);
    if (!folder) {
        // A name with a separator or ".." would reach outside the photo root.
        prompter().message(
            QStringLiteral("宝宝姓名'%1'不能用作目录名,请先在订单中修改宝宝姓名").arg(order.text(u"baby_name")),
            QStringLiteral("错误"), MessageIcon::Error);
    }
    return folder;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool isDirectory(const QString &path)
{
    return QFileInfo(path).isDir();
}

} // namespace

std::optional<PhotoFolder> photoFolderOf(const data::Record &order, AppConfig &config)
{
    const std::optional<QString> root = photoRoot(config);
    const QString name = order.text(u"baby_name");
    if (!root || !isPlainFolderName(name))
        return std::nullopt;
    PhotoFolder folder;
    folder.root = *root;
    folder.path = photoFolderPath(*root, name, order.integer(u"dwid"));
    // Without a name the "name-only" folder would be the photo root itself.
    if (!name.isEmpty())
        folder.nameOnly = *root + name;
    return folder;
}

const QStringList &photoSubFolders()
{
    static const QStringList folders = {
        QStringLiteral("毛片"),        QStringLiteral("选片"),      QStringLiteral("选片/皮夹照"),
        QStringLiteral("选片/水晶板"), QStringLiteral("选片/封底"), QStringLiteral("选片/封面"),
        QStringLiteral("选片/放大照"), QStringLiteral("设计稿"),
    };
    return folders;
}

EntryRemover diskEntryRemover()
{
    return [](const QString &path) { return QFile::remove(path); };
}

bool deleteFolderTree(const QString &path, const EntryRemover &remove)
{
    const QFileInfo self(path);
    if (self.isSymLink())
        return remove(path);
    if (!self.isDir() || !self.isReadable())
        return false;
    // System is what lists dangling links; name order makes a stop reproducible.
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString child = entry.filePath();
        const bool gone = entry.isDir() && !entry.isSymLink() ? deleteFolderTree(child, remove) : remove(child);
        if (!gone)
            return false;
    }
    return QDir().rmdir(path);
}

PhotoFolderOutcome openPhotoFolder(const SelectedOrder &selected, AppConfig &config)
{
    if (!checkPhotoRoot(config))
        return PhotoFolderOutcome::Stopped;
    const data::Record *order = selected();
    if (!order)
        return PhotoFolderOutcome::Stopped;
    const std::optional<PhotoFolder> folder = folderOf(*order, config);
    if (!folder)
        return PhotoFolderOutcome::Stopped;

    if (isDirectory(folder->path)) {
        desktop().openFolder(folder->path);
        return PhotoFolderOutcome::Opened;
    }

    if (!folder->nameOnly.isEmpty() && isDirectory(folder->nameOnly)) {
        // Shown as news rather than as a doubt: the folder found is almost always the one.
        if (!prompter().question(QStringLiteral("目录'%1'不存在,但是找到一个符合的目录'%2',这是您要找的目录吗?")
                                     .arg(shown(folder->path), shown(folder->nameOnly)),
                                 QStringLiteral("需要确认"), MessageIcon::Information))
            return PhotoFolderOutcome::Stopped;
        if (QDir().rename(folder->nameOnly, folder->path)) {
            desktop().openFolder(folder->path);
        } else {
            prompter().message(QStringLiteral("目录改名出错,请手工修改"), QStringLiteral("错误"), MessageIcon::Error);
            desktop().openFolder(folder->nameOnly);
        }
        return PhotoFolderOutcome::Opened;
    }

    if (!prompter().question(QStringLiteral("目录'%1'不存在,要系统创建文件夹吗?").arg(shown(folder->path)),
                             QStringLiteral("错误,目录不存在")))
        return PhotoFolderOutcome::Stopped;
    // One level only: a missing photo root is not made on the way.
    if (!QDir().mkdir(folder->path)) {
        prompter().message(QStringLiteral("创建目录失败,请手工建立!"), QStringLiteral("错误"), MessageIcon::Error);
        return PhotoFolderOutcome::Stopped;
    }
    const QDir created(folder->path);
    for (const QString &sub : photoSubFolders())
        created.mkdir(sub); // a sub-folder that fails is not worth stopping for
    desktop().openFolder(folder->path);
    return PhotoFolderOutcome::Created;
}

PhotoFolderOutcome deletePhotoFolder(const SelectedOrder &selected, AppConfig &config, const AppState &state,
                                     const EntryRemover &remove)
{
    if (!checkRight(Guard::deletePhotoFolder, state))
        return PhotoFolderOutcome::Stopped;
    if (!checkPhotoRoot(config))
        return PhotoFolderOutcome::Stopped;
    const data::Record *order = selected();
    if (!order)
        return PhotoFolderOutcome::Stopped;
    const std::optional<PhotoFolder> folder = folderOf(*order, config);
    if (!folder)
        return PhotoFolderOutcome::Stopped;

    if (!isDirectory(folder->path)) {
        prompter().message(QStringLiteral("你所要删除的目录不存在"), QStringLiteral("目录不存在"), MessageIcon::Error);
        return PhotoFolderOutcome::Stopped;
    }
    if (!prompter().question(QStringLiteral("确实要把这些文件删除吗?"), QStringLiteral("确认文件删除")))
        return PhotoFolderOutcome::Stopped;
    // A tree that is partly gone stays so, without a word: the row keeps "Yes".
    return deleteFolderTree(folder->path, remove) ? PhotoFolderOutcome::Deleted : PhotoFolderOutcome::NotDeleted;
}

} // namespace sd::orders
