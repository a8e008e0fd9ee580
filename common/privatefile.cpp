#include "common/privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sd {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

QString writeRefusal(const QString &path)
{
    struct stat status {};
    if (::lstat(native(path).constData(), &status) != 0)
        return {};
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("%1 是一个链接，不通过链接写文件；请删除它或另选一个文件名。").arg(shown(path));
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("%1 不是普通文件，没有写入。").arg(shown(path));
    return {};
}

bool sharedWithStudio(const QString &folder)
{
    struct stat status {};
    if (::stat(native(folder.isEmpty() ? QStringLiteral(".") : folder).constData(), &status) != 0)
        return false;
    const group *studio = ::getgrnam(kStudioGroup);
    return studio != nullptr && status.st_gid == studio->gr_gid && (status.st_mode & S_ISGID) != 0;
}

unsigned newFileMode(const QString &folder)
{
    return sharedWithStudio(folder) ? 0660U : 0600U;
}

unsigned newFolderMode(const QString &folder)
{
    return sharedWithStudio(folder) ? 02770U : 0700U;
}

bool makeFolders(const QString &path, QString &error)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).isDir())
        return true;
    const QString parent = QFileInfo(absolute).absolutePath();
    if (parent != absolute && !makeFolders(parent, error))
        return false;
    const unsigned mode = newFolderMode(parent);
    if (::mkdir(native(absolute).constData(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
        error = QStringLiteral("不能创建文件夹 %1：%2").arg(shown(absolute), systemError(errno));
        return false;
    }
    // mkdir leaves out what the umask takes, and the set-group-ID bit on some systems.
    ::chmod(native(absolute).constData(), static_cast<mode_t>(mode));
    return true;
}

bool replaceFile(const QString &path, const QByteArray &bytes, QString &error, std::optional<unsigned> newMode)
{
    if (const QString refusal = writeRefusal(path); !refusal.isEmpty()) {
        error = refusal;
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath();
    struct stat existing {};
    const bool exists = ::lstat(native(path).constData(), &existing) == 0;
    const unsigned mode = exists ? (existing.st_mode & 07777U) : newMode.value_or(newFileMode(folder));

    QByteArray temporary = native(QFileInfo(path).absoluteFilePath()) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = QStringLiteral("不能写入 %1：%2").arg(shown(path), systemError(errno));
        return false;
    }
    if (exists && ::geteuid() == 0)
        (void)::fchown(fd, existing.st_uid, existing.st_gid);
    else if (exists)
        (void)::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int failure = errno;
    ::close(fd);
    // rename() replaces whatever has the name by then, a link planted since the check too,
    // and never writes through it.
    if (ok && ::rename(temporary.constData(), native(path).constData()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        error = QStringLiteral("不能写入 %1：%2").arg(shown(path), systemError(failure));
    }
    return ok;
}

} // namespace sd
