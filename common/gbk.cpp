#include "common/gbk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace sd::gbk {

namespace {

bool isLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

bool isTrailByte(unsigned char c)
{
    return c >= 0x40 && c <= 0xFE && c != 0x7F;
}

unsigned char byteAt(const char *data, qsizetype i)
{
    return static_cast<unsigned char>(data[i]);
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Length of the UTF-8 sequence that starts with `lead`; what iconv rejected is always
// a whole character, so this only has to tell the sequence lengths apart.
qsizetype utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

// One conversion descriptor per thread and direction: iconv_t carries state and must
// not be shared, and opening one per call costs more than most conversions.
class Converter final {
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid()) {
            iconv_close(m_cd);
        }
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`. A sequence the target cannot take, or the source does not
    // form (also one cut short at the end), goes to `onIllegal`, which sets its
    // replacement and returns how many input bytes it covered.
    template<typename OnIllegal>
    QByteArray convert(const QByteArray &in, qsizetype outFactor, OnIllegal onIllegal) const
    {
        QByteArray out;
        out.resize(in.size() * outFactor + 16);
        qsizetype written = 0;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);

        char *inPtr = const_cast<char *>(in.constData()); // iconv's API is not const-correct
        size_t inLeft = static_cast<size_t>(in.size());
        while (inLeft > 0) {
            char *outPtr = out.data() + written;
            size_t outLeft = static_cast<size_t>(out.size() - written);
            const size_t rc = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            const int error = errno;
            written = outPtr - out.data();
            if (rc != static_cast<size_t>(-1)) {
                break;
            }
            if (error == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            QByteArray replacement;
            const qsizetype remaining = static_cast<qsizetype>(inLeft);
            const qsizetype skip = std::clamp<qsizetype>(onIllegal(inPtr, remaining, replacement), 1, remaining);
            inPtr += skip;
            inLeft -= static_cast<size_t>(skip);
            if (out.size() - written < replacement.size()) {
                out.resize(out.size() * 2 + replacement.size());
            }
            std::memcpy(out.data() + written, replacement.constData(), static_cast<size_t>(replacement.size()));
            written += replacement.size();
        }
        out.truncate(written);
        return out;
    }

private:
    iconv_t m_cd;
};

const Converter &encoder()
{
    thread_local const Converter converter("CP936", "UTF-8");
    return converter;
}

const Converter &decoder()
{
    thread_local const Converter converter("UTF-8", "CP936");
    return converter;
}

// The bytes compared by compareBytes: single-byte a-z raised to A-Z, the two bytes of
// a double-byte character left alone (its second byte may well be 0x61-0x7A).
QByteArray folded(QByteArray bytes)
{
    char *data = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char c = byteAt(data, i);
        if (isLeadByte(c)) {
            ++i;
        } else if (c >= 'a' && c <= 'z') {
            data[i] = static_cast<char>(c - ('a' - 'A'));
        }
    }
    return bytes;
}

int sign(qsizetype value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

QByteArray encode(const QString &text)
{
    if (isAscii(text)) {
        return text.toLatin1();
    }
    const Converter &converter = encoder();
    if (!converter.valid()) {
        return QByteArray(text.size(), '?');
    }
    // Every character that reaches this point is either mapped or replaced by '?',
    // never dropped: the output has one entry per character of the input.
    return converter.convert(text.toUtf8(), 1, [](const char *in, qsizetype left, QByteArray &replacement) {
        replacement = QByteArrayLiteral("?");
        return std::min(utf8SequenceLength(byteAt(in, 0)), left);
    });
}

QString decode(const QByteArray &bytes)
{
    if (isAscii(bytes)) {
        return QString::fromLatin1(bytes);
    }
    const Converter &converter = decoder();
    if (!converter.valid()) {
        return QString::fromLatin1(bytes);
    }
    // An unassigned pair is skipped as a pair so that the bytes after it are read on
    // the same character boundaries that cutBytes and compareBytes assume.
    const QByteArray utf8 =
        converter.convert(bytes, 3, [](const char *in, qsizetype left, QByteArray &replacement) -> qsizetype {
            replacement = QByteArrayLiteral("\xEF\xBF\xBD");
            if (left >= 2 && isLeadByte(byteAt(in, 0)) && isTrailByte(byteAt(in, 1))) {
                return 2;
            }
            return 1;
        });
    return QString::fromUtf8(utf8);
}

qsizetype byteLength(const QString &text)
{
    if (isAscii(text)) {
        return text.size();
    }
    return encode(text).size();
}

QString firstUnencodable(const QString &text)
{
    if (isAscii(text)) {
        return {};
    }
    // As in cut: each code point became one byte or a lead and a trail byte, and one that
    // GBK lacks became a lone '?'.
    const QByteArray bytes = encode(text);
    qsizetype bytePos = 0;
    qsizetype charPos = 0;
    while (charPos < text.size() && bytePos < bytes.size()) {
        const bool pair =
            text.at(charPos).isHighSurrogate() && charPos + 1 < text.size() && text.at(charPos + 1).isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const unsigned char lead = byteAt(bytes.constData(), bytePos);
        if (lead == '?' && text.at(charPos) != QLatin1Char('?')) {
            return text.mid(charPos, units);
        }
        bytePos += isLeadByte(lead) ? 2 : 1;
        charPos += units;
    }
    return {};
}

QByteArray cutBytes(const QByteArray &bytes, qsizetype maxBytes)
{
    const qsizetype limit = std::min(maxBytes, bytes.size());
    qsizetype end = 0;
    while (end < limit) {
        const qsizetype width = isLeadByte(byteAt(bytes.constData(), end)) ? 2 : 1;
        if (end + width > limit) {
            break;
        }
        end += width;
    }
    return bytes.left(end);
}

QString cut(const QString &text, qsizetype maxBytes)
{
    if (maxBytes <= 0) {
        return {};
    }
    if (isAscii(text)) {
        return text.left(maxBytes);
    }
    // Walk the text and its encoding side by side: each code point (a lone surrogate
    // too) became one byte (ASCII, '?', the euro sign) or a lead byte and a trail byte.
    const QByteArray bytes = encode(text);
    qsizetype byteEnd = 0;
    qsizetype charEnd = 0;
    while (charEnd < text.size() && byteEnd < bytes.size()) {
        const qsizetype width = isLeadByte(byteAt(bytes.constData(), byteEnd)) ? 2 : 1;
        if (byteEnd + width > maxBytes) {
            break;
        }
        byteEnd += width;
        const bool pair =
            text.at(charEnd).isHighSurrogate() && charEnd + 1 < text.size() && text.at(charEnd + 1).isLowSurrogate();
        charEnd += pair ? 2 : 1;
    }
    return text.left(charEnd);
}

int compareBytes(const QByteArray &a, const QByteArray &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    bool inTrail = false;
    for (qsizetype i = 0; i < common; ++i) {
        unsigned char ca = byteAt(a.constData(), i);
        unsigned char cb = byteAt(b.constData(), i);
        // Equal prefixes mean equal character boundaries, so one flag serves both.
        if (!inTrail) {
            if (ca >= 'a' && ca <= 'z') {
                ca = static_cast<unsigned char>(ca - ('a' - 'A'));
            }
            if (cb >= 'a' && cb <= 'z') {
                cb = static_cast<unsigned char>(cb - ('a' - 'A'));
            }
        }
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        inTrail = !inTrail && isLeadByte(ca);
    }
    return sign(a.size() - b.size());
}

int compare(const QString &a, const QString &b)
{
    return compareBytes(encode(a), encode(b));
}

SortKey::SortKey(const QString &text) : m_bytes(folded(encode(text))) {}

int compareKeys(const SortKey &a, const SortKey &b)
{
    const qsizetype common = std::min(a.m_bytes.size(), b.m_bytes.size());
    const int result = std::memcmp(a.m_bytes.constData(), b.m_bytes.constData(), static_cast<size_t>(common));
    if (result != 0) {
        return result < 0 ? -1 : 1;
    }
    return sign(a.m_bytes.size() - b.m_bytes.size());
}

} // namespace sd::gbk
