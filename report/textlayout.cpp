#include "report/textlayout.h"

#include <QFontMetricsF>
#include <QImage>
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

// The fonts of the few styles a report uses, measured once: a long report lays out the same
// handful of styles many thousand times.
struct Measure {
    QFont font;
    QFontMetricsF metrics;
};

const Measure &measureFor(const TextStyle &style)
{
    thread_local std::map<std::tuple<double, bool, bool>, Measure> cache;
    const auto key = std::make_tuple(style.fontSize, style.bold, style.italic);
    auto it = cache.find(key);
    if (it == cache.end()) {
        const QFont font = reportFont(style, 96);
        it = cache.emplace(key, Measure{font, QFontMetricsF(font, referenceDevice())}).first;
    }
    return it->second;
}

QStringList wrapParagraph(const QString &paragraph, const Measure &measure, double width)
{
    if (paragraph.isEmpty())
        return {QString()};
    if (measure.metrics.horizontalAdvance(paragraph) <= width)
        return {paragraph};
    const QFont &font = measure.font;
    QTextLayout layout(paragraph, font, referenceDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(width, 1.0));
        lines.append(paragraph.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    // The blanks a wrapped line ends with are where it was broken; they print as nothing.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        QString &l = lines[i];
        while (!l.isEmpty() && l.back().isSpace())
            l.chop(1);
    }
    return lines;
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
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList paragraphs = normalised.split(QLatin1Char('\n'));

    LaidOutText out;
    out.rect = box;
    for (const QString &p : paragraphs) {
        if (wordWrap && !autoWidth)
            out.lines += wrapParagraph(p, measure, innerWidth);
        else
            out.lines.append(p);
    }
    const double em = emOf(style.fontSize);
    qsizetype keep = 1;
    while (keep < out.lines.size() && lineTop(style, keep) + em <= box.height() + 1e-6)
        ++keep;
    out.lines = out.lines.mid(0, keep);
    if (autoWidth) {
        double widest = 0;
        for (const QString &l : out.lines)
            widest = std::max(widest, measure.metrics.horizontalAdvance(l));
        out.rect.setWidth(widest + 2 * style.marginX);
    }
    return out;
}

} // namespace sd::report
