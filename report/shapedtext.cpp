#include "report/shapedtext.h"

#include "report/textlayout.h"

#include <QRawFont>
#include <QTextLayout>

#include <utility>

namespace sd::report {

ShapedText::ShapedText(QPaintDevice *device, double dpi) : m_device(device), m_dpi(dpi) {}

ShapedText::Face &ShapedText::face(const TextStyle &style)
{
    const FontKey key(style.fontSize, style.bold, style.italic);
    if (m_last && key == m_lastKey)
        return *m_last;
    auto it = m_faces.find(key);
    if (it == m_faces.end()) {
        const QFont font = m_device ? QFont(reportFont(style, m_dpi), m_device) : reportFont(style, m_dpi);
        it = m_faces.emplace(key, Face{font, QFontMetricsF(font, m_device), {}}).first;
    }
    m_last = &it->second;
    m_lastKey = key;
    return it->second;
}

const ShapedText::Line &ShapedText::line(const QString &text, const TextStyle &style)
{
    Face &face = this->face(style);
    const auto found = face.lines.find(text);
    if (found != face.lines.end())
        return found->second;
    QTextLayout layout(text, face.font);
    layout.beginLayout();
    const QTextLine l = layout.createLine();
    layout.endLayout();
    Line shaped{layout.glyphRuns(), l.ascent(), face.metrics.horizontalAdvance(text), {}};
    // The glyphs' own outlines: a run's bounding rectangle is its line's full height.
    for (const QGlyphRun &run : std::as_const(shaped.runs)) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QRectF outline = raw.boundingRect(glyphs[i]);
            if (!outline.isEmpty())
                shaped.ink |= outline.translated(positions[i]);
        }
    }
    ++m_size;
    return face.lines.emplace(text, std::move(shaped)).first->second;
}

} // namespace sd::report
