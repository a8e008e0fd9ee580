#pragma once

#include "report/document.h"
#include "report/textlayout.h"

#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLayout>

#include <map>
#include <tuple>
#include <vector>

// The content of built pages written to a PDF with the fewest drawing calls a QPainter
// allows: what any export of those pages has to do at the least. Every distinct text is
// shaped once per font; each page then takes one call for its grey fills, one for its white
// ones, one for all its frames, one for all its lines and one glyph run per font holding
// every glyph the page draws in it. Nothing is clipped and nothing is corrected afterwards.
namespace sd::bench {

class PlainPdf final {
public:
    static void write(const report::Document &doc, const QString &path)
    {
        PlainPdf plain;
        plain.run(doc, path);
    }

private:
    struct Shaped {
        QList<QGlyphRun> runs; // positions from the line's top left corner
        double width = 0;
        double ascent = 0;
    };
    struct FontGlyphs {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    using StyleKey = std::tuple<double, bool, bool>;

    void run(const report::Document &doc, const QString &path)
    {
        QPdfWriter writer(path);
        const QSizeF mm = doc.pages.first().size * (25.4 / 96.0);
        writer.setPageLayout(QPageLayout(QPageSize(mm, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        painter.scale(writer.resolution() / 96.0, writer.resolution() / 96.0);
        m_dpi = writer.logicalDpiY();
        m_device = &writer;
        for (qsizetype p = 0; p < doc.pages.size(); ++p) {
            if (p > 0)
                writer.newPage();
            drawPage(painter, doc.pages[p]);
        }
        painter.end();
        m_device = nullptr;
    }

    const QFont &font(const report::TextStyle &s)
    {
        const StyleKey key(s.fontSize, s.bold, s.italic);
        auto it = m_fonts.find(key);
        if (it == m_fonts.end())
            it = m_fonts.emplace(key, QFont(report::reportFont(s, m_dpi), m_device)).first;
        return it->second;
    }

    const Shaped &shaped(const QString &line, const report::TextStyle &s)
    {
        QHash<QString, Shaped> &texts = m_shaped[StyleKey(s.fontSize, s.bold, s.italic)];
        auto it = texts.find(line);
        if (it == texts.end()) {
            QTextLayout layout(line, font(s));
            layout.beginLayout();
            const QTextLine l = layout.createLine();
            layout.endLayout();
            it = texts.insert(line, Shaped{layout.glyphRuns(), l.naturalTextWidth(), l.ascent()});
        }
        return *it;
    }

    void drawPage(QPainter &painter, const report::Page &page)
    {
        std::vector<QRectF> grey, white, frames;
        std::vector<QLineF> lines;
        std::vector<FontGlyphs> glyphs;
        for (const report::Item &item : page.items) {
            if (item.kind() == report::Item::Kind::Line) {
                lines.emplace_back(item.rect.topLeft(), item.rect.topRight());
                continue;
            }
            if (item.kind() != report::Item::Kind::Text)
                continue;
            const report::TextStyle &s = item.style();
            if (s.fill == report::Fill::Grey)
                grey.push_back(item.rect);
            else if (s.fill == report::Fill::White)
                white.push_back(item.rect);
            if (s.frame)
                frames.push_back(item.rect);
            if (item.text.isEmpty())
                continue;
            const double em = report::emOf(s.fontSize);
            const double width = item.rect.width() - 2 * s.marginX;
            const QStringList texts = item.lines();
            for (qsizetype i = 0; i < texts.size(); ++i) {
                const Shaped &text = shaped(texts[i], s);
                double x = item.rect.left() + s.marginX;
                if (s.align != report::Align::Left)
                    x += s.align == report::Align::Right ? width - text.width : (width - text.width) / 2;
                const QPointF origin(x, item.rect.top() + report::lineTop(s, i) + report::kBaseline * em - text.ascent);
                for (const QGlyphRun &run : text.runs)
                    add(glyphs, run, origin);
            }
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xC0, 0xC0, 0xC0));
        painter.drawRects(grey.data(), static_cast<int>(grey.size()));
        painter.setBrush(Qt::white);
        painter.drawRects(white.data(), static_cast<int>(white.size()));
        painter.setPen(QPen(Qt::black, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRects(frames.data(), static_cast<int>(frames.size()));
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        for (const FontGlyphs &g : glyphs) {
            QGlyphRun run;
            run.setRawFont(g.font);
            run.setGlyphIndexes(g.glyphs);
            run.setPositions(g.positions);
            painter.drawGlyphRun(QPointF(), run);
        }
    }

    static void add(std::vector<FontGlyphs> &glyphs, const QGlyphRun &run, QPointF origin)
    {
        auto g = glyphs.begin();
        while (g != glyphs.end() && !(g->font == run.rawFont()))
            ++g;
        if (g == glyphs.end()) {
            glyphs.push_back(FontGlyphs{run.rawFont(), {}, {}});
            g = glyphs.end() - 1;
        }
        g->glyphs.append(run.glyphIndexes());
        for (const QPointF &at : run.positions())
            g->positions.append(at + origin);
    }

    double m_dpi = 96;
    QPaintDevice *m_device = nullptr;
    std::map<StyleKey, QFont> m_fonts;
    std::map<StyleKey, QHash<QString, Shaped>> m_shaped;
};

} // namespace sd::bench
