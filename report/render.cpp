#include "report/render.h"

#include "report/pdftext.h"
#include "report/textlayout.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include <map>
#include <optional>
#include <tuple>

namespace sd::report {

namespace {

const QColor kGrey(0xC0, 0xC0, 0xC0);

// The fonts of one page's few styles, made once per page.
class FontCache final {
public:
    explicit FontCache(double dpi) : m_dpi(dpi) {}
    const QFont &font(const TextStyle &s)
    {
        const auto key = std::make_tuple(s.fontSize, s.bold, s.italic);
        auto it = m_fonts.find(key);
        if (it == m_fonts.end())
            it = m_fonts.emplace(key, reportFont(s, m_dpi)).first;
        return it->second;
    }

private:
    double m_dpi;
    std::map<std::tuple<double, bool, bool>, QFont> m_fonts;
};

void drawText(QPainter &painter, const Item &item, FontCache &fonts)
{
    const TextStyle &s = item.style;
    if (s.fill != Fill::None)
        painter.fillRect(item.rect, s.fill == Fill::Grey ? kGrey : QColor(Qt::white));
    if (s.frame) {
        painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(item.rect);
    }
    if (item.text.isEmpty())
        return;
    painter.save();
    if (item.clip)
        painter.setClipRect(item.rect, Qt::IntersectClip);
    const QFont &font = fonts.font(s);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const double em = emOf(s.fontSize);
    const double left = item.rect.left() + s.marginX;
    const double width = item.rect.width() - 2 * s.marginX;
    const QStringList lines = item.lines();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        double x = left;
        if (s.align != Align::Left) {
            // With the font sized for this device, its metrics come out in 1/96 inch.
            const double free = width - QFontMetricsF(font, painter.device()).horizontalAdvance(lines[i]);
            x += s.align == Align::Right ? free : free / 2;
        }
        painter.drawText(QPointF(x, item.rect.top() + lineTop(s, i) + kBaseline * em), lines[i]);
    }
    painter.restore();
}

void drawPicture(QPainter &painter, const Item &item)
{
    if (item.image.isNull() || item.rect.isEmpty())
        return;
    QSizeF size = item.image.size();
    size.scale(item.rect.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(item.rect.center());
    painter.drawImage(target, item.image);
}

} // namespace

void drawPage(QPainter &painter, const Page &page, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.scale(scale, scale);
    // The font size that comes out right once the painter's scale applies.
    FontCache fonts(painter.device() ? painter.device()->logicalDpiY() : 96);
    for (const Item &item : page.items) {
        switch (item.kind) {
        case Item::Kind::Text:
            drawText(painter, item, fonts);
            break;
        case Item::Kind::Line:
            painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(item.rect.topLeft(), item.rect.topRight());
            break;
        case Item::Kind::Picture:
            drawPicture(painter, item);
            break;
        }
    }
    painter.restore();
}

bool exportPdf(const Document &document, const QString &path, QString *error)
{
    const auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (document.pages.isEmpty())
        return fail(QStringLiteral("the report has no pages"));
    // The whole file is made in memory: its text maps are corrected before it is written,
    // and a failure leaves no half file behind.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    double dpi = 0;
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("studiodesk"));
        const auto layoutFor = [](const Page &page) {
            const QSizeF mm = page.size * (25.4 / 96.0);
            if (mm.width() > mm.height())
                return QPageLayout(QPageSize(mm.transposed(), QPageSize::Millimeter), QPageLayout::Landscape,
                                   QMarginsF());
            return QPageLayout(QPageSize(mm, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF());
        };
        writer.setPageLayout(layoutFor(document.pages.first()));
        dpi = writer.logicalDpiY();
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(QStringLiteral("%1 cannot be written").arg(path));
        for (qsizetype i = 0; i < document.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(layoutFor(document.pages[i]));
                writer.newPage();
            }
            drawPage(painter, document.pages[i], writer.resolution() / 96.0);
        }
        if (!painter.end())
            return fail(QStringLiteral("%1 cannot be written").arg(path));
    }
    // A file whose maps cannot be read is written as it came: it reads as before.
    if (std::optional<QByteArray> renamed = renameGlyphs(pdf, misnamedGlyphs(document, dpi)))
        pdf = std::move(*renamed);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        return fail(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
    return true;
}

} // namespace sd::report
