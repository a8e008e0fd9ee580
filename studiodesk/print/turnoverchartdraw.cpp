#include "studiodesk/print/turnoverchartdraw.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace sd::print {

namespace {

constexpr double kPad = 12;
constexpr double kGap = 6;
constexpr int kTitlePixels = 20;
constexpr int kTextPixels = 13;
constexpr int kAxisPixels = 12;

const QColor kGridColour(0xdd, 0xe1, 0xe6);
const QColor kAxisColour(0x7a, 0x85, 0x94);
const QColor kTextColour(0x33, 0x3b, 0x45);

// Sized in pixels, which the painter's scale turns into 1/96 inch on any device (a point
// size would be counted once more by a printer's resolution). No hinting and no shaping,
// as the report engine sets its text, so the window, the page and the file measure alike
// and a PDF names every character it shows.
QFont chartFont(int pixels, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Microsoft YaHei"), QStringLiteral("SimHei"), QStringLiteral("sans-serif")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Texts are measured against a 96-dpi image whatever they are drawn on.
const QPaintDevice *referenceDevice()
{
    static const QImage device(1, 1, QImage::Format_ARGB32);
    return &device;
}

QFontMetricsF metricsOf(const QFont &font)
{
    return QFontMetricsF(font, referenceDevice());
}

// Its characters are none that a CJK font shares with a radical (月, 至 and the like): the
// PDF would name the shared glyph by the radical, and a reader would find other text.
QString emptyText()
{
    return QStringLiteral("所选时间段没有营业额");
}

QString totalsText(const TurnoverSeries &series)
{
    return QStringLiteral("总营业额 %1    总实收 %2")
        .arg(yuanText(series.totalTurnover), yuanText(series.totalReceived));
}

bool isEmpty(const TurnoverSeries &series)
{
    return std::all_of(series.months.begin(), series.months.end(),
                       [](const ChartMonth &m) { return m.turnover == Money() && m.received == Money(); });
}

struct Legend {
    QRectF swatch;
    QRectF turnoverText;
    QPointF lineFrom;
    QPointF lineTo;
    QRectF receivedText;
    QRectF unitText; // "元", above the amounts
};

// The heading of a sheet: one box per line, from the sheet's top.
struct Heading {
    QRectF title;
    QRectF months;
    QRectF totals;
    double bottom = 0;
};

Heading layoutHeading(double width)
{
    Heading h;
    const QFontMetricsF title = metricsOf(chartFont(kTitlePixels, true));
    const QFontMetricsF text = metricsOf(chartFont(kTextPixels));
    double y = kPad;
    h.title = QRectF(kPad, y, width - 2 * kPad, title.height());
    y += title.height() + 2;
    h.months = QRectF(kPad, y, width - 2 * kPad, text.height());
    y += text.height() + 2;
    h.totals = QRectF(kPad, y, width - 2 * kPad, text.height());
    y += text.height();
    h.bottom = y + kGap;
    return h;
}

Legend layoutLegend(double top, double left, double right)
{
    const QFontMetricsF text = metricsOf(chartFont(kAxisPixels));
    const double height = text.height();
    Legend l;
    const double receivedWidth = text.horizontalAdvance(QStringLiteral("实收"));
    const double turnoverWidth = text.horizontalAdvance(QStringLiteral("营业额"));
    double x = right - receivedWidth;
    l.receivedText = QRectF(x, top, receivedWidth, height);
    x -= 4 + 20;
    l.lineFrom = QPointF(x, top + height / 2);
    l.lineTo = QPointF(x + 20, top + height / 2);
    x -= 16 + turnoverWidth;
    l.turnoverText = QRectF(x, top, turnoverWidth, height);
    x -= 4 + 12;
    l.swatch = QRectF(x, top + (height - 12) / 2, 12, 12);
    l.unitText = QRectF(left, top, text.horizontalAdvance(QStringLiteral("元")), height);
    return l;
}

double yOf(const ChartLayout &layout, Money amount)
{
    const double perStep = layout.plot.height() / (layout.scale.below + layout.scale.above);
    return layout.zeroY -
           static_cast<double>(amount.fen()) / (100.0 * static_cast<double>(layout.scale.stepYuan)) * perStep;
}

// The label of the axis line `step` (from the lowest), right-aligned against the plot.
QRectF axisLabelBox(const ChartLayout &layout, int step, const QFontMetricsF &metrics, const QString &text)
{
    const double perStep = layout.plot.height() / (layout.scale.below + layout.scale.above);
    const double y = layout.plot.bottom() - step * perStep;
    const double width = metrics.horizontalAdvance(text);
    return QRectF(layout.plot.left() - kGap - width, y - metrics.height() / 2, width, metrics.height());
}

QString axisLabelOf(const AxisScale &scale, int step)
{
    return axisLabel(static_cast<std::int64_t>(step - scale.below) * scale.stepYuan);
}

// The month labels' box under month `i`, kept inside the chart at either end.
QRectF monthLabelBox(const ChartLayout &layout, int i, int count, double chartWidth, const QFontMetricsF &metrics,
                     const QString &text)
{
    const double slot = layout.plot.width() / count;
    const double width = metrics.horizontalAdvance(text);
    double left = layout.plot.left() + (i + 0.5) * slot - width / 2;
    left = std::clamp(left, 0.0, std::max(chartWidth - width, 0.0));
    return QRectF(left, layout.plot.bottom() + 4, width, metrics.height());
}

} // namespace

ChartLayout layoutTurnoverChart(const TurnoverSeries &series, const QSizeF &size, ChartFrame frame)
{
    ChartLayout layout;
    layout.scale = axisScale(series);
    const QFontMetricsF axis = metricsOf(chartFont(kAxisPixels));
    double top = kPad;
    if (frame == ChartFrame::Sheet) {
        const Heading h = layoutHeading(size.width());
        layout.texts << h.title << h.months << h.totals;
        top = h.bottom;
    }
    double labelWidth = 0;
    for (int step = 0; step <= layout.scale.below + layout.scale.above; ++step)
        labelWidth = std::max(labelWidth, axis.horizontalAdvance(axisLabelOf(layout.scale, step)));
    const double left = kPad + labelWidth + kGap;
    const double right = size.width() - kPad;
    const Legend legend = layoutLegend(top, kPad, right);
    layout.texts << legend.unitText << legend.turnoverText << legend.receivedText;
    const double plotTop = top + axis.height() + kGap + axis.height() / 2;
    const double plotBottom = size.height() - kPad - axis.height() - 4;
    layout.plot = QRectF(QPointF(left, plotTop), QPointF(std::max(right, left + 1), std::max(plotBottom, plotTop + 1)));
    const int steps = layout.scale.below + layout.scale.above;
    layout.zeroY = layout.plot.bottom() - layout.scale.below * layout.plot.height() / steps;
    for (int step = 0; step <= steps; ++step)
        layout.texts << axisLabelBox(layout, step, axis, axisLabelOf(layout.scale, step));

    const auto count = static_cast<int>(series.months.size());
    if (count == 0)
        return layout;
    const double slot = layout.plot.width() / count;
    const double barWidth = std::max(slot * 0.6, 1.0);
    for (int i = 0; i < count; ++i) {
        const ChartMonth &m = series.months.at(i);
        const double x = layout.plot.left() + i * slot + (slot - barWidth) / 2;
        layout.bars << QRectF(QPointF(x, layout.zeroY), QPointF(x + barWidth, yOf(layout, m.turnover))).normalized();
        layout.line << QPointF(layout.plot.left() + (i + 0.5) * slot, yOf(layout, m.received));
    }
    // Every k-th month is labelled, k as small as keeps a little room between the labels.
    double widest = 0;
    for (const ChartMonth &m : series.months)
        widest = std::max(widest, axis.horizontalAdvance(monthLabel(m.month)));
    const int every = std::max(1, static_cast<int>(std::ceil((widest + 8) / slot)));
    for (int i = 0; i < count; i += every) {
        layout.labelled << i;
        layout.monthLabels << monthLabelBox(layout, i, count, size.width(), axis,
                                            monthLabel(series.months.at(i).month));
        layout.texts << layout.monthLabels.back();
    }
    if (isEmpty(series)) {
        const QFontMetricsF text = metricsOf(chartFont(kTextPixels));
        QRectF box(QPointF(), QSizeF(text.horizontalAdvance(emptyText()), text.height()));
        box.moveCenter(layout.plot.center());
        layout.texts << box;
    }
    return layout;
}

void drawTurnoverChart(QPainter &painter, const TurnoverSeries &series, const QSizeF &size, ChartFrame frame)
{
    const ChartLayout layout = layoutTurnoverChart(series, size, frame);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(QPointF(), size), Qt::white);

    const QFont axisFont = chartFont(kAxisPixels);
    const QFontMetricsF axis = metricsOf(axisFont);
    painter.setFont(axisFont);
    const int steps = layout.scale.below + layout.scale.above;
    for (int step = 0; step <= steps; ++step) {
        const double y = layout.plot.bottom() - step * layout.plot.height() / steps;
        painter.setPen(QPen(step == layout.scale.below ? kAxisColour : kGridColour, 1.0));
        painter.drawLine(QPointF(layout.plot.left(), y), QPointF(layout.plot.right(), y));
        const QString text = axisLabelOf(layout.scale, step);
        painter.setPen(kTextColour);
        painter.drawText(axisLabelBox(layout, step, axis, text), Qt::AlignRight | Qt::AlignVCenter, text);
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(kTurnoverBarColour);
    for (const QRectF &bar : layout.bars) {
        if (bar.height() > 0)
            painter.drawRect(bar);
    }

    const auto count = static_cast<int>(series.months.size());
    if (count > 0) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(kReceivedLineColour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(layout.line.constData(), static_cast<int>(layout.line.size()));
        // Dots mark the months while there is room for them.
        if (layout.plot.width() / count >= 8) {
            painter.setPen(QPen(Qt::white, 1.0));
            painter.setBrush(kReceivedLineColour);
            for (const QPointF &p : layout.line)
                painter.drawEllipse(p, 3.5, 3.5);
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    painter.setPen(kTextColour);
    for (qsizetype k = 0; k < layout.labelled.size(); ++k)
        painter.drawText(layout.monthLabels.at(k), Qt::AlignCenter,
                         monthLabel(series.months.at(layout.labelled.at(k)).month));

    double top = kPad;
    if (frame == ChartFrame::Sheet) {
        const Heading h = layoutHeading(size.width());
        painter.setFont(chartFont(kTitlePixels, true));
        painter.drawText(h.title, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("营业统计"));
        painter.setFont(chartFont(kTextPixels));
        painter.drawText(h.months, Qt::AlignLeft | Qt::AlignVCenter, rangeLabel(series.range));
        painter.drawText(h.totals, Qt::AlignLeft | Qt::AlignVCenter, totalsText(series));
        top = h.bottom;
    }
    const Legend legend = layoutLegend(top, kPad, size.width() - kPad);
    painter.setFont(axisFont);
    painter.drawText(legend.unitText, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("元"));
    painter.drawText(legend.turnoverText, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("营业额"));
    painter.drawText(legend.receivedText, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("实收"));
    painter.fillRect(legend.swatch, kTurnoverBarColour);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kReceivedLineColour, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(legend.lineFrom, legend.lineTo);
    painter.setPen(QPen(Qt::white, 1.0));
    painter.setBrush(kReceivedLineColour);
    painter.drawEllipse((legend.lineFrom + legend.lineTo) / 2, 3.5, 3.5);

    if (isEmpty(series)) {
        painter.setFont(chartFont(kTextPixels));
        painter.setPen(kAxisColour);
        painter.drawText(layout.texts.back(), Qt::AlignCenter, emptyText());
    }
    painter.restore();
}

QImage turnoverChartImage(const TurnoverSeries &series, const QSizeF &size, double scale)
{
    const QSize pixels(static_cast<int>(std::lround(size.width() * scale)),
                       static_cast<int>(std::lround(size.height() * scale)));
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    drawTurnoverChart(painter, series, size, ChartFrame::Sheet);
    painter.end();
    return image;
}

void drawTurnoverSheet(QPainter &painter, const TurnoverSeries &series, const QRectF &page, double dpi)
{
    const double scale = dpi / 96.0;
    painter.save();
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    drawTurnoverChart(painter, series, page.size() / scale, ChartFrame::Sheet);
    painter.restore();
}

namespace {

// A4 landscape in 1/96 inch.
QSizeF a4Landscape()
{
    return QPageSize(QPageSize::A4).size(QPageSize::Inch).transposed() * 96.0;
}

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

QString unwritable(const QString &path)
{
    return QStringLiteral("无法写入%1,请换一个文件夹或文件名再试。").arg(path);
}

// Written through QSaveFile: a failure leaves no half file behind, and an older file of
// that name stays as it was.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(error, unwritable(path));
    return true;
}

} // namespace

bool writeTurnoverChartPng(const TurnoverSeries &series, const QString &path, QString *error)
{
    const QImage image = turnoverChartImage(series, a4Landscape(), 2.0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return fail(error, unwritable(path));
    return writeFile(path, bytes, error);
}

bool writeTurnoverChartPdf(const TurnoverSeries &series, const QString &path, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("studiodesk"));
        writer.setTitle(QStringLiteral("营业统计 %1").arg(rangeLabel(series.range)));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                                         QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(error, unwritable(path));
        const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
        drawTurnoverSheet(painter, series, QRectF(QPointF(), area.size()), writer.resolution());
        if (!painter.end())
            return fail(error, unwritable(path));
    }
    return writeFile(path, bytes, error);
}

} // namespace sd::print
