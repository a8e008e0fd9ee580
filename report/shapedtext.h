#pragma once

#include "report/style.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHashFunctions>
#include <QList>
#include <QPaintDevice>
#include <QRectF>
#include <QString>

#include <map>
#include <tuple>
#include <unordered_map>

namespace sd::report {

// Each distinct line of text shaped once per style for the device drawn on: a report
// repeats its headers, dates and totals page after page, and shaping is what drawing a text
// costs most. A line is drawn from its glyph runs, which the device takes as they are.
// One lives as long as one drawing on one device (a PDF file, a printed job, a page of the
// preview): the glyphs belong to that device's fonts.
class ShapedText final {
public:
    struct Line {
        QList<QGlyphRun> runs; // placed from the line's top left corner
        double ascent = 0;
        double width = 0; // the advance, as QFontMetricsF gives it on the device
        QRectF ink;       // what the glyphs' outlines cover, from the same corner
    };

    // For `device`, whose painter maps 1/96 inch to 96/dpi of its units (see reportFont).
    ShapedText(QPaintDevice *device, double dpi);

    // `text` (one line, without "\n") in the font of `style`: the same object for the same
    // text and face, whatever else the style says.
    const Line &line(const QString &text, const TextStyle &style);
    // How many lines have been shaped.
    qsizetype size() const { return m_size; }

private:
    using FontKey = std::tuple<double, bool, bool>; // size, bold, italic
    struct Face {
        QFont font; // resolved for the device once, not again for every line
        QFontMetricsF metrics;
        std::unordered_map<QString, Line> lines; // its nodes stay put: callers keep references
    };
    Face &face(const TextStyle &style);

    QPaintDevice *m_device;
    double m_dpi;
    std::map<FontKey, Face> m_faces;
    Face *m_last = nullptr; // the face asked for last: boxes of one style follow one another
    FontKey m_lastKey;
    qsizetype m_size = 0;
};

} // namespace sd::report
