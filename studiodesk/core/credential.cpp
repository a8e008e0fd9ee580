#include "studiodesk/core/credential.h"

#include "common/gbk.h"

#include <QFile>
#include <QtGlobal>

#include <algorithm>
#include <optional>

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

// An empty variable counts as unset, so that the key file can be used from a shell
// that exports STUDIODESK_CREDENTIAL_KEY= by habit.
std::optional<idea::Key> keyFromEnvironment()
{
    if (!qEnvironmentVariableIsEmpty("STUDIODESK_CREDENTIAL_KEY"))
        return parseHex16(qEnvironmentVariable("STUDIODESK_CREDENTIAL_KEY").trimmed());

    if (!qEnvironmentVariableIsEmpty("STUDIODESK_CREDENTIAL_KEY_FILE")) {
        QFile file(qEnvironmentVariable("STUDIODESK_CREDENTIAL_KEY_FILE"));
        // A key file is a few dozen bytes; refuse to slurp anything much larger.
        if (!file.open(QIODevice::ReadOnly) || file.size() > 1024)
            return std::nullopt;
        return parseHex16(QString::fromLatin1(file.readAll()).trimmed());
    }
    return std::nullopt;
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

idea::Key credentialKey()
{
    return keyFromEnvironment().value_or(defaultCredentialKey());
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

} // namespace sd
