#include "studiodesk/core/credential.h"

#include "common/gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sd {

namespace {

constexpr qsizetype kBlockBytes = 16;

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Exactly 32 hex digits, byte 0 first; nothing trimmed, since IniFile already trims
// values and anything else around the digits means the value is not ours.
std::optional<std::array<std::uint8_t, kBlockBytes>> parseHex16(const QString &hex)
{
    if (hex.size() != 2 * kBlockBytes)
        return std::nullopt;
    std::array<std::uint8_t, kBlockBytes> bytes{};
    for (qsizetype i = 0; i < kBlockBytes; ++i) {
        const int high = hexValue(hex.at(2 * i));
        const int low = hexValue(hex.at(2 * i + 1));
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return bytes;
}

constexpr const char *kKeyVariable = "STUDIODESK_CREDENTIAL_KEY";
constexpr const char *kKeyFileVariable = "STUDIODESK_CREDENTIAL_KEY_FILE";
// The 32 digits and a line end fit many times over; anything larger is not a key file, and
// reading it whole (a device never ends) must not be tried.
constexpr qsizetype kMaxKeyFileBytes = 4096;

// Why `text` is no key: the empty text when it is 32 hex digits.
QString malformedReason(const QByteArray &text)
{
    const bool allHex =
        std::all_of(text.begin(), text.end(), [](char c) { return hexValue(QChar::fromLatin1(c)) >= 0; });
    if (!allHex)
        return QStringLiteral("含有十六进制数字以外的字符（空格也不行）");
    if (text.size() != 2 * kBlockBytes)
        return QStringLiteral("应为 32 位十六进制数字，现有 %1 位").arg(text.size());
    return {};
}

idea::Key keyOf(const QByteArray &digits)
{
    const auto bytes = parseHex16(QString::fromLatin1(digits));
    Q_ASSERT(bytes);
    return bytes.value_or(idea::Key{});
}

struct FileRead {
    QByteArray bytes;
    QString reason; // why nothing was read; empty on success
    bool othersMayRead = false;
    bool missing = false;
};

// Reads at most a small regular file, without ever waiting on or draining anything else.
FileRead readKeyFile(const QString &path)
{
    FileRead result;
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: a FIFO must not stop the start waiting for a writer; it is refused below.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        result.missing = error == ENOENT;
        if (error == ENOENT)
            result.reason = QStringLiteral("文件不存在");
        else if (error == EACCES)
            result.reason = QStringLiteral("没有读取它的权限");
        else
            result.reason = QStringLiteral("无法打开（%1）").arg(qt_error_string(error));
        return result;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        result.reason = QStringLiteral("无法读取（%1）").arg(qt_error_string(errno));
    } else if (!S_ISREG(status.st_mode)) {
        result.reason = QStringLiteral("不是普通文件");
    } else if (status.st_size > kMaxKeyFileBytes) {
        result.reason = QStringLiteral("大于 %1 字节，不是密钥文件").arg(kMaxKeyFileBytes);
    } else {
        result.othersMayRead = (status.st_mode & S_IROTH) != 0;
        // One byte more than allowed, to notice a file that grew after fstat.
        QByteArray buffer(kMaxKeyFileBytes + 1, '\0');
        qsizetype got = 0;
        while (got < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + got, static_cast<std::size_t>(buffer.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result.reason = QStringLiteral("无法读取（%1）").arg(qt_error_string(errno));
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        if (result.reason.isEmpty() && got > kMaxKeyFileBytes)
            result.reason = QStringLiteral("大于 %1 字节，不是密钥文件").arg(kMaxKeyFileBytes);
        if (result.reason.isEmpty())
            result.bytes = buffer.left(got);
    }
    ::close(fd);
    return result;
}

std::optional<idea::Key> &keyInForce()
{
    static std::optional<idea::Key> key;
    return key;
}

KeySource &sourceInForce()
{
    static KeySource source = KeySource::BuiltIn;
    return source;
}

// The key of a key file; `load` keeps its error when the file is there but unusable.
void loadKeyFile(const QString &path, KeySource source, const QString &named, CredentialKeyLoad &load)
{
    const FileRead file = readKeyFile(path);
    const QByteArray digits = file.bytes.trimmed();
    const QString reason = file.reason.isEmpty() ? malformedReason(digits) : file.reason;
    load.source = source;
    load.path = path;
    if (!reason.isEmpty()) {
        load.error = QStringLiteral("凭据密钥文件 %1（%2）不能使用：%3。").arg(path, named, reason);
        if (source == KeySource::InstallationFile && file.reason == QStringLiteral("没有读取它的权限"))
            load.error += QStringLiteral("请系统管理员把您加入 studio 组（sudo usermod -aG studio 用户名），"
                                         "再重新登录。");
        else
            load.error += QStringLiteral("请改正这个文件或变量。");
        return;
    }
    load.key = keyOf(digits);
    if (file.othersMayRead)
        load.warning = QStringLiteral("凭据密钥文件 %1 其他用户也能读取，请收回他们的读权限（chmod o-r）。").arg(path);
}

bool keyFileMissing(const QString &path)
{
    if (path.isEmpty())
        return true;
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    return ::lstat(native.constData(), &status) != 0 && errno == ENOENT;
}

// What encodeCredential leaves in a block: the GBK bytes of a text without control
// characters, the rest zero. A text longer than the block is cut at its 16th byte, which
// can leave the lead byte of a double-byte character last; that is ours too.
bool isEncodedText(const std::array<std::uint8_t, kBlockBytes> &block)
{
    const auto *begin = reinterpret_cast<const char *>(block.data());
    const QByteArray bytes(begin, kBlockBytes);
    qsizetype length = bytes.indexOf('\0');
    if (length < 0)
        length = kBlockBytes;
    for (qsizetype i = length; i < kBlockBytes; ++i) {
        if (bytes.at(i) != '\0')
            return false;
    }
    QByteArray text = bytes.left(length);
    if (length == kBlockBytes)
        text = gbk::cutBytes(text, kBlockBytes);
    // The decoder shows every byte sequence GBK does not form as U+FFFD, and encodeCredential
    // never writes one: '?' stands for a character GBK lacks.
    const QString decoded = gbk::decode(text);
    return std::none_of(decoded.begin(), decoded.end(), [](QChar c) {
        return c == QChar::ReplacementCharacter || c.category() == QChar::Other_Control;
    });
}

} // namespace

CredentialKeyLoad loadCredentialKey()
{
    CredentialKeyLoad load;
    // An empty variable counts as unset, so that the key file can be used from a shell
    // that exports STUDIODESK_CREDENTIAL_KEY= by habit.
    if (!qEnvironmentVariableIsEmpty(kKeyVariable)) {
        const QByteArray digits = qgetenv(kKeyVariable).trimmed();
        const QString reason = malformedReason(digits);
        load.source = KeySource::Variable;
        if (reason.isEmpty())
            load.key = keyOf(digits);
        else
            load.error = QStringLiteral("环境变量 %1 不能用作凭据密钥：%2。请改正或删去这个变量。")
                             .arg(QLatin1StringView(kKeyVariable), reason);
        return load;
    }
    if (!qEnvironmentVariableIsEmpty(kKeyFileVariable)) {
        loadKeyFile(qEnvironmentVariable(kKeyFileVariable), KeySource::VariableFile,
                    QString::fromLatin1(kKeyFileVariable), load);
        return load;
    }
    const std::pair<QString, KeySource> files[] = {{installationKeyPath(), KeySource::InstallationFile},
                                                   {programKeyPath(), KeySource::ProgramFile},
                                                   {userKeyPath(), KeySource::UserFile}};
    for (const auto &[path, source] : files) {
        if (keyFileMissing(path))
            continue;
        const QString named = source == KeySource::InstallationFile ? QStringLiteral("本机的密钥")
                              : source == KeySource::ProgramFile    ? QStringLiteral("安装文件夹的密钥")
                                                                    : QStringLiteral("您的密钥");
        loadKeyFile(path, source, named, load);
        return load;
    }
    load.key = defaultCredentialKey();
    load.source = KeySource::BuiltIn;
    return load;
}

CredentialKeyLoad takeCredentialKey()
{
    CredentialKeyLoad load = loadCredentialKey();
    qunsetenv(kKeyVariable);
    qunsetenv(kKeyFileVariable);
    if (load.key) {
        setCredentialKey(load.key);
        sourceInForce() = load.source;
    }
    return load;
}

void setCredentialKey(const std::optional<idea::Key> &key)
{
    keyInForce() = key;
    sourceInForce() = key ? KeySource::Variable : KeySource::BuiltIn;
}

KeySource credentialKeySource()
{
    return keyInForce() ? sourceInForce() : loadCredentialKey().source;
}

QString installationKeyPath()
{
    const QString other = qEnvironmentVariable("STUDIODESK_INSTALLATION_KEY_PATH");
    return other.isEmpty() ? QString::fromLatin1(kInstallationKeyPath) : other;
}

QString programKeyPath()
{
    // The programs take their key before they make their application object, which is
    // what applicationDirPath asks for; the kernel's own link says the same.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (program.isEmpty())
        return {};
    return QFileInfo(program).absoluteDir().filePath(QStringLiteral("credential.key"));
}

QString userKeyPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/studiodesk/credential.key");
}

std::optional<idea::Key> credentialKeyForWriting(QString &error)
{
    if (keyInForce()) {
        if (sourceInForce() != KeySource::BuiltIn)
            return keyInForce();
    } else {
        const CredentialKeyLoad load = loadCredentialKey();
        if (!load.key) {
            error = load.error;
            return std::nullopt;
        }
        if (load.source != KeySource::BuiltIn)
            return load.key;
    }
    const QString path = userKeyPath();
    const QString folder = QFileInfo(path).absolutePath();
    // The folder first, owner-only: the key in it opens every value the user writes.
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        error = QStringLiteral("不能创建文件夹 %1，没有保存。").arg(folder);
        return std::nullopt;
    }
    QString makeError;
    // Another program of the user's may have made it a moment ago: then that one counts.
    if (!makeCredentialKeyFile(path, randomCredentialKey(), 0600, makeError) && keyFileMissing(path)) {
        error = makeError;
        return std::nullopt;
    }
    CredentialKeyLoad load;
    loadKeyFile(path, KeySource::UserFile, QStringLiteral("您的密钥"), load);
    if (!load.key) {
        error = load.error;
        return std::nullopt;
    }
    // A program that took its key keeps this one for the rest of its run; one that reads
    // the setting at every call finds the file from now on.
    if (keyInForce()) {
        keyInForce() = load.key;
        sourceInForce() = KeySource::UserFile;
    }
    return load.key;
}

idea::Key randomCredentialKey()
{
    idea::Key key{};
    for (std::uint8_t &b : key)
        b = static_cast<std::uint8_t>(QRandomGenerator::system()->bounded(256));
    return key;
}

QString credentialKeyDigits(const idea::Key &key)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(key.data()), qsizetype(key.size())).toHex().toUpper());
}

bool makeCredentialKeyFile(const QString &path, const idea::Key &key, unsigned mode, QString &error)
{
    // Written under a name of its own, then linked to the key's name: link() never replaces
    // what is there, and the key never shows half-written.
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = QStringLiteral("不能创建密钥文件 %1（%2）。").arg(path, qt_error_string(errno));
        return false;
    }
    const QByteArray digits = credentialKeyDigits(key).toLatin1() + '\n';
    const bool written = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 &&
                         ::write(fd, digits.constData(), static_cast<std::size_t>(digits.size())) == digits.size() &&
                         ::fsync(fd) == 0;
    const int writeError = errno;
    ::close(fd);
    const bool linked = written && ::link(temporary.constData(), target.constData()) == 0;
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (!linked) {
        error = QStringLiteral("不能创建密钥文件 %1（%2）。")
                    .arg(path, linkError == EEXIST ? QStringLiteral("已经存在")
                                                   : qt_error_string(written ? linkError : writeError));
        return false;
    }
    return true;
}

idea::Key credentialKey()
{
    if (keyInForce())
        return *keyInForce();
    CredentialKeyLoad load = loadCredentialKey();
    if (!load.key)
        throw std::runtime_error(load.error.toLocal8Bit().toStdString());
    return *load.key;
}

idea::Key defaultCredentialKey()
{
    return {0xd6, 0xe8, 0xa3, 0x0f, 0x36, 0xbd, 0x88, 0x6c, 0x54, 0x0f, 0x72, 0x5c, 0x24, 0xf4, 0x94, 0x0d};
}

QString encodeCredential(const QString &text, const idea::Key &key)
{
    const QByteArray bytes = gbk::encode(text);
    std::array<std::uint8_t, kBlockBytes> block{}; // zero-filled: the terminator is implied
    const qsizetype n = qMin(bytes.size(), kBlockBytes);
    for (qsizetype i = 0; i < n; ++i)
        block[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bytes.at(i));

    idea::encrypt(block, key);

    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    QString hex;
    hex.reserve(2 * kBlockBytes);
    for (const std::uint8_t b : block) {
        hex.append(QChar(digits[b >> 4]));
        hex.append(QChar(digits[b & 0x0F]));
    }
    return hex;
}

QString decodeCredential(const QString &hex, const idea::Key &key)
{
    auto block = parseHex16(hex);
    if (!block)
        return {};
    idea::decrypt(*block, key);

    qsizetype length = 0;
    while (length < kBlockBytes && (*block)[static_cast<std::size_t>(length)] != 0)
        ++length;
    return gbk::decode(QByteArray(reinterpret_cast<const char *>(block->data()), length));
}

bool writtenUnderOtherKey(const QString &hex, const idea::Key &key)
{
    auto block = parseHex16(hex);
    if (!block)
        return false;
    idea::decrypt(*block, key);
    return !isEncodedText(*block);
}

QString readCredential(const QString &hex, const idea::Key &key)
{
    const idea::Key builtIn = defaultCredentialKey();
    if (key != builtIn && writtenUnderOtherKey(hex, key) && !writtenUnderOtherKey(hex, builtIn))
        return decodeCredential(hex, builtIn);
    return decodeCredential(hex, key);
}

bool readableUnderNoKnownKey(const QString &hex, const idea::Key &key)
{
    return writtenUnderOtherKey(hex, key) && writtenUnderOtherKey(hex, defaultCredentialKey());
}

} // namespace sd
