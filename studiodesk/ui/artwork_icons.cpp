// The small pictures: the 23 of the tree, the lists and the menus (imageList()) and the
// tool bar's (toolIcon()), each one function that draws on a 16 × 16 grid.
#include "studiodesk/ui/artwork.h"
#include "studiodesk/ui/artwork_palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>

// Every picture is painted into a QPixmap on first use and kept for the rest of the run,
// so the first call of any function here needs a live QGuiApplication (QApplication in
// the program and in the widget tests) and must come from the GUI thread.

namespace sd::artwork {

namespace {

namespace colour = detail::colour;
using detail::outlineOf;

// Small pictures are designed once on a 16 × 16 grid and painted at 16, 24, 32 or 48
// pixels. A coordinate ending in .5 is the middle of a grid pixel and lands in the middle
// of an outline-wide run of output pixels, a whole coordinate is a pixel edge; both are
// rounded to the output grid so that the 1.5 × of the tool bar stays as crisp as the
// whole multiples. Anything else (curves, diagonals) is simply scaled.
class Canvas final {
public:
    Canvas(QPainter &painter, int size) : m_p(painter), m_k(size / 16.0), m_line(std::max(1.0, std::floor(m_k)))
    {
        m_p.setRenderHint(QPainter::Antialiasing);
    }

    QPainter &painter() { return m_p; }
    qreal scale() const { return m_k; }

    qreal at(qreal v) const
    {
        const qreal whole = std::floor(v);
        if (v == whole)
            return std::round(v * m_k);
        if (v - whole == 0.5)
            return std::round(whole * m_k) + m_line / 2;
        return v * m_k;
    }
    QPointF pt(qreal x, qreal y) const { return {at(x), at(y)}; }

    QPainterPath rect(qreal x0, qreal y0, qreal x1, qreal y1, qreal radius = 0) const
    {
        QPainterPath path;
        path.addRoundedRect(QRectF(pt(x0, y0), pt(x1, y1)), radius * m_k, radius * m_k);
        return path;
    }
    QPainterPath oval(qreal x0, qreal y0, qreal x1, qreal y1) const
    {
        QPainterPath path;
        path.addEllipse(QRectF(pt(x0, y0), pt(x1, y1)));
        return path;
    }
    QPainterPath poly(std::initializer_list<QPointF> points) const
    {
        QPolygonF polygon;
        for (const QPointF &point : points)
            polygon << pt(point.x(), point.y());
        QPainterPath path;
        path.addPolygon(polygon);
        path.closeSubpath();
        return path;
    }

    void fill(const QPainterPath &path, QRgb fillColour) { m_p.fillPath(path, QColor(fillColour)); }
    void fill(qreal x0, qreal y0, qreal x1, qreal y1, QRgb fillColour) { fill(rect(x0, y0, x1, y1), fillColour); }
    void shape(const QPainterPath &path, QRgb fillColour) { shape(path, fillColour, outlineOf(fillColour)); }
    void shape(const QPainterPath &path, QRgb fillColour, const QColor &outline)
    {
        m_p.fillPath(path, QColor(fillColour));
        m_p.strokePath(path, pen(outline, 1));
    }
    // width in grid units; 1 is the outline, which never gets thinner than one pixel.
    void stroke(const QPainterPath &path, const QColor &strokeColour, qreal width = 1)
    {
        m_p.strokePath(path, pen(strokeColour, width));
    }
    void line(std::initializer_list<QPointF> points, const QColor &strokeColour, qreal width = 1)
    {
        QPainterPath path;
        bool first = true;
        for (const QPointF &point : points) {
            if (first)
                path.moveTo(pt(point.x(), point.y()));
            else
                path.lineTo(pt(point.x(), point.y()));
            first = false;
        }
        stroke(path, strokeColour, width);
    }

private:
    QPen pen(const QColor &penColour, qreal width) const
    {
        QPen p(penColour, width == 1 ? m_line : width * m_k);
        p.setJoinStyle(Qt::RoundJoin);
        p.setCapStyle(Qt::RoundCap);
        return p;
    }

    QPainter &m_p;
    qreal m_k;
    qreal m_line;
};

using Drawing = void (*)(Canvas &);

// ---- money ----------------------------------------------------------------------------

QPainterPath coin(const Canvas &c)
{
    return c.oval(1.5, 1.5, 14.5, 14.5);
}

void drawDeposit(Canvas &c)
{
    const QPainterPath face = coin(c);
    c.fill(face, colour::cream);
    QPainterPath left;
    left.addRect(QRectF(QPointF(0, 0), c.pt(8, 16)));
    c.fill(face.intersected(left), colour::amber);
    c.painter().save();
    c.painter().setClipPath(left);
    c.stroke(c.oval(3.5, 3.5, 12.5, 12.5), QColor(colour::amberLight));
    c.painter().restore();
    c.line({{7.5, 2}, {7.5, 14}}, outlineOf(colour::amber));
    c.stroke(face, outlineOf(colour::amber));
}

void drawPaid(Canvas &c)
{
    c.shape(coin(c), colour::amber);
    c.stroke(c.oval(3.5, 3.5, 12.5, 12.5), QColor(colour::amberLight));
    c.line({{4.8, 8.2}, {7, 10.5}, {11.2, 5.6}}, QColor(colour::white), 2.6);
    c.line({{4.8, 8.2}, {7, 10.5}, {11.2, 5.6}}, QColor(colour::teal), 1.6);
}

void drawUnpaid(Canvas &c)
{
    c.shape(coin(c), colour::cream, outlineOf(colour::amber));
    c.line({{5.3, 5.3}, {10.7, 10.7}}, QColor(colour::coral), 2);
    c.line({{10.7, 5.3}, {5.3, 10.7}}, QColor(colour::coral), 2);
}

// ---- folders --------------------------------------------------------------------------

QPainterPath folderBack(const Canvas &c)
{
    return c.poly({{1.5, 13.5}, {1.5, 2.5}, {6.5, 2.5}, {8.5, 4.5}, {14.5, 4.5}, {14.5, 13.5}});
}

void drawFolder(Canvas &c)
{
    const QColor outline = outlineOf(colour::amber);
    c.shape(folderBack(c), colour::amber, outline);
    c.shape(c.rect(1.5, 5.5, 14.5, 13.5), colour::amberLight, outline);
}

void drawFolderOpen(Canvas &c)
{
    const QColor outline = outlineOf(colour::amber);
    c.shape(folderBack(c), colour::amber, outline);
    c.shape(c.rect(3.5, 3.5, 12.5, 10.5), colour::cream);
    c.line({{5, 6}, {11, 6}}, QColor(colour::slateLight));
    c.shape(c.poly({{1.5, 13.5}, {3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}}), colour::amberLight, outline);
}

QPainterPath star(const Canvas &c, qreal cx, qreal cy, qreal outer, qreal inner)
{
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2 == 0 ? outer : inner) * c.scale();
        const qreal a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        points << QPointF(c.at(cx) + r * std::cos(a), c.at(cy) + r * std::sin(a));
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

void drawUserFolder(Canvas &c)
{
    const QColor outline = outlineOf(colour::teal);
    c.shape(folderBack(c), colour::teal, outline);
    c.shape(c.rect(1.5, 5.5, 14.5, 13.5), colour::tealLight, outline);
    c.shape(star(c, 8, 9.8, 3.4, 1.45), colour::amberLight, outlineOf(colour::amber));
}

// ---- the stages -----------------------------------------------------------------------

void drawCamera(Canvas &c)
{
    c.shape(c.rect(5.5, 2.5, 10.5, 5.5, 0.5), colour::slate);
    c.fill(11, 3, 13, 5, colour::coral);
    c.shape(c.rect(1.5, 4.5, 14.5, 13.5, 1.5), colour::slate);
    c.shape(c.oval(4.5, 5.5, 11.5, 12.5), colour::tealLight, QColor(colour::ink));
    c.fill(c.oval(6.5, 7.5, 9.5, 10.5), colour::teal);
    c.fill(c.oval(6.6, 7.6, 7.9, 8.9), colour::white);
    c.fill(2, 6, 4, 7, colour::slateLight);
}

void drawPalette(Canvas &c)
{
    const QPainterPath board = c.oval(1.5, 2.5, 14.5, 13.5).subtracted(c.oval(9.5, 8.5, 15.5, 14.5));
    c.shape(board, colour::cream, outlineOf(colour::amber));
    c.fill(c.oval(3, 6, 6, 9), colour::coral);
    c.fill(c.oval(5, 3, 8, 6), colour::amber);
    c.fill(c.oval(9, 3.5, 12, 6.5), colour::teal);
    c.fill(c.oval(4.5, 9.5, 7.5, 12.5), colour::tealLight);
    // the brush lies across the thumb notch
    c.line({{15, 1}, {10.5, 9.5}}, outlineOf(colour::amber), 2.2);
    c.line({{15, 1}, {10.5, 9.5}}, QColor(colour::amber), 1.2);
    c.line({{10.6, 9.3}, {9.2, 12}}, QColor(colour::coral), 2.4);
}

void drawAlbum(Canvas &c)
{
    c.shape(c.rect(11.5, 2.5, 14.5, 14.5), colour::cream);
    c.shape(c.rect(2.5, 1.5, 13.5, 14.5, 1), colour::coral);
    c.fill(3, 2, 5, 14, colour::coralLight);
    c.shape(c.rect(6.5, 4.5, 11.5, 10.5), colour::cream);
    c.fill(c.poly({{7, 10}, {8.8, 7.4}, {11, 10}}), colour::teal);
    c.fill(c.oval(9, 5.5, 10.6, 7.1), colour::amber);
}

void drawTruck(Canvas &c)
{
    c.shape(c.rect(0.5, 3.5, 10.5, 11.5), colour::teal);
    c.fill(2, 6, 9, 7, colour::tealLight);
    c.shape(c.poly({{10.5, 11.5}, {10.5, 5.5}, {13.5, 5.5}, {15.5, 8.5}, {15.5, 11.5}}), colour::coral);
    c.fill(c.poly({{11, 6}, {13.2, 6}, {14.6, 8.5}, {11, 8.5}}), colour::cream);
    for (qreal x : {2.5, 10.5}) {
        c.shape(c.oval(x, 10.5, x + 3, 13.5), colour::ink);
        c.fill(c.oval(x + 1, 11.5, x + 2, 12.5), colour::slateLight);
    }
}

void drawFinishFlag(Canvas &c)
{
    c.fill(2, 1, 3, 15, colour::ink);
    c.fill(c.rect(3, 3, 13, 10), colour::white);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            if ((row + col) % 2 == 0)
                c.fill(4 + 2 * col, 3 + 2 * row, 6 + 2 * col, 5 + 2 * row, colour::ink);
        }
    }
    c.stroke(c.rect(3.5, 2.5, 12.5, 9.5), QColor(colour::ink));
    c.fill(c.oval(1.2, 0.2, 3.8, 2.8), colour::coral);
}

// ---- tools ----------------------------------------------------------------------------

void drawMagnifier(Canvas &c)
{
    c.line({{9.6, 9.6}, {13.8, 13.8}}, QColor(colour::slate), 2.8);
    c.fill(c.oval(2, 2, 10, 10), colour::tealPale);
    c.stroke(c.oval(2, 2, 10, 10), QColor(colour::teal), 2);
    QPainterPath shine;
    shine.arcMoveTo(QRectF(c.pt(3.8, 3.8), c.pt(8.2, 8.2)), 100);
    shine.arcTo(QRectF(c.pt(3.8, 3.8), c.pt(8.2, 8.2)), 100, 70);
    c.stroke(shine, QColor(colour::white), 1.2);
}

void drawPrinter(Canvas &c)
{
    c.shape(c.rect(4.5, 1.5, 11.5, 6.5), colour::cream);
    c.shape(c.rect(1.5, 5.5, 14.5, 11.5, 1), colour::slate);
    c.fill(4, 9, 12, 10, colour::ink);
    c.fill(12, 7, 13, 8, colour::amberLight);
    c.shape(c.rect(4.5, 9.5, 11.5, 14.5), colour::cream);
    c.fill(6, 11, 10, 12, colour::coral);
    c.fill(6, 13, 9, 14, colour::slateLight);
}

// A head and shoulders; the grid box runs from the top of the head to the bottom edge.
void person(Canvas &c, qreal left, qreal top, qreal right, qreal bottom, QRgb body)
{
    const qreal mid = (left + right) / 2;
    const qreal head = (right - left) * 0.42;
    const qreal neck = top + head + 0.6;
    QPainterPath torso;
    torso.moveTo(c.pt(left, bottom));
    torso.lineTo(c.pt(left, neck + 3.5));
    torso.cubicTo(c.pt(left, neck + 1), c.pt(mid - 2.5, neck), c.pt(mid, neck));
    torso.cubicTo(c.pt(mid + 2.5, neck), c.pt(right, neck + 1), c.pt(right, neck + 3.5));
    torso.lineTo(c.pt(right, bottom));
    torso.closeSubpath();
    c.shape(torso, body);
    c.shape(c.oval(mid - head / 2, top, mid + head / 2, top + head), colour::skin, outlineOf(colour::amber));
}

void drawPerson(Canvas &c)
{
    person(c, 2.5, 1.5, 13.5, 14.5, colour::teal);
}

void drawKey(Canvas &c)
{
    QPainterPath key = c.oval(1.5, 3.5, 8.5, 10.5);
    key = key.united(c.rect(7.5, 5.5, 14.5, 8.5));
    key = key.united(c.rect(10.5, 7.5, 12.5, 11.5));
    key = key.united(c.rect(13.5, 7.5, 14.5, 10.5));
    key = key.subtracted(c.oval(3.5, 5.5, 5.5, 8.5));
    c.shape(key, colour::amber);
    c.line({{7.5, 7}, {13.5, 7}}, QColor(colour::amberLight));
}

void drawGear(Canvas &c)
{
    QPolygonF outline;
    const QPointF centre = c.pt(8, 8);
    const qreal outer = 6.9 * c.scale();
    const qreal inner = 5.0 * c.scale();
    for (int tooth = 0; tooth < 8; ++tooth) {
        const qreal a = tooth * 45.0;
        for (const auto &[offset, radius] : {std::pair{-19.0, inner}, {-10.0, outer}, {10.0, outer}, {19.0, inner}}) {
            const qreal rad = (a + offset) * std::numbers::pi / 180;
            outline << centre + QPointF(radius * std::cos(rad), radius * std::sin(rad));
        }
    }
    QPainterPath gear;
    gear.addPolygon(outline);
    gear.closeSubpath();
    gear = gear.subtracted(c.oval(6, 6, 10, 10));
    c.shape(gear, colour::slate);
    c.stroke(c.oval(4.5, 4.5, 11.5, 11.5), QColor(colour::slateLight));
}

// The pencil is drawn lying along x around the origin (grid units) and turned into place.
void drawPencil(Canvas &c)
{
    QPainter &p = c.painter();
    const qreal k = c.scale();
    p.save();
    p.translate(c.pt(8, 8));
    p.rotate(-45);
    const auto piece = [&](std::initializer_list<QPointF> points, QRgb fillColour) {
        QPolygonF polygon;
        for (const QPointF &point : points)
            polygon << point * k;
        QPainterPath path;
        path.addPolygon(polygon);
        path.closeSubpath();
        c.shape(path, fillColour);
    };
    constexpr qreal h = 2.4;
    piece({{-9.2, 0}, {-5.4, -h}, {-5.4, h}}, colour::cream);
    piece({{-9.2, 0}, {-7.8, -0.85}, {-7.8, 0.85}}, colour::ink);
    piece({{-5.4, -h}, {4.6, -h}, {4.6, h}, {-5.4, h}}, colour::amber);
    piece({{4.6, -h}, {6.2, -h}, {6.2, h}, {4.6, h}}, colour::slateLight);
    piece({{6.2, -h}, {8.4, -h}, {9.2, -h + 0.8}, {9.2, h - 0.8}, {8.4, h}, {6.2, h}}, colour::coral);
    p.setPen(QPen(QColor(colour::amberLight), std::max(1.0, std::floor(k))));
    p.drawLine(QPointF(-5.4, 0) * k, QPointF(4.6, 0) * k);
    p.restore();
}

void drawInfo(Canvas &c)
{
    c.shape(c.oval(1.5, 1.5, 14.5, 14.5), colour::teal);
    c.fill(7, 3, 9, 5, colour::white);
    c.fill(6, 6, 9, 7, colour::white);
    c.fill(7, 6, 9, 12, colour::white);
    c.fill(6, 11, 10, 12, colour::white);
}

// ---- messages -------------------------------------------------------------------------

void drawChat(Canvas &c)
{
    QPainterPath bubble = c.rect(1.5, 2.5, 14.5, 11.5, 3);
    bubble = bubble.united(c.poly({{4.5, 10.5}, {3.5, 14.5}, {8.5, 10.5}}));
    c.shape(bubble, colour::coral);
    for (int x : {4, 7, 10})
        c.fill(x, 6, x + 2, 8, colour::cream);
}

void drawTwoPeople(Canvas &c)
{
    person(c, 6.5, 1.5, 14.5, 10.5, colour::amber);
    person(c, 1.5, 4.5, 10.5, 14.5, colour::teal);
}

void drawEnvelope(Canvas &c)
{
    c.shape(c.rect(1.5, 3.5, 14.5, 12.5), colour::cream);
    c.line({{1.5, 12.5}, {6.3, 7.8}}, QColor(colour::slateLight));
    c.line({{14.5, 12.5}, {9.7, 7.8}}, QColor(colour::slateLight));
    c.shape(c.poly({{1.5, 3.5}, {8, 9.3}, {14.5, 3.5}}), colour::amberLight, QColor(colour::slate));
    c.fill(c.oval(6.6, 6.2, 9.4, 9), colour::coral);
}

void drawWorkOrder(Canvas &c)
{
    c.shape(c.poly({{2.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {2.5, 14.5}}), colour::cream);
    c.shape(c.poly({{10.5, 1.5}, {10.5, 4.5}, {13.5, 4.5}}), colour::slateLight, QColor(colour::slate));
    c.fill(4, 3, 9, 5, colour::coral);
    c.fill(4, 7, 6, 9, colour::teal);
    c.fill(7, 7, 12, 8, colour::slateLight);
    c.fill(4, 10, 6, 12, colour::teal);
    c.fill(7, 10, 12, 11, colour::slateLight);
    c.fill(4, 13, 10, 14, colour::slateLight);
}

void drawExit(Canvas &c)
{
    c.shape(c.rect(1.5, 1.5, 9.5, 14.5), colour::teal);
    c.fill(3, 3, 8, 7, colour::tealLight);
    c.fill(3, 9, 4, 10, colour::amberLight);
    c.shape(c.poly({{5.5, 6.5}, {9.5, 6.5}, {9.5, 3.5}, {15.5, 8}, {9.5, 12.5}, {9.5, 9.5}, {5.5, 9.5}}),
            colour::coral);
}

// A wall calendar's leaf: two rings over a coral head, the days in rows, one marked.
void drawCalendar(Canvas &c)
{
    c.shape(c.rect(1.5, 2.5, 14.5, 14.5), colour::cream);
    c.fill(2, 3, 14, 6, colour::coral);
    c.fill(4, 1, 5, 4, colour::slate);
    c.fill(11, 1, 12, 4, colour::slate);
    for (int y : {8, 11})
        for (int x : {3, 6, 9, 12})
            c.fill(x, y, x + 2, y + 2, colour::slateLight);
    c.fill(9, 11, 11, 13, colour::teal);
}

constexpr std::array<Drawing, kImageCount> kImages = {
    drawDeposit,    drawPaid,       drawCamera,    drawPalette,  drawFolder,    drawFolderOpen, drawAlbum, drawTruck,
    drawUserFolder, drawFinishFlag, drawMagnifier, drawPrinter,  drawPerson,    drawKey,        drawGear,  drawPencil,
    drawInfo,       drawChat,       drawTwoPeople, drawEnvelope, drawWorkOrder, drawUnpaid,     drawExit,
};

QPixmap render(Drawing drawing, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    Canvas canvas(painter, size);
    drawing(canvas);
    return pixmap;
}

QIcon iconOf(Drawing drawing, int size)
{
    QIcon icon;
    icon.addPixmap(render(drawing, size));
    icon.addPixmap(render(drawing, 2 * size));
    return icon;
}

} // namespace

QList<QIcon> imageList()
{
    static const QList<QIcon> images = [] {
        QList<QIcon> list;
        list.reserve(kImageCount);
        for (Drawing drawing : kImages)
            list << iconOf(drawing, 16);
        return list;
    }();
    return images;
}

QIcon image(int index)
{
    if (index < 0 || index >= kImageCount)
        return {};
    return imageList().at(index);
}

QIcon toolIcon(Tool tool)
{
    static const std::array<QIcon, 8> tools = {
        iconOf(drawPencil, 24),   iconOf(drawInfo, 24),      iconOf(drawChat, 24), iconOf(drawTwoPeople, 24),
        iconOf(drawEnvelope, 24), iconOf(drawWorkOrder, 24), iconOf(drawExit, 24), iconOf(drawCalendar, 24),
    };
    const auto index = static_cast<std::size_t>(tool);
    return index < tools.size() ? tools[index] : QIcon();
}

} // namespace sd::artwork
