#include "dbseed/demopictures.h"

#include "dbseed/demodata.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace sd::dbseed {

namespace {

const QColor kCoral(0xE0, 0x6C, 0x55);
const QColor kTeal(0x2A, 0x7F, 0x86);
const QColor kInk(0x33, 0x33, 0x33);

QFont pictureFont(double pixels, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Microsoft YaHei"), QStringLiteral("SimHei"), QStringLiteral("sans-serif")});
    font.setPixelSize(static_cast<int>(std::lround(pixels)));
    font.setBold(bold);
    return font;
}

// The demo studio's mark: an aperture of six blades in a ring.
void drawMark(QPainter &p, const QPointF &centre, double radius)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kCoral);
    p.drawEllipse(centre, radius, radius);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius * 0.78, radius * 0.78);
    const double inner = radius * 0.70;
    for (int i = 0; i < 6; ++i) {
        const double a = (60.0 * i) * M_PI / 180.0;
        const double b = (60.0 * i + 75.0) * M_PI / 180.0;
        QPainterPath blade;
        blade.moveTo(centre);
        blade.lineTo(centre + QPointF(std::cos(a), std::sin(a)) * inner);
        blade.lineTo(centre + QPointF(std::cos(b), std::sin(b)) * inner);
        blade.closeSubpath();
        p.setBrush(i % 2 == 0 ? kTeal : kTeal.lighter(130));
        p.drawPath(blade);
    }
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius * 0.22, radius * 0.22);
    p.restore();
}

QImage banner(const DemoStudio &studio)
{
    QImage image(671, 111, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient band(0, 0, 671, 0);
    band.setColorAt(0, kCoral);
    band.setColorAt(1, kTeal);
    p.fillRect(QRectF(0, 0, 671, 6), band);
    p.fillRect(QRectF(0, 105, 671, 6), band);
    drawMark(p, QPointF(62, 55.5), 38);
    p.setPen(kInk);
    p.setFont(pictureFont(40, true));
    p.drawText(QRectF(120, 14, 540, 52), Qt::AlignLeft | Qt::AlignVCenter, studio.name);
    p.setPen(kTeal);
    p.setFont(pictureFont(20, false));
    p.drawText(QRectF(122, 66, 540, 30), Qt::AlignLeft | Qt::AlignVCenter, studio.web);
    return image;
}

QImage logo()
{
    QImage image(332, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawMark(p, QPointF(30, 30), 24);
    p.setPen(kInk);
    p.setFont(pictureFont(28, true));
    p.drawText(QRectF(64, 4, 150, 52), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvane"));
    p.setPen(kCoral);
    p.setFont(pictureFont(22, false));
    p.drawText(QRectF(200, 4, 128, 52), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("儿童摄影"));
    return image;
}

} // namespace

QImage demoBanner()
{
    return banner(demoStudio());
}

QImage demoLogo()
{
    return logo();
}

} // namespace sd::dbseed
