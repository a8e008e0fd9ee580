#include "report/widgets/pageview.h"

#include "report/render.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sd::report {

PageView::PageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageView::setPage(const Page *page, double scale)
{
    m_page = page;
    m_scale = scale;
    resize(sizeHint());
    update();
}

void PageView::setMark(std::optional<QRectF> rect)
{
    m_mark = rect;
    update();
}

int PageView::pixels(double length, double scale)
{
    constexpr double kMost = QWIDGETSIZE_MAX - 2 * kPad;
    const double value = std::ceil(length * scale);
    if (!(value > 0))
        return 0;
    return static_cast<int>(std::min(value, kMost));
}

QSize PageView::sizeHint() const
{
    if (!m_page)
        return {2 * kPad, 2 * kPad};
    return {pixels(m_page->size.width(), m_scale) + 2 * kPad, pixels(m_page->size.height(), m_scale) + 2 * kPad};
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (!m_page)
        return;
    const QRectF paper(kPad, kPad, m_page->size.width() * m_scale, m_page->size.height() * m_scale);
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 80));
    painter.fillRect(paper, Qt::white);
    painter.save();
    painter.translate(paper.topLeft());
    painter.setClipRect(QRectF(QPointF(), paper.size()));
    drawPage(painter, *m_page, m_scale);
    if (m_mark) {
        painter.scale(m_scale, m_scale);
        painter.setPen(QPen(QColor(0xD0, 0x20, 0x20), 2 / m_scale));
        painter.setBrush(QColor(0xFF, 0xE0, 0x40, 110));
        painter.drawRect(m_mark->adjusted(-1, -1, 1, 1));
    }
    painter.restore();
}

} // namespace sd::report
