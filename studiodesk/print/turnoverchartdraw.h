#pragma once

#include "studiodesk/print/turnoverchart.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Draws the turnover chart on any painter: the window, the printer, the PDF and the PNG
// file all go through drawTurnoverChart, so what is printed is what the window showed.
// Lengths are in 1/96 inch, as the report engine's are.
namespace sd::print {

// Bare: the bars, the line, the axes and the legend (the window shows its title and
// totals itself). Sheet: the title, the months and the totals above them, for a page or a
// file that stands alone.
enum class ChartFrame { Bare, Sheet };

inline const QColor kTurnoverBarColour{0x4a, 0x7f, 0xb5};
inline const QColor kReceivedLineColour{0xe0, 0x7b, 0x29};

// Where everything goes in a chart of `size`; the drawing follows it, and tests compare
// pictures with it.
struct ChartLayout {
    QRectF plot;      // the area the bars stand in; its bottom is the lowest axis line
    double zeroY = 0; // the line of 0 元
    AxisScale scale;
    QList<QRectF> bars;        // one per month, height 0 for a month of 0
    QList<QPointF> line;       // the received amount of each month, at the middle of its bar
    QList<int> labelled;       // the months whose label is written under the axis
    QList<QRectF> monthLabels; // their boxes, in the same order
    QList<QRectF> texts;       // every text's box, for comparing pictures apart from the fonts
};

ChartLayout layoutTurnoverChart(const TurnoverSeries &series, const QSizeF &size, ChartFrame frame);

// Draws the chart into the rectangle (0, 0, size) of the painter's present coordinates,
// on white.
void drawTurnoverChart(QPainter &painter, const TurnoverSeries &series, const QSizeF &size, ChartFrame frame);

// The sheet at `size` (1/96 inch), `scale` pixels per unit.
QImage turnoverChartImage(const TurnoverSeries &series, const QSizeF &size, double scale = 1.0);

// Draws the sheet onto a page whose printable area is `page` (device units) on a device of
// `dpi` dots per inch: the chart fills the area.
void drawTurnoverSheet(QPainter &painter, const TurnoverSeries &series, const QRectF &page, double dpi);

// Writes the sheet as a PNG file (A4 landscape at 192 pixels per inch) or as a one-page
// A4 landscape PDF; false, with `error` in the user's words, when the file cannot be
// written.
bool writeTurnoverChartPng(const TurnoverSeries &series, const QString &path, QString *error = nullptr);
bool writeTurnoverChartPdf(const TurnoverSeries &series, const QString &path, QString *error = nullptr);

} // namespace sd::print
