#include "studiodesk/orders/photofolders.h"

#include "studiodesk/core/desktop.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/core/rights.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Owns one open file descriptor.
class Descriptor final {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool valid() const { return m_fd >= 0; }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

struct DirCloser {
    void operator()(DIR *dir) const { ::closedir(dir); }
};

bool isSymbolicLink(int folder, const char *name)
{
    struct stat st {};
    return ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// The names in the open folder, in the order QDir::Name gives them; nullopt when it
// cannot be listed.
std::optional<std::vector<QByteArray>> entryNames(DIR *dir)
{
    std::vector<QByteArray> names;
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
        errno = 0;
    }
    if (errno != 0)
        return std::nullopt;
    std::sort(names.begin(), names.end(),
              [](const QByteArray &a, const QByteArray &b) { return QFile::decodeName(a) < QFile::decodeName(b); });
    return names;
}

enum class TreeResult { Deleted, Failed, NotADirectory };

// Deletes the directory `name` of the open folder `parent` with everything in it. The
// directory is opened without following a link, and its entries are reached through
// that descriptor only: whatever is renamed or swapped meanwhile, nothing outside it is
// touched. NotADirectory when `name` is no directory (a link to one included) by the
// time it is opened.
TreeResult deleteDirectory(int parent, const char *name, const EntryRemover &remove)
{
    Descriptor fd(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid())
        return errno == ENOTDIR || errno == ELOOP ? TreeResult::NotADirectory : TreeResult::Failed;
    const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd.get()));
    if (!dir)
        return TreeResult::Failed;
    fd.release(); // the stream owns it now
    const std::optional<std::vector<QByteArray>> names = entryNames(dir.get());
    if (!names)
        return TreeResult::Failed;
    const int self = ::dirfd(dir.get());
    for (const QByteArray &entry : *names) {
        bool gone = false;
        switch (deleteDirectory(self, entry.constData(), remove)) {
        case TreeResult::Deleted:
            gone = true;
            break;
        case TreeResult::Failed:
            break;
        case TreeResult::NotADirectory:
            gone = remove(self, entry.constData());
            break;
        }
        if (!gone)
            return TreeResult::Failed;
    }
    // Fails, rather than follows, when the directory was swapped for a link meanwhile.
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 ? TreeResult::Deleted : TreeResult::Failed;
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
    return [](int folder, const char *name) { return ::unlinkat(folder, name, 0) == 0; };
}

bool deleteFolderTree(const QString &path, const EntryRemover &remove)
{
    // The folder that holds `path` is the only one reached by path; the rest is reached
    // from it, name by name. A closing separator would leave no name to open.
    const QFileInfo self(QDir::cleanPath(path));
    const QByteArray parentPath = QFile::encodeName(self.absolutePath());
    const QByteArray name = QFile::encodeName(self.fileName());
    if (name.isEmpty())
        return false;
    const Descriptor parent(::open(parentPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid())
        return false;
    switch (deleteDirectory(parent.get(), name.constData(), remove)) {
    case TreeResult::Deleted:
        return true;
    case TreeResult::Failed:
        return false;
    case TreeResult::NotADirectory:
        break;
    }
    // Only a link stands for the folder; a file in its place is not ours to delete.
    return isSymbolicLink(parent.get(), name.constData()) && remove(parent.get(), name.constData());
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
