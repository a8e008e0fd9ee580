// The larger pictures: the program's mark (programIcon(), and large over the splash's
// meadow), the splash and the login picture, painted in plain pixels; only the icons keep
// to a grid.
#include "studiodesk/ui/artwork.h"
#include "studiodesk/ui/artwork_palette.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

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

// ---- the mark -------------------------------------------------------------------------

// Qt's arc angles: degrees, counter-clockwise on screen.
qreal screenAngle(const QPointF &centre, const QPointF &point)
{
    return std::atan2(centre.y() - point.y(), point.x() - centre.x()) * 180 / std::numbers::pi;
}

// A six-bladed iris: each blade runs from one side of the opening out along that side's
// line to the rim, so the blades tile the disc around the hexagonal opening.
void paintAperture(QPainter &p, const QPointF &centre, qreal radius, qreal opening)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(colour::ink));
    p.drawEllipse(centre, radius, radius);

    const qreal rim = std::max(1.0, radius * 0.13);
    const qreal inner = radius - rim;
    const qreal hole = inner * opening;
    std::array<QPointF, 6> corner;
    for (std::size_t i = 0; i < corner.size(); ++i) {
        const qreal a = (-90.0 + 60.0 * static_cast<qreal>(i) + 15.0) * std::numbers::pi / 180;
        corner[i] = centre + QPointF(hole * std::cos(a), hole * std::sin(a));
    }
    // where the line from corner i through corner i+1 meets the inner edge of the rim
    std::array<QPointF, 6> reach;
    for (std::size_t i = 0; i < corner.size(); ++i) {
        const QPointF from = corner[i] - centre;
        QPointF dir = corner[(i + 1) % 6] - corner[i];
        dir /= std::hypot(dir.x(), dir.y());
        const qreal b = QPointF::dotProduct(from, dir);
        const qreal t = -b + std::sqrt(b * b - QPointF::dotProduct(from, from) + inner * inner);
        reach[i] = corner[i] + t * dir;
    }
    constexpr std::array<QRgb, 6> blades = {colour::coral,      colour::amberLight, colour::teal,
                                            colour::coralLight, colour::amber,      colour::tealLight};
    const QRectF rimBox(centre - QPointF(inner, inner), QSizeF(2 * inner, 2 * inner));
    const qreal gap = radius < 12 ? 0 : std::max(1.0, radius * 0.035);
    for (std::size_t i = 0; i < 6; ++i) {
        const QPointF &end = reach[(i + 1) % 6];
        QPainterPath blade;
        blade.moveTo(corner[(i + 1) % 6]);
        blade.lineTo(reach[i]);
        const qreal start = screenAngle(centre, reach[i]);
        qreal sweep = screenAngle(centre, end) - start;
        while (sweep > 180)
            sweep -= 360;
        while (sweep <= -180)
            sweep += 360;
        blade.arcTo(rimBox, start, sweep);
        blade.closeSubpath();
        p.fillPath(blade, QColor(blades[i]));
        if (gap > 0)
            p.strokePath(blade, QPen(QColor(colour::cream), gap, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    }
    QPolygonF opening6;
    for (const QPointF &point : corner)
        opening6 << point;
    p.setBrush(QColor(colour::ink));
    p.drawPolygon(opening6);
    if (radius >= 12) {
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(centre + QPointF(-hole * 0.35, -hole * 0.35), hole * 0.22, hole * 0.22);
    }
    p.restore();
}

QPixmap markPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintAperture(painter, QPointF(size / 2.0, size / 2.0), size / 2.0 - std::max(0.5, size / 64.0), 0.34);
    return pixmap;
}

// ---- splash and login -----------------------------------------------------------------

QFont pictureFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    // Latin and CJK from one family where it exists; Qt falls back per glyph otherwise, and
    // with no font at all the text is simply not drawn.
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Sans Serif")});
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

void paintBalloon(QPainter &p, const QPointF &top, qreal width, QRgb body, const QPointF &hand)
{
    const qreal height = width * 1.22;
    const QPointF knot(top.x(), top.y() + height);
    QPainterPath string;
    string.moveTo(knot + QPointF(0, 4));
    string.cubicTo(knot + QPointF(-10, 40), hand + QPointF(12, -50), hand);
    p.strokePath(string, QPen(QColor(colour::slate), 1.4));

    QPainterPath shape;
    shape.moveTo(knot);
    shape.cubicTo(knot + QPointF(-width * 0.62, -height * 0.25), top + QPointF(-width * 0.58, 0), top);
    shape.cubicTo(top + QPointF(width * 0.58, 0), knot + QPointF(width * 0.62, -height * 0.25), knot);
    QLinearGradient shade(top + QPointF(-width / 2, 0), knot + QPointF(width / 2, 0));
    shade.setColorAt(0, QColor(body).lighter(118));
    shade.setColorAt(1, QColor(body).darker(108));
    p.fillPath(shape, shade);
    p.strokePath(shape, QPen(QColor(body).darker(140), 1.2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(body).darker(125));
    p.drawPolygon(QPolygonF({knot + QPointF(-4, 5), knot + QPointF(4, 5), knot}));
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(top + QPointF(-width * 0.2, height * 0.25), width * 0.09, height * 0.14);
}

// A small child seen against the light, one arm up holding the strings.
QPointF paintChild(QPainter &p, const QPointF &feet, qreal height)
{
    const qreal u = height / 100;
    const QColor shadow(0x2f, 0x5d, 0x62);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    const QPointF head = feet + QPointF(0, -86 * u);
    p.drawEllipse(head, 12 * u, 12.5 * u);
    // hair tuft and a little bunch at the side
    p.drawEllipse(head + QPointF(-12 * u, -2 * u), 5 * u, 5 * u);
    QPainterPath dress;
    dress.moveTo(feet + QPointF(-5 * u, -72 * u));
    dress.cubicTo(feet + QPointF(-13 * u, -72 * u), feet + QPointF(-15 * u, -60 * u), feet + QPointF(-24 * u, -26 * u));
    dress.lineTo(feet + QPointF(24 * u, -26 * u));
    dress.cubicTo(feet + QPointF(15 * u, -60 * u), feet + QPointF(13 * u, -72 * u), feet + QPointF(5 * u, -72 * u));
    dress.closeSubpath();
    p.drawPath(dress);
    QPen limb(shadow, 7 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(limb);
    p.drawLine(feet + QPointF(-8 * u, -28 * u), feet + QPointF(-9 * u, -3 * u));
    p.drawLine(feet + QPointF(8 * u, -28 * u), feet + QPointF(9 * u, -3 * u));
    p.drawLine(feet + QPointF(-9 * u, -3 * u), feet + QPointF(-15 * u, -2 * u));
    p.drawLine(feet + QPointF(9 * u, -3 * u), feet + QPointF(15 * u, -2 * u));
    const QPointF hand = feet + QPointF(22 * u, -98 * u);
    QPainterPath arm;
    arm.moveTo(feet + QPointF(8 * u, -66 * u));
    arm.quadTo(feet + QPointF(20 * u, -72 * u), hand);
    limb.setWidthF(6 * u);
    p.setPen(limb);
    p.setBrush(Qt::NoBrush);
    p.drawPath(arm);
    p.drawLine(feet + QPointF(-8 * u, -66 * u), feet + QPointF(-18 * u, -44 * u));
    return hand;
}

QPixmap paintSplash()
{
    constexpr int width = 774;
    constexpr int height = 426;
    QPixmap pixmap(width, height);
    pixmap.fill(QColor(colour::cream));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor(0xff, 0xf8, 0xec));
    sky.setColorAt(0.6, QColor(0xfd, 0xe9, 0xdb));
    sky.setColorAt(1, QColor(0xfb, 0xdc, 0xcf));
    p.fillRect(pixmap.rect(), sky);

    // out-of-focus lights, as behind a portrait
    struct Light {
        qreal x, y, r;
        QRgb c;
        int alpha;
    };
    constexpr Light lights[] = {
        {70, 60, 46, colour::amberLight, 90},   {250, 40, 26, colour::tealLight, 70},
        {720, 380, 60, colour::amberLight, 80}, {40, 360, 34, colour::coralLight, 70},
        {520, 60, 20, colour::coralLight, 90},  {380, 400, 28, colour::tealLight, 60},
        {160, 300, 14, colour::amber, 55},      {760, 40, 30, colour::tealLight, 60},
    };
    p.setPen(Qt::NoPen);
    for (const Light &light : lights) {
        QColor tint(light.c);
        QRadialGradient glow(light.x, light.y, light.r);
        tint.setAlpha(light.alpha);
        glow.setColorAt(0, tint);
        glow.setColorAt(0.75, tint);
        tint.setAlpha(0);
        glow.setColorAt(1, tint);
        p.setBrush(glow);
        p.drawEllipse(QPointF(light.x, light.y), light.r, light.r);
    }

    // the mark, large and a little faded, like a sun over the meadow
    p.setOpacity(0.92);
    paintAperture(p, QPointF(628, 168), 110, 0.3);
    p.setOpacity(1);

    QPainterPath meadow;
    meadow.moveTo(0, 350);
    meadow.cubicTo(180, 318, 420, 300, width, 336);
    meadow.lineTo(width, height);
    meadow.lineTo(0, height);
    meadow.closeSubpath();
    QLinearGradient grass(0, 300, 0, height);
    grass.setColorAt(0, QColor(colour::tealLight));
    grass.setColorAt(1, QColor(colour::teal));
    p.fillPath(meadow, grass);
    QPainterPath nearMeadow;
    nearMeadow.moveTo(0, 392);
    nearMeadow.cubicTo(250, 372, 520, 400, width, 380);
    nearMeadow.lineTo(width, height);
    nearMeadow.lineTo(0, height);
    nearMeadow.closeSubpath();
    p.fillPath(nearMeadow, QColor(0x24, 0x8a, 0x7e));

    const QPointF hand = paintChild(p, QPointF(448, 330), 118);
    paintBalloon(p, QPointF(404, 88), 48, colour::coral, hand);
    paintBalloon(p, QPointF(456, 56), 44, colour::amber, hand);
    paintBalloon(p, QPointF(506, 104), 38, colour::teal, hand);

    p.setPen(QColor(colour::coral));
    p.setFont(pictureFont(62, QFont::Bold));
    const QString studio = QStringLiteral("studio");
    p.drawText(QPointF(52, 206), studio);
    const qreal studioWidth = QFontMetricsF(p.font()).horizontalAdvance(studio);
    p.setPen(QColor(colour::teal));
    p.drawText(QPointF(52 + studioWidth, 206), QStringLiteral("desk"));
    p.fillRect(QRectF(56, 226, 54, 4), QColor(colour::amber));
    p.setPen(QColor(colour::ink));
    p.setFont(pictureFont(26, QFont::Normal));
    p.drawText(QPointF(54, 270), QStringLiteral("儿童摄影订单管理"));
    return pixmap;
}

QPixmap paintLogin()
{
    QPixmap pixmap(63, 54);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    const QColor tealEdge = outlineOf(colour::teal);
    QPainterPath torso;
    torso.moveTo(4.5, 53);
    torso.lineTo(4.5, 42);
    torso.cubicTo(4.5, 32, 13, 28.5, 23, 28.5);
    torso.cubicTo(33, 28.5, 41.5, 32, 41.5, 42);
    torso.lineTo(41.5, 53);
    torso.closeSubpath();
    p.fillPath(torso, QColor(colour::teal));
    p.strokePath(torso, QPen(tealEdge, 1));
    p.setPen(QPen(outlineOf(colour::amber), 1));
    p.setBrush(QColor(colour::skin));
    p.drawEllipse(QRectF(12.5, 3.5, 21, 21));

    // the padlock sits in front of the shoulder
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(colour::slate), 4, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(QRectF(39, 18, 16, 18), 0, 180 * 16);
    p.drawLine(QPointF(39, 27), QPointF(39, 31));
    p.drawLine(QPointF(55, 27), QPointF(55, 31));
    QPainterPath body;
    body.addRoundedRect(QRectF(33.5, 29.5, 28, 23), 3, 3);
    p.fillPath(body, QColor(colour::amber));
    p.strokePath(body, QPen(outlineOf(colour::amber), 1));
    p.fillRect(QRectF(36, 32, 23, 3), QColor(colour::amberLight));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(colour::ink));
    p.drawEllipse(QPointF(47.5, 39.5), 3, 3);
    p.drawRect(QRectF(46.5, 40, 2, 7));
    return pixmap;
}

} // namespace

QPixmap splashPicture()
{
    static const QPixmap splash = paintSplash();
    return splash;
}

QPixmap loginPicture()
{
    static const QPixmap login = paintLogin();
    return login;
}

QIcon programIcon()
{
    static const QIcon mark = [] {
        QIcon icon;
        for (int size : {16, 32, 48, 64, 128, 256})
            icon.addPixmap(markPixmap(size));
        return icon;
    }();
    return mark;
}

} // namespace sd::artwork
