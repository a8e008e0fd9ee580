#include "common/inifile.h"

#include "common/gbk.h"
#include "common/privatefile.h"

#include <QByteArrayView>
#include <QFile>

#include <limits>
#include <optional>
#include <utility>

// The file is kept as the bytes read from disk and scanned for every request: a
// Config.ini is a few dozen lines, and scanning the bytes themselves is what lets a
// write change one line and nothing else.
//
// Parsing, as GetPrivateProfileString does it:
//   - a line ends at LF; a CR right before the LF belongs to the line end;
//   - `[name]` (blanks around allowed) starts a section; without a closing bracket
//     the rest of the line is the name;
//   - a line whose first non-blank byte is ';' is a comment;
//   - any other line with '=' is `key=value`; lines without '=' are ignored;
//   - keys before the first section belong to no section;
//   - only the first section of a name counts, and in it the first key of a name.
// Names are compared as GBK bytes with ASCII case folded (gbk::compareBytes), so the
// second byte of a Chinese character is never mistaken for a letter.
//
// Writing an existing key keeps everything of its line up to and including the '='
// (indentation, the key as the file spells it, and the blanks after '=' when the new
// value is not empty) and replaces only the value.

namespace sd {

namespace {

struct Line {
    qsizetype begin = 0; // first byte
    qsizetype end = 0;   // one past the last byte of the text, before the line end
    qsizetype next = 0;  // first byte of the following line
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front())) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && isBlank(text.back())) {
        text.chop(1);
    }
    return text;
}

bool sameName(QByteArrayView a, const QByteArray &b)
{
    return gbk::compareBytes(QByteArray::fromRawData(a.data(), a.size()), b) == 0;
}

class LineReader final {
public:
    explicit LineReader(const QByteArray &content) : m_content(content) {}

    bool next(Line &line)
    {
        if (m_pos >= m_content.size()) {
            return false;
        }
        line.begin = m_pos;
        const qsizetype newline = m_content.indexOf('\n', m_pos);
        if (newline < 0) {
            line.end = line.next = m_content.size();
        } else {
            line.end = newline > m_pos && m_content.at(newline - 1) == '\r' ? newline - 1 : newline;
            line.next = newline + 1;
        }
        m_pos = line.next;
        return true;
    }

private:
    const QByteArray &m_content;
    qsizetype m_pos = 0;
};

QByteArrayView lineText(const QByteArray &content, const Line &line)
{
    return QByteArrayView(content).sliced(line.begin, line.end - line.begin);
}

std::optional<QByteArrayView> sectionName(QByteArrayView text)
{
    text = trimmed(text);
    if (!text.startsWith('[')) {
        return std::nullopt;
    }
    text = text.sliced(1);
    const qsizetype close = text.indexOf(']');
    return trimmed(close < 0 ? text : text.first(close));
}

struct KeyLine {
    QByteArrayView key;
    QByteArrayView value;
    qsizetype equals = 0; // offset of the '=' within the line
};

std::optional<KeyLine> keyLine(QByteArrayView text)
{
    const QByteArrayView body = trimmed(text);
    if (body.startsWith(';') || body.startsWith('[')) {
        return std::nullopt;
    }
    const qsizetype equals = text.indexOf('=');
    if (equals < 0) {
        return std::nullopt;
    }
    return KeyLine{trimmed(text.first(equals)), trimmed(text.sliced(equals + 1)), equals};
}

// Where a key is, or where it would go.
struct Location {
    bool sectionFound = false;
    qsizetype insertAt = 0; // after the section's last key line (or its header)
    std::optional<Line> keyLine;
};

Location locate(const QByteArray &content, const QByteArray &section, const QByteArray &key)
{
    Location location;
    LineReader reader(content);
    Line line;
    while (reader.next(line)) {
        const QByteArrayView text = lineText(content, line);
        if (const auto name = sectionName(text)) {
            if (location.sectionFound) {
                break;
            }
            if (sameName(*name, section)) {
                location.sectionFound = true;
                location.insertAt = line.next;
            }
            continue;
        }
        if (!location.sectionFound) {
            continue;
        }
        if (const auto entry = keyLine(text)) {
            if (sameName(entry->key, key)) {
                location.keyLine = line;
                break;
            }
            location.insertAt = line.next;
        }
    }
    return location;
}

QByteArray lineEndOf(const QByteArray &content)
{
    const qsizetype newline = content.indexOf('\n');
    if (newline > 0 && content.at(newline - 1) == '\r') {
        return QByteArrayLiteral("\r\n");
    }
    if (newline >= 0) {
        return QByteArrayLiteral("\n");
    }
    return QByteArrayLiteral("\r\n"); // no line end yet: what Windows writes
}

// True when the last line of `content` (which ends in a line end) is empty.
bool endsWithBlankLine(QByteArrayView content)
{
    content.chop(1);
    if (content.endsWith('\r')) {
        content.chop(1);
    }
    return content.isEmpty() || content.endsWith('\n');
}

// True when the text can be stored as a name or value without changing the structure
// of the file.
bool storable(const QByteArray &bytes)
{
    return !bytes.contains('\n') && !bytes.contains('\r');
}

QByteArray withValue(const QByteArray &content, const Line &line, const QByteArray &value)
{
    const QByteArrayView text = lineText(content, line);
    qsizetype keep = keyLine(text)->equals + 1;
    if (!value.isEmpty()) {
        while (keep < text.size() && isBlank(text.at(keep))) {
            ++keep;
        }
    }
    QByteArray result = content;
    result.replace(line.begin + keep, line.end - line.begin - keep, value);
    return result;
}

QByteArray withNewKey(const QByteArray &content, qsizetype insertAt, const QByteArray &key, const QByteArray &value)
{
    const QByteArray eol = lineEndOf(content);
    QByteArray insertion;
    if (insertAt > 0 && content.at(insertAt - 1) != '\n') {
        insertion += eol; // the last line of the file had no line end
    }
    insertion += key + '=' + value + eol;
    QByteArray result = content;
    result.insert(insertAt, insertion);
    return result;
}

QByteArray withNewSection(const QByteArray &content, const QByteArray &section, const QByteArray &key,
                          const QByteArray &value)
{
    const QByteArray eol = lineEndOf(content);
    QByteArray result = content;
    if (!result.isEmpty()) {
        if (!result.endsWith('\n')) {
            result += eol;
        }
        if (!endsWithBlankLine(result)) {
            result += eol;
        }
    }
    result += '[' + section + ']' + eol + key + '=' + value + eol;
    return result;
}

std::optional<int> parseInt(QByteArrayView text)
{
    text = trimmed(text);
    bool negative = false;
    if (text.startsWith('+') || text.startsWith('-')) {
        negative = text.front() == '-';
        text = text.sliced(1);
    }
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Accumulated as a negative number so that INT_MIN fits.
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 - (c - '0');
        if (value < std::numeric_limits<int>::min()) {
            return std::nullopt;
        }
    }
    if (!negative) {
        value = -value;
        if (value > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<int>(value);
}

// Names are looked up as the file holds them: GBK, blanks around them dropped.
QByteArray nameBytes(const QString &name)
{
    return trimmed(gbk::encode(name)).toByteArray();
}

std::optional<QByteArrayView> findValue(const QByteArray &content, const QString &section, const QString &key)
{
    const Location location = locate(content, nameBytes(section), nameBytes(key));
    if (!location.keyLine) {
        return std::nullopt;
    }
    return keyLine(lineText(content, *location.keyLine))->value;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
    reload();
}

void IniFile::reload()
{
    QFile file(m_path);
    m_content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const auto value = findValue(m_content, section, key);
    return value ? gbk::decode(value->toByteArray()) : defaultValue;
}

int IniFile::readInt(const QString &section, const QString &key, int defaultValue) const
{
    const auto value = findValue(m_content, section, key);
    return value ? parseInt(*value).value_or(defaultValue) : defaultValue;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return findValue(m_content, section, key).has_value();
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QByteArray sectionBytes = nameBytes(section);
    const QByteArray keyBytes = nameBytes(key);
    const QByteArray valueBytes = gbk::encode(value);
    if (keyBytes.isEmpty() || keyBytes.contains('=') || keyBytes.startsWith('[') || keyBytes.startsWith(';') ||
        sectionBytes.contains(']') || !storable(sectionBytes) || !storable(keyBytes) || !storable(valueBytes)) {
        m_error.clear();
        return false;
    }

    // A link at the name may lead to a file of someone else's (a Config.ini planted in a
    // shared folder, or one that root would write through).
    m_error = writeRefusal(m_path);
    if (!m_error.isEmpty())
        return false;
    // Start from the file as it is now, as Windows does, so that a change made by
    // someone else since the last read is not undone.
    QFile current(m_path);
    QByteArray content;
    if (current.exists()) {
        if (!current.open(QIODevice::ReadOnly)) {
            m_error = QStringLiteral("不能读取 %1：%2").arg(m_path, current.errorString());
            return false;
        }
        content = current.readAll();
        current.close();
    }

    const Location location = locate(content, sectionBytes, keyBytes);
    QByteArray updated;
    if (location.keyLine) {
        updated = withValue(content, *location.keyLine, valueBytes);
    } else if (location.sectionFound) {
        updated = withNewKey(content, location.insertAt, keyBytes, valueBytes);
    } else {
        updated = withNewSection(content, sectionBytes, keyBytes, valueBytes);
    }

    // A new file is its owner's alone (or its group's, in a folder the studio's group
    // shares): a Config.ini holds the server's credentials. An existing one keeps the
    // rights it has.
    if (updated != content && !replaceFile(m_path, updated, m_error))
        return false;
    m_content = updated;
    return true;
}

bool IniFile::writeInt(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

} // namespace sd
