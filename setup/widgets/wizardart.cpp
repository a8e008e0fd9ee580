#include "setup/widgets/wizardart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace sd::setup::art {

namespace {

const QColor kDeep(0x23, 0x4e, 0x7a);
const QColor kLight(0x6f, 0xa8, 0xdc);
const QColor kWarm(0xf2, 0xa6, 0x3b);

void camera(QPainter &p, const QRectF &box)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    const QRectF body(box.left(), box.top() + box.height() * 0.22, box.width(), box.height() * 0.78);
    p.drawRoundedRect(body, box.width() * 0.12, box.width() * 0.12);
    p.drawRoundedRect(QRectF(box.left() + box.width() * 0.3, box.top(), box.width() * 0.4, box.height() * 0.3), 3, 3);
    p.setBrush(kDeep);
    const QPointF centre = body.center();
    p.drawEllipse(centre, body.height() * 0.34, body.height() * 0.34);
    p.setBrush(kWarm);
    p.drawEllipse(centre, body.height() * 0.18, body.height() * 0.18);
}

} // namespace

QPixmap sidePicture(int width, int height)
{
    QPixmap picture(width, height);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, kDeep);
    sky.setColorAt(1, kLight);
    p.fillRect(picture.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(width * (0.2 + 0.15 * i), height * (0.75 - 0.1 * (i % 2))), width * 0.35, width * 0.35);
    camera(p, QRectF(width * 0.2, height * 0.18, width * 0.6, width * 0.45));
    return picture;
}

QPixmap bannerPicture(int width, int height)
{
    QPixmap picture(width, height);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(picture.rect(), Qt::white);
    QLinearGradient band(width * 0.7, 0, width, 0);
    band.setColorAt(0, QColor(255, 255, 255));
    band.setColorAt(1, kLight);
    p.fillRect(QRectF(width * 0.7, 0, width * 0.3, height), band);
    camera(p, QRectF(width - height * 1.1, height * 0.15, height * 0.8, height * 0.65));
    return picture;
}

QPixmap clientIcon()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kDeep, 2));
    p.setBrush(kLight);
    p.drawRoundedRect(QRectF(3, 4, 26, 18), 2, 2);
    p.setBrush(kDeep);
    p.drawRect(QRectF(12, 23, 8, 3));
    p.drawRect(QRectF(8, 26, 16, 2));
    return picture;
}

QPixmap serverIcon()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kDeep, 2));
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i == 0 ? kWarm : kLight);
        p.drawEllipse(QRectF(6, 4 + i * 8, 20, 8));
    }
    return picture;
}

} // namespace sd::setup::art
