#pragma once

#include <QByteArray>
#include <QString>

// Text leaves memory as GBK (Windows code page 936) wherever the studio's data is
// counted, cut, compared or stored in bytes: Config.ini, column widths, captions.
namespace sd::gbk {

// Characters GBK cannot represent become '?', as the Windows conversion does.
QByteArray encode(const QString &text);
// Invalid or truncated byte sequences become U+FFFD; nothing is dropped silently.
QString decode(const QByteArray &bytes);

qsizetype byteLength(const QString &text);

// The first character of `text` that GBK has no form for (encode writes '?' in its place):
// the one or two UTF-16 units it takes. Empty when every character has one.
QString firstUnencodable(const QString &text);

// The longest prefix of `bytes` of at most `maxBytes` bytes that does not end in the
// first half of a double-byte character.
QByteArray cutBytes(const QByteArray &bytes, qsizetype maxBytes);
// The same cut applied to text: the result encodes to at most `maxBytes` bytes.
QString cut(const QString &text, qsizetype maxBytes);

// Byte-wise comparison of GBK bytes with a-z taken as A-Z and every other byte compared
// by its unsigned value; a prefix sorts first. Negative, zero or positive.
int compareBytes(const QByteArray &a, const QByteArray &b);
int compare(const QString &a, const QString &b);

// Precomputed key for sorting many rows: encoded and folded once, so that comparing two
// keys with operator< (or compareKeys) gives the order of `compare` without converting.
class SortKey final {
public:
    SortKey() = default;
    explicit SortKey(const QString &text);

    const QByteArray &bytes() const { return m_bytes; }
    friend int compareKeys(const SortKey &a, const SortKey &b);
    friend bool operator<(const SortKey &a, const SortKey &b) { return compareKeys(a, b) < 0; }
    friend bool operator==(const SortKey &a, const SortKey &b) { return a.m_bytes == b.m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace sd::gbk
