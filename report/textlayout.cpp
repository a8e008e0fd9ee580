#include "report/textlayout.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <map>
#include <tuple>

namespace sd::report {

namespace {

// Measuring happens against a 96-dpi image, where one device unit is one 1/96 inch.
QPaintDevice *referenceDevice()
{
    static QImage device(1, 1, QImage::Format_ARGB32);
    return &device;
}

// Whether the advance of `c` alone is what it adds to any text it stands in: a character
// of a script set without shaping rules (the font asks for none), neither a mark, a control
// or format character nor a surrogate, whose neighbours cannot change how it is set.
bool setOnItsOwn(QChar c)
{
    if (c.isSurrogate() || !c.isPrint() || c.isMark() || c == QLatin1Char('\t'))
        return false;
    switch (c.script()) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Han:
        return true;
    default:
        return false;
    }
}

// The fonts of the few styles a report uses, measured once: a long report lays out the same
// handful of styles many thousand times.
//
// Measuring a text shapes it, which costs most of a build. Without shaping rules a text's
// width is the sum of its glyphs' advances (each a multiple of 1/64, so the sum is exact),
// unless a font kerns pairs of them: so the advance of each character met is kept, with
// whether its font has a kerning table, and a text of such characters is measured by adding
// them up. Any other text is measured as before.
struct Measure {
    QFont font;
    QFontMetricsF metrics;
    // By character: its advance, or a negative number when it is measured only in its text.
    mutable QHash<char16_t, double> advances;
    mutable QHash<QString, bool> kerningFonts; // by family and style

    double width(QStringView text) const
    {
        double sum = 0;
        for (const QChar c : text) {
            auto it = advances.constFind(c.unicode());
            if (it == advances.cend())
                it = advances.insert(c.unicode(), advanceAlone(c));
            if (*it < 0)
                return metrics.horizontalAdvance(text.toString());
            sum += *it;
        }
        return sum;
    }

private:
    double advanceAlone(QChar c) const
    {
        if (!setOnItsOwn(c))
            return -1;
        const QString alone(c);
        QTextLayout layout(alone, font, referenceDevice());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun &run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QString key = raw.familyName() + QLatin1Char('\n') + raw.styleName();
            auto kerning = kerningFonts.constFind(key);
            if (kerning == kerningFonts.cend())
                kerning = kerningFonts.insert(key, !raw.fontTable("kern").isEmpty());
            if (*kerning)
                return -1;
        }
        return metrics.horizontalAdvance(alone);
    }
};

const Measure &measureFor(const TextStyle &style)
{
    thread_local std::map<std::tuple<double, bool, bool>, Measure> cache;
    const auto key = std::make_tuple(style.fontSize, style.bold, style.italic);
    auto it = cache.find(key);
    if (it == cache.end()) {
        const QFont font = reportFont(style, 96);
        it = cache.emplace(key, Measure{font, QFontMetricsF(font, referenceDevice()), {}, {}}).first;
    }
    return it->second;
}

thread_local qint64 t_wrapReach = 0;

// Appends the lines of `paragraph` wrapped to `width` to `lines`, until `lines` holds
// `maxLines`. Each line is looked for in a window of the text a little longer than a line,
// never in the whole rest: QTextLayout scans a word that does not fit to its end before it
// breaks it anywhere, so a long text without blanks laid out at once would cost its length
// for every line.
void wrapParagraph(const QString &paragraph, const Measure &measure, double width, qsizetype maxLines,
                   QStringList &lines)
{
    if (lines.size() >= maxLines)
        return;
    if (paragraph.isEmpty()) {
        lines.append(QString());
        return;
    }
    const qsizetype length = paragraph.size();
    // Short enough to be measured at once; a long one is measured only line by line.
    if (length <= 4096 && measure.width(paragraph) <= width) {
        lines.append(paragraph);
        return;
    }
    const double lineWidth = std::max(width, 1.0);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const double charWidth = std::max(measure.metrics.averageCharWidth(), 1.0);
    qsizetype window = 16 + 2 * static_cast<qsizetype>(std::min(lineWidth / charWidth, 1e6));
    const qsizetype firstLine = lines.size();
    qsizetype start = 0;
    while (start < length && lines.size() < maxLines) {
        qsizetype end = std::min(length, start + window);
        if (end < length && paragraph.at(end - 1).isHighSurrogate())
            ++end;
        QTextLayout layout(paragraph.mid(start, end - start), measure.font, referenceDevice());
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(lineWidth);
        const qsizetype taken = std::max<qsizetype>(line.textLength(), 1);
        layout.endLayout();
        t_wrapReach += end - start;
        // A line that runs to the window's edge (or nearly: a break may hang on the next
        // character or two) might have been longer: the window grows and the line is sought again.
        if (end < length && start + taken + 2 >= end) {
            window *= 2;
            continue;
        }
        lines.append(paragraph.mid(start, taken));
        start += taken;
        window = std::max(window, 2 * taken + 16);
    }
    // The blanks a wrapped line ends with are where it was broken; they print as nothing.
    for (qsizetype i = firstLine; i + 1 < lines.size(); ++i) {
        QString &l = lines[i];
        while (!l.isEmpty() && l.back().isSpace())
            l.chop(1);
    }
    // The paragraph's last line keeps its blanks only when it is the paragraph's end.
    if (start < length && lines.size() > firstLine) {
        QString &l = lines.back();
        while (!l.isEmpty() && l.back().isSpace())
            l.chop(1);
    }
}

// How many lines end above the foot of a box `height` high (the first line always).
qsizetype linesThatFit(const TextStyle &style, double height)
{
    const double em = emOf(style.fontSize);
    const double pitch = em + kLineGap;
    const double room = (height + 1e-6 - style.marginY - em) / pitch;
    if (!(room >= 0))
        return 1;
    // Beyond any text a box can hold; it spares a box of absurd height an absurd count.
    constexpr qsizetype kMost = qsizetype(1) << 40;
    qsizetype keep = room >= double(kMost) ? kMost : 1 + static_cast<qsizetype>(room);
    // The division may round either way; the test of the line itself decides.
    while (keep > 1 && lineTop(style, keep - 1) + em > height + 1e-6)
        --keep;
    while (keep < kMost && lineTop(style, keep) + em <= height + 1e-6)
        ++keep;
    return keep;
}

} // namespace

QFont reportFont(const TextStyle &style, double dpi)
{
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("serif")});
    font.setPointSizeF(style.fontSize * 96.0 / dpi);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Latin and Chinese need no shaping rules, and the CJK fonts' rules draw some characters
    // (digits amid letters) with glyphs that no character maps to: a PDF could not name
    // them, and those characters would be missing when its text is found or copied.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

double emOf(double points)
{
    return points * 96.0 / 72.0;
}

double lineTop(const TextStyle &style, qsizetype i)
{
    return style.marginY + static_cast<double>(i) * (emOf(style.fontSize) + kLineGap);
}

LaidOutText layoutText(const QString &text, const QRectF &box, const TextStyle &style, bool wordWrap, bool autoWidth)
{
    const Measure &measure = measureFor(style);
    const double innerWidth = box.width() - 2 * style.marginX;
    QString normalised = text;
    if (normalised.contains(QLatin1Char('\r')))
        normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Lines below the box's foot are never made: a long text in a small box costs what fits.
    const qsizetype maxLines = linesThatFit(style, box.height());

    LaidOutText out;
    out.rect = box;
    qsizetype from = 0;
    while (out.lines.size() < maxLines) {
        qsizetype to = normalised.indexOf(QLatin1Char('\n'), from);
        if (to < 0)
            to = normalised.size();
        const QString paragraph = normalised.mid(from, to - from);
        if (wordWrap && !autoWidth)
            wrapParagraph(paragraph, measure, innerWidth, maxLines, out.lines);
        else
            out.lines.append(paragraph);
        if (to >= normalised.size())
            break;
        from = to + 1;
    }
    if (autoWidth) {
        double widest = 0;
        for (const QString &l : out.lines)
            widest = std::max(widest, measure.width(l));
        out.rect.setWidth(widest + 2 * style.marginX);
    }
    return out;
}

double textWidth(const QString &text, const TextStyle &style)
{
    return measureFor(style).width(text);
}

qint64 wrapReach()
{
    return t_wrapReach;
}

} // namespace sd::report
