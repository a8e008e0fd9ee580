#include "report/render.h"

#include "report/pdftext.h"
#include "report/shapedtext.h"
#include "report/textlayout.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>

namespace sd::report {

namespace {

const QColor kGrey(0xC0, 0xC0, 0xC0);

// Where each line of a text item starts, and whether all of its glyphs stay `margin` inside
// the box: then the box needs no clip, which on a PDF is a saved and restored state per text.
struct PlacedLine {
    const ShapedText::Line *line;
    QPointF origin;
};

void drawText(QPainter &painter, const Item &item, ShapedText &shaped, double margin)
{
    const TextStyle &s = item.style();
    if (s.fill != Fill::None)
        painter.fillRect(item.rect, s.fill == Fill::Grey ? kGrey : QColor(Qt::white));
    if (s.frame) {
        painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(item.rect);
    }
    if (item.text.isEmpty())
        return;
    const double em = emOf(s.fontSize);
    const double left = item.rect.left() + s.marginX;
    const double width = item.rect.width() - 2 * s.marginX;
    const QRectF inside = item.rect.adjusted(margin, margin, -margin, -margin);
    QVarLengthArray<PlacedLine, 4> placed;
    bool fits = true;
    qsizetype from = 0;
    for (qsizetype i = 0;; ++i) {
        qsizetype to = item.text.indexOf(QLatin1Char('\n'), from);
        const bool last = to < 0;
        if (last)
            to = item.text.size();
        const ShapedText::Line &line = shaped.line(from == 0 && last ? item.text : item.text.mid(from, to - from), s);
        double x = left;
        if (s.align != Align::Left) {
            const double free = width - line.width;
            x += s.align == Align::Right ? free : free / 2;
        }
        const QPointF origin(x, item.rect.top() + lineTop(s, i) + kBaseline * em - line.ascent);
        fits = fits && (line.ink.isEmpty() || inside.contains(line.ink.translated(origin)));
        placed.append({&line, origin});
        if (last)
            break;
        from = to + 1;
    }
    const bool clipped = item.clip() && !fits;
    if (clipped) {
        painter.save();
        painter.setClipRect(item.rect, Qt::IntersectClip);
    }
    // Glyphs take only the pen's colour: a frame's black pen draws them as well, and keeping
    // it spares the device a change of state per box.
    const QPen &pen = painter.pen();
    if (pen.style() == Qt::NoPen || pen.brush().style() != Qt::SolidPattern || pen.color() != QColor(Qt::black))
        painter.setPen(Qt::black);
    for (const PlacedLine &p : placed) {
        for (const QGlyphRun &run : p.line->runs)
            painter.drawGlyphRun(p.origin, run);
    }
    if (clipped)
        painter.restore();
}

void drawPicture(QPainter &painter, const Item &item)
{
    const QImage &image = item.image();
    if (image.isNull() || item.rect.isEmpty())
        return;
    QSizeF size = image.size();
    size.scale(item.rect.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(item.rect.center());
    painter.drawImage(target, image);
}

} // namespace

void drawPage(QPainter &painter, const Page &page, double scale)
{
    // The font size that comes out right once the painter's scale applies.
    ShapedText shaped(painter.device(), painter.device() ? painter.device()->logicalDpiY() : 96);
    drawPage(painter, page, scale, shaped);
}

void drawPage(QPainter &painter, const Page &page, double scale, ShapedText &shaped)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.scale(scale, scale);
    // A glyph this far inside its box stays inside it once the device rounds the clip to its
    // pixels: a unit, or a pixel when a unit is less.
    const double margin = scale > 0 ? std::max(1.0, 1.0 / scale) : 1.0;
    for (const Item &item : page.items) {
        switch (item.kind()) {
        case Item::Kind::Text:
            drawText(painter, item, shaped, margin);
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
        // Shaped once for the whole file, and dropped with it.
        ShapedText shaped(&writer, dpi);
        for (qsizetype i = 0; i < document.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(layoutFor(document.pages[i]));
                writer.newPage();
            }
            drawPage(painter, document.pages[i], writer.resolution() / 96.0, shaped);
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
