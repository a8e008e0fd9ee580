#include "report/pdftext.h"

#include "report/textlayout.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace sd::report {

namespace {

int bigEndian16(const QByteArray &bytes, qsizetype at)
{
    if (at < 0 || at + 2 > bytes.size())
        return -1;
    return static_cast<uchar>(bytes[at]) << 8 | static_cast<uchar>(bytes[at + 1]);
}

// A font's PostScript name (name 6 of its name table) as Qt's writer puts it into the PDF:
// blanks become "_".
QByteArray postscriptName(const QRawFont &font)
{
    const QByteArray table = font.fontTable("name");
    const int count = bigEndian16(table, 2);
    const int strings = bigEndian16(table, 4);
    QByteArray fromMac;
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + 12 * qsizetype(i);
        const int platform = bigEndian16(table, record);
        const int nameId = bigEndian16(table, record + 6);
        const int length = bigEndian16(table, record + 8);
        const int offset = bigEndian16(table, record + 10);
        if (nameId != 6 || length <= 0 || offset < 0 || strings + offset + length > table.size())
            continue;
        const QByteArray raw = table.mid(strings + offset, length);
        if (platform == 0 || platform == 3) { // UTF-16BE
            QString name;
            for (qsizetype j = 0; j + 1 < raw.size(); j += 2)
                name.append(QChar(static_cast<char16_t>(bigEndian16(raw, j))));
            return name.toLatin1().replace(' ', '_');
        }
        if (platform == 1 && fromMac.isEmpty())
            fromMac = raw;
    }
    return fromMac.replace(' ', '_');
}

// Every glyph of `font` that some code point of the Basic Multilingual Plane maps to, with
// the lowest such code point: the name Qt's writer gives the glyph.
QHash<quint32, char16_t> lowestCodePoints(const QRawFont &font)
{
    QString all;
    all.reserve(0x10000);
    for (char32_t u = 0; u < 0x10000; ++u) {
        if (!QChar::isSurrogate(u))
            all.append(QChar(static_cast<char16_t>(u)));
    }
    QList<quint32> glyphs = font.glyphIndexesForString(all);
    if (glyphs.size() != all.size()) {
        // One code point at a time, should the font have taken any two together.
        glyphs.clear();
        for (QChar c : std::as_const(all))
            glyphs.append(font.glyphIndexesForString(QString(c)).value(0));
    }
    QHash<quint32, char16_t> lowest;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (glyphs[i] != 0 && !lowest.contains(glyphs[i]))
            lowest.insert(glyphs[i], all[i].unicode());
    }
    return lowest;
}

// The font a character is drawn in, alone in a text of `font`, and its glyph there.
struct DrawnGlyph {
    QRawFont font;
    quint32 glyph = 0;
};

std::optional<DrawnGlyph> drawnGlyph(const QFont &font, const QString &character)
{
    QTextLayout layout(character, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.front().glyphIndexes().size() != 1)
        return std::nullopt;
    return DrawnGlyph{runs.front().rawFont(), runs.front().glyphIndexes().front()};
}

// The fonts met, each scanned once.
class FontNames final {
public:
    struct Font {
        QByteArray postscriptName;
        QHash<quint32, char16_t> lowest;
    };
    const Font &of(const QRawFont &font)
    {
        const auto key = std::make_tuple(font.familyName(), font.styleName(), font.weight(), int(font.style()));
        auto it = m_fonts.find(key);
        if (it == m_fonts.end())
            it = m_fonts.emplace(key, Font{postscriptName(font), lowestCodePoints(font)}).first;
        return it->second;
    }

private:
    std::map<std::tuple<QString, QString, int, int>, Font> m_fonts;
};

} // namespace

GlyphNames misnamedGlyphs(const Document &document, double dpi)
{
    // The characters of each style's texts, each looked at once: a long report draws the
    // same few hundred characters many thousand times.
    struct Drawn {
        TextStyle style;
        std::vector<bool> seen = std::vector<bool>(0x110000, false);
        std::set<char32_t> characters;
    };
    std::map<std::tuple<double, bool, bool>, Drawn> drawn;
    for (const Page &page : document.pages) {
        for (const Item &item : page.items) {
            if (item.kind() != Item::Kind::Text || item.text.isEmpty())
                continue;
            const TextStyle &s = item.style();
            Drawn &entry = drawn[std::make_tuple(s.fontSize, s.bold, s.italic)];
            entry.style = s;
            const QString &text = item.text;
            for (qsizetype i = 0; i < text.size(); ++i) {
                char32_t c = text[i].unicode();
                if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                    c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
                    ++i;
                } else if (QChar::isSurrogate(c)) {
                    c = QChar::ReplacementCharacter; // as toUcs4 reads a lone half
                }
                if (c == U'\n' || entry.seen[c])
                    continue;
                entry.seen[c] = true;
                entry.characters.insert(c);
            }
        }
    }
    FontNames fonts;
    GlyphNames names;
    for (const auto &[key, styled] : drawn) {
        const QFont font = reportFont(styled.style, dpi);
        for (const char32_t c : styled.characters) {
            const QString character = QString::fromUcs4(&c, 1);
            const std::optional<DrawnGlyph> glyph = drawnGlyph(font, character);
            if (!glyph)
                continue;
            const FontNames::Font &f = fonts.of(glyph->font);
            const auto lowest = f.lowest.constFind(glyph->glyph);
            if (lowest == f.lowest.cend() || character == QChar(*lowest))
                continue;
            // The first character drawn with a glyph names it; a second one with the same
            // glyph cannot be told apart from it in the file anyway.
            QHash<char16_t, QString> &named = names[f.postscriptName];
            if (!named.contains(*lowest))
                named.insert(*lowest, character);
        }
    }
    return names;
}

namespace {

// The ToUnicode map of one font: code of the glyph in the font's encoding -> UTF-16 text.
struct CMapEntry {
    quint32 code = 0;
    int width = 4; // hex digits of the code
    QString text;
};

class CMapTokens final {
public:
    explicit CMapTokens(QByteArrayView text) : m_text(text) {}
    // The next token: a "<...>" string (with its brackets), "[", "]" or a word; empty at the end.
    QByteArrayView next()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<uchar>(m_text[m_at])))
            ++m_at;
        if (m_at >= m_text.size())
            return {};
        const qsizetype start = m_at;
        const char c = m_text[m_at];
        if (c == '[' || c == ']') {
            ++m_at;
            return m_text.sliced(start, 1);
        }
        if (c == '<') {
            const qsizetype close = m_text.indexOf('>', start);
            if (close < 0)
                return m_text.sliced(start); // unterminated: taken as a word, refused by the caller
            m_at = close + 1;
            return m_text.sliced(start, m_at - start);
        }
        while (m_at < m_text.size() && !std::isspace(static_cast<uchar>(m_text[m_at])) && m_text[m_at] != '<' &&
               m_text[m_at] != '[' && m_text[m_at] != ']')
            ++m_at;
        return m_text.sliced(start, m_at - start);
    }

private:
    QByteArrayView m_text;
    qsizetype m_at = 0;
};

bool isHex(QByteArrayView token)
{
    return token.size() >= 2 && token.front() == '<' && token.back() == '>';
}

// The code of a "<...>" token, or -1.
qint64 hexCode(QByteArrayView token)
{
    if (!isHex(token) || token.size() < 3)
        return -1;
    bool ok = false;
    const quint32 code = token.sliced(1, token.size() - 2).toUInt(&ok, 16);
    return ok ? qint64(code) : -1;
}

std::optional<QString> hexText(QByteArrayView token)
{
    const QByteArrayView digits = token.sliced(1, token.size() - 2);
    if (digits.isEmpty() || digits.size() % 4 != 0)
        return std::nullopt;
    QString text;
    for (qsizetype i = 0; i < digits.size(); i += 4) {
        bool ok = false;
        const auto unit = static_cast<char16_t>(digits.sliced(i, 4).toUInt(&ok, 16));
        if (!ok)
            return std::nullopt;
        text.append(QChar(unit));
    }
    return text;
}

QByteArray hexOf(const QString &text)
{
    QByteArray hex;
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

// The entries between "endcodespacerange" and "endcmap": bfrange and bfchar blocks.
std::optional<QList<CMapEntry>> parseMappings(QByteArrayView text)
{
    QList<CMapEntry> entries;
    CMapTokens tokens(text);
    const auto entry = [&](QByteArrayView codeToken, quint32 code, const QString &target) {
        entries.append({code, static_cast<int>(codeToken.size() - 2), target});
    };
    for (QByteArrayView t = tokens.next(); !t.isEmpty(); t = tokens.next()) {
        if (t == "beginbfchar") {
            for (QByteArrayView source = tokens.next(); source != "endbfchar"; source = tokens.next()) {
                const QByteArrayView target = tokens.next();
                const qint64 code = hexCode(source);
                const auto mapped = isHex(target) ? hexText(target) : std::nullopt;
                if (code < 0 || !mapped)
                    return std::nullopt;
                entry(source, static_cast<quint32>(code), *mapped);
            }
        } else if (t == "beginbfrange") {
            for (QByteArrayView low = tokens.next(); low != "endbfrange"; low = tokens.next()) {
                const qint64 first = hexCode(low);
                const qint64 last = hexCode(tokens.next());
                if (first < 0 || last < first)
                    return std::nullopt;
                const QByteArrayView target = tokens.next();
                if (target == "[") {
                    qint64 code = first;
                    for (QByteArrayView each = tokens.next(); each != "]"; each = tokens.next()) {
                        const auto mapped = isHex(each) ? hexText(each) : std::nullopt;
                        if (!mapped || code > last)
                            return std::nullopt;
                        entry(low, static_cast<quint32>(code++), *mapped);
                    }
                    continue;
                }
                const auto start = isHex(target) ? hexText(target) : std::nullopt;
                if (!start)
                    return std::nullopt;
                // A range counts up in the last code unit of its target.
                for (qint64 code = first; code <= last; ++code) {
                    QString mapped = *start;
                    mapped.back() = QChar(static_cast<char16_t>(mapped.back().unicode() + (code - first)));
                    entry(low, static_cast<quint32>(code), mapped);
                }
            }
        } else if (!std::isdigit(static_cast<uchar>(t.front()))) {
            return std::nullopt; // anything but the blocks and their counts
        }
    }
    return entries;
}

// The ToUnicode map `cmap` with the glyphs of `names` named again; nullopt when it needs
// no change, or (with `failed`) when it is not one Qt's writer writes.
std::optional<QByteArray> renameInCMap(const QByteArray &cmap, const QHash<char16_t, QString> &names, bool &failed)
{
    static const QByteArray kSpaceEnd = QByteArrayLiteral("endcodespacerange");
    static const QByteArray kCMapEnd = QByteArrayLiteral("endcmap");
    const qsizetype mappings = cmap.indexOf(kSpaceEnd);
    const qsizetype end = cmap.indexOf(kCMapEnd, mappings);
    if (mappings < 0 || end < 0) {
        failed = true;
        return std::nullopt;
    }
    const qsizetype from = mappings + kSpaceEnd.size();
    std::optional<QList<CMapEntry>> entries = parseMappings(QByteArrayView(cmap).sliced(from, end - from));
    if (!entries) {
        failed = true;
        return std::nullopt;
    }
    bool changed = false;
    for (CMapEntry &e : *entries) {
        if (e.text.size() != 1)
            continue;
        const auto name = names.constFind(e.text.front().unicode());
        if (name != names.cend()) {
            e.text = *name;
            changed = true;
        }
    }
    if (!changed)
        return std::nullopt;
    // Written again as single-code entries, at most 100 to a block as the format allows.
    QByteArray out = cmap.left(from) + '\n';
    for (qsizetype i = 0; i < entries->size(); i += 100) {
        const qsizetype n = std::min<qsizetype>(100, entries->size() - i);
        out += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype j = i; j < i + n; ++j) {
            const CMapEntry &e = entries->at(j);
            out += '<' + QByteArray::number(e.code, 16).rightJustified(e.width, '0').toUpper() + "> <" + hexOf(e.text) +
                   ">\n";
        }
        out += "endbfchar\n";
    }
    out += cmap.mid(end);
    return out;
}

struct XrefEntry {
    qsizetype offset = 0;
    QByteArray line; // as written, for entries that stay
    bool inUse = false;
};

} // namespace

std::optional<QByteArray> renameGlyphs(const QByteArray &pdf, const GlyphNames &names, QString *error)
{
    const auto fail = [&](const QString &message) -> std::optional<QByteArray> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    // The cross-reference table that startxref points to: one section from object 0, one
    // line of 20 bytes per object.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0)
        return fail(QStringLiteral("the PDF has no startxref"));
    bool ok = false;
    const qsizetype xrefAt = pdf.mid(startxref + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    static const QRegularExpression section(QStringLiteral("^xref\\s+0 (\\d+)\\s*\\n"));
    const QRegularExpressionMatch head =
        ok ? section.match(QString::fromLatin1(pdf.mid(xrefAt, 32))) : QRegularExpressionMatch();
    if (!head.hasMatch())
        return fail(QStringLiteral("the PDF's cross-reference table is not where startxref says"));
    const int count = head.captured(1).toInt();
    const qsizetype firstLine = xrefAt + head.capturedLength(0);
    const qsizetype trailerAt = firstLine + 20 * qsizetype(count);
    if (count < 1 || trailerAt > startxref || !pdf.mid(trailerAt, startxref - trailerAt).contains("trailer"))
        return fail(QStringLiteral("the PDF's cross-reference table is damaged"));
    QList<XrefEntry> xref(count);
    for (int i = 0; i < count; ++i) {
        XrefEntry &e = xref[i];
        e.line = pdf.mid(firstLine + 20 * qsizetype(i), 20);
        e.offset = e.line.left(10).toLongLong(&ok);
        e.inUse = e.line.size() == 20 && e.line.at(17) == 'n' && e.offset > 0;
        if (!ok || (e.inUse && !pdf.mid(e.offset).startsWith(QByteArray(QByteArray::number(i) + " 0 obj"))))
            return fail(QStringLiteral("object %1 is not where the cross-reference table says").arg(i));
    }
    // Each object runs to where the next one in the file begins.
    QList<int> byOffset;
    for (int i = 0; i < count; ++i) {
        if (xref[i].inUse)
            byOffset.append(i);
    }
    std::sort(byOffset.begin(), byOffset.end(), [&](int a, int b) { return xref[a].offset < xref[b].offset; });
    QHash<int, qsizetype> ends;
    for (qsizetype k = 0; k < byOffset.size(); ++k)
        ends[byOffset[k]] = k + 1 < byOffset.size() ? xref[byOffset[k + 1]].offset : xrefAt;
    // Views into the file: most objects are only looked at, and the page streams are long.
    const auto objectText = [&](int n) {
        return QByteArrayView(pdf).sliced(xref[n].offset, ends.value(n) - xref[n].offset);
    };

    // The composite fonts' names and their ToUnicode maps.
    static const QRegularExpression font(
        QStringLiteral("/BaseFont\\s*/([^\\s/<>\\[\\]()]+)[^>]*?/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression stream(
        QStringLiteral("^\\d+ 0 obj\\s*<<\\s*/Length (\\d+)\\s*>>\\s*stream\\r?\\n"));
    QHash<int, QByteArray> replaced;
    for (const int n : std::as_const(byOffset)) {
        const QByteArrayView text = objectText(n);
        if (!text.contains(QByteArrayView("/ToUnicode")))
            continue;
        const QRegularExpressionMatch m = font.match(QString::fromLatin1(text.data(), text.size()));
        if (!m.hasMatch())
            return fail(QStringLiteral("font object %1 names no ToUnicode map that can be read").arg(n));
        const auto glyphNames = names.constFind(m.captured(1).toLatin1());
        const int mapObject = m.captured(2).toInt();
        if (glyphNames == names.cend() || glyphNames->isEmpty())
            continue;
        if (mapObject <= 0 || mapObject >= count || !xref[mapObject].inUse)
            return fail(QStringLiteral("the ToUnicode map %1 is missing").arg(mapObject));
        const QByteArray mapText = objectText(mapObject).toByteArray();
        const QRegularExpressionMatch s = stream.match(QString::fromLatin1(mapText.left(80)));
        const qsizetype length = s.hasMatch() ? s.captured(1).toLongLong() : -1;
        if (length < 0 || s.capturedLength(0) + length > mapText.size())
            return fail(QStringLiteral("the ToUnicode map %1 is no plain stream").arg(mapObject));
        bool failed = false;
        const std::optional<QByteArray> cmap =
            renameInCMap(mapText.mid(s.capturedLength(0), length), *glyphNames, failed);
        if (failed)
            return fail(QStringLiteral("the ToUnicode map %1 cannot be read").arg(mapObject));
        if (cmap) {
            replaced[mapObject] = QByteArray::number(mapObject) + " 0 obj\n<< /Length " +
                                  QByteArray::number(cmap->size()) + " >>\nstream\n" + *cmap + "\nendstream\nendobj\n";
        }
    }
    if (replaced.isEmpty())
        return pdf;

    // The objects in their old order, the changed ones written anew, and a new table.
    QByteArray out;
    out.reserve(pdf.size() + 4096);
    out += QByteArrayView(pdf).first(byOffset.isEmpty() ? xrefAt : xref[byOffset.front()].offset);
    QList<qsizetype> offsets(count, 0);
    for (const int n : std::as_const(byOffset)) {
        offsets[n] = out.size();
        if (replaced.contains(n))
            out += replaced.value(n);
        else
            out += objectText(n);
    }
    const qsizetype newXref = out.size();
    out += "xref\n0 " + QByteArray::number(count) + '\n';
    for (int i = 0; i < count; ++i) {
        out += xref[i].inUse ? QByteArray::number(offsets[i]).rightJustified(10, '0') + xref[i].line.mid(10)
                             : xref[i].line;
    }
    out += pdf.mid(trailerAt, startxref - trailerAt);
    out += "startxref\n" + QByteArray::number(newXref) + "\n%%EOF\n";
    return out;
}

} // namespace sd::report
