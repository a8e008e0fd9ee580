#pragma once

#include "report/style.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace sd::report {

// Text boxes are laid out on a fixed line pitch (the font's em plus a gap of 2 units), the way
// the report's Song typeface sets them, whatever typeface stands in for it here: so which
// lines fit into a box does not depend on the fonts installed.
constexpr double kLineGap = 2;
constexpr double kBaseline = 0.86; // of the em, from the line's top

// The report typeface (宋体 or the nearest Song face) for a device of `dpi` dots per inch
// whose painter maps 1/96 inch to 96/dpi of its units: the text comes out at `style`'s size.
QFont reportFont(const TextStyle &style, double dpi);
// The em of a size in points, in 1/96 inch.
double emOf(double points);
// Top of line `i` (from 0) relative to the top of the box.
double lineTop(const TextStyle &style, qsizetype i);

// The width of one line of `text` in `style`, in 1/96 inch: what QFontMetricsF gives for it
// on a 96-dpi device, as the layout measures it.
double textWidth(const QString &text, const TextStyle &style);

struct LaidOutText {
    QRectF rect;       // the box, widened or narrowed when its width follows the text
    QStringList lines; // the lines that fit, after wrapping
};

// Breaks `text` into lines (at line breaks, and to the inner width when `wordWrap`), and keeps
// the lines that end above the box's foot (the first line always). With `autoWidth` the
// box's width becomes its widest line plus the margins, its left edge fixed.
// Lines below the foot are never laid out, and wrapping costs time in proportion to the text
// that fits, not to its square.
LaidOutText layoutText(const QString &text, const QRectF &box, const TextStyle &style, bool wordWrap, bool autoWidth);

// What wrapping has cost in this thread so far: for every line sought, the characters of the
// text it was sought in. Tests read it to see that a long text costs in proportion to what
// is laid out of it.
qint64 wrapReach();

} // namespace sd::report
