#include "studiodesk/print/turnoverchartdraw.h"
#include "tests/support/pdftext.h"
#include "tests/support/testorders.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sd;
using namespace sd::print;
using sd::test::amount;

namespace {

// Twelve months of a studio, with a quiet April without orders.
TurnoverSeries studioYear()
{
    const char *turnover[] = {"8200", "9500",  "0",     "12000", "15800.50", "14200",
                              "9900", "11000", "13500", "7600",  "10400",    "16300"};
    const char *received[] = {"6100", "9000", "0",     "10500", "12000", "13900",
                              "8800", "9900", "12100", "7000",  "9600",  "11800.80"};
    QList<data::MonthTurnover> sums;
    for (int i = 0; i < 12; ++i) {
        const QDate month = QDate(2025, 2, 1).addMonths(i);
        if (QStringView(QString::fromLatin1(turnover[i])) != u"0")
            sums.append({month.year(), month.month(), amount(turnover[i]), amount(received[i])});
    }
    return seriesOf({QDate(2025, 2, 1), QDate(2026, 1, 1)}, sums);
}

QRgb pixelAt(const QImage &image, QPointF p)
{
    return image.pixel(static_cast<int>(p.x()), static_cast<int>(p.y())) | 0xFF000000u;
}

bool inAnyText(const ChartLayout &layout, int x, int y)
{
    const QPointF p(x + 0.5, y + 0.5);
    return std::any_of(layout.texts.begin(), layout.texts.end(),
                       [&](const QRectF &box) { return box.adjusted(-2, -2, 2, 2).contains(p); });
}

TEST(TurnoverChartDrawing, TheSheetMatchesItsPictureApartFromTheGlyphs)
{
    const TurnoverSeries series = studioYear();
    const QSizeF size(720, 420);
    const QImage actual = turnoverChartImage(series, size).convertToFormat(QImage::Format_RGB32);
    const ChartLayout layout = layoutTurnoverChart(series, size, ChartFrame::Sheet);
    const QString goldenPath = test::sourcePath(QStringLiteral("tests/print/data/turnover-chart.png"));
    const QImage golden = QImage(goldenPath).convertToFormat(QImage::Format_RGB32);
    // What was drawn, to look at (and to take as the new picture after a wanted change).
    const QString actualPath = test::binaryPath(QStringLiteral("tests/print/turnover-chart-actual.png"));
    if (golden.size() != actual.size())
        actual.save(actualPath);
    ASSERT_FALSE(golden.isNull()) << goldenPath.toStdString() << ", see " << actualPath.toStdString();
    ASSERT_EQ(actual.size(), golden.size());
    // Text depends on the fonts installed; everything else is the renderer's own and must
    // come out pixel for pixel.
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != golden.pixel(x, y) && !inAnyText(layout, x, y))
                ++differing;
        }
    }
    if (differing > 0)
        actual.save(actualPath);
    EXPECT_EQ(differing, 0) << "see " << actualPath.toStdString();
    // Every text box holds ink: no text went missing or fell outside the picture.
    for (const QRectF &box : layout.texts) {
        bool ink = false;
        const QRect r = box.toAlignedRect().intersected(actual.rect());
        for (int y = r.top(); y <= r.bottom() && !ink; ++y) {
            for (int x = r.left(); x <= r.right() && !ink; ++x)
                ink = qGray(actual.pixel(x, y)) < 160;
        }
        EXPECT_TRUE(ink) << box.x() << "," << box.y();
    }
}

TEST(TurnoverChartDrawing, BarsStandOnZeroAtTheirAmountsAndTheLineMarksTheReceivedAmounts)
{
    const TurnoverSeries series = studioYear();
    const QSizeF size(900, 480);
    const QImage image = turnoverChartImage(series, size);
    const ChartLayout layout = layoutTurnoverChart(series, size, ChartFrame::Sheet);
    ASSERT_EQ(layout.bars.size(), 12);
    ASSERT_EQ(layout.line.size(), 12);
    // The axis reaches past the highest amount, and its top line is the plot's top.
    EXPECT_GE(layout.scale.above * layout.scale.stepYuan * 100, amount("16300").fen());
    EXPECT_DOUBLE_EQ(layout.zeroY, layout.plot.bottom());
    const double perFen = layout.plot.height() / static_cast<double>(layout.scale.above * layout.scale.stepYuan * 100);
    for (int i = 0; i < 12; ++i) {
        const ChartMonth &m = series.months.at(i);
        const QRectF &bar = layout.bars.at(i);
        EXPECT_NEAR(bar.bottom(), layout.zeroY, 1e-9) << i;
        EXPECT_NEAR(bar.height(), static_cast<double>(m.turnover.fen()) * perFen, 1e-6) << i;
        EXPECT_NEAR(layout.line.at(i).y(), layout.zeroY - static_cast<double>(m.received.fen()) * perFen, 1e-6) << i;
        EXPECT_NEAR(layout.line.at(i).x(), bar.center().x(), 1e-9) << i;
        if (i > 0) {
            EXPECT_GT(bar.left(), layout.bars.at(i - 1).right()) << i;
        }
        // The dot of the month is the line's colour, drawn over the bar.
        EXPECT_EQ(pixelAt(image, layout.line.at(i)), kReceivedLineColour.rgb()) << i;
        if (m.turnover == Money()) {
            EXPECT_EQ(bar.height(), 0) << i;
            EXPECT_EQ(pixelAt(image, QPointF(bar.center().x(), layout.zeroY - 12)), QColor(Qt::white).rgb()) << i;
        } else {
            EXPECT_EQ(pixelAt(image, QPointF(bar.center().x(), bar.bottom() - 4)), kTurnoverBarColour.rgb()) << i;
            EXPECT_EQ(pixelAt(image, QPointF(bar.left() + 2, bar.top() + 2)), kTurnoverBarColour.rgb()) << i;
            // Beside the bar, between the grid lines, is the page.
            EXPECT_EQ(pixelAt(image, QPointF(bar.left() - 3, bar.bottom() - 4)), QColor(Qt::white).rgb()) << i;
        }
    }
}

TEST(TurnoverChartDrawing, MonthLabelsNeverTouchAndStayInsideHoweverNarrowTheChart)
{
    QList<data::MonthTurnover> sums;
    for (int i = 0; i < 24; ++i)
        sums.append({2024 + i / 12, 1 + i % 12, Money::fromYuan(1000 + 100 * i), Money::fromYuan(900)});
    const TurnoverSeries twoYears = seriesOf({QDate(2024, 1, 1), QDate(2025, 12, 1)}, sums);
    struct Case {
        double width;
        bool everyMonth;
    };
    for (const Case c : {Case{1600, true}, Case{900, false}, Case{360, false}}) {
        const ChartLayout layout = layoutTurnoverChart(twoYears, QSizeF(c.width, 300), ChartFrame::Bare);
        ASSERT_EQ(layout.monthLabels.size(), layout.labelled.size());
        EXPECT_EQ(layout.labelled.size() == 24, c.everyMonth) << c.width;
        EXPECT_EQ(layout.labelled.front(), 0) << c.width;
        EXPECT_GE(layout.labelled.size(), 3) << c.width;
        for (qsizetype k = 0; k < layout.monthLabels.size(); ++k) {
            const QRectF &box = layout.monthLabels.at(k);
            EXPECT_GE(box.left(), 0) << c.width;
            EXPECT_LE(box.right(), c.width) << c.width;
            EXPECT_GE(box.top(), layout.plot.bottom()) << c.width;
            if (k > 0) {
                EXPECT_GT(box.left(), layout.monthLabels.at(k - 1).right()) << c.width << " " << k;
            }
        }
    }
}

TEST(TurnoverChartDrawing, TheSheetPutsItsHeadingAboveTheBareChartsPlot)
{
    const TurnoverSeries series = studioYear();
    const ChartLayout bare = layoutTurnoverChart(series, QSizeF(720, 420), ChartFrame::Bare);
    const ChartLayout sheet = layoutTurnoverChart(series, QSizeF(720, 420), ChartFrame::Sheet);
    EXPECT_GT(sheet.plot.top(), bare.plot.top() + 40);
    EXPECT_EQ(sheet.plot.bottom(), bare.plot.bottom());
    EXPECT_EQ(sheet.texts.size(), bare.texts.size() + 3); // title, months, totals
    // An empty range says so in the middle of its plot.
    const TurnoverSeries none = seriesOf(series.range, {});
    const ChartLayout empty = layoutTurnoverChart(none, QSizeF(720, 420), ChartFrame::Bare);
    const int axisLabels = empty.scale.below + empty.scale.above + 1;
    EXPECT_EQ(empty.texts.size(), 3 + axisLabels + empty.monthLabels.size() + 1); // legend, axis, months, note
    EXPECT_TRUE(empty.plot.contains(empty.texts.back().center()));
    EXPECT_EQ(empty.scale, (AxisScale{200, 0, 5}));
}

TEST(TurnoverChartDrawing, ThePdfIsOnePageWithTheTextsAReaderFinds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("营业统计.pdf"));
    QString error;
    ASSERT_TRUE(writeTurnoverChartPdf(studioYear(), path, &error)) << error.toStdString();
    EXPECT_EQ(test::pdfPageCount(path), 1);
    const QString text = test::withoutBlanks(test::pdfText(path));
    for (const QString &expected : {QStringLiteral("营业统计"), QStringLiteral("2025/2到2026/1"),
                                    QStringLiteral("总营业额128,400.50元"), QStringLiteral("总实收110,700.80元"),
                                    QStringLiteral("2026/1"), QStringLiteral("营业额"), QStringLiteral("实收")})
        EXPECT_TRUE(text.contains(test::withoutBlanks(expected)))
            << expected.toStdString() << " in " << text.toStdString();

    // A range without orders says so, in characters a reader finds as written.
    const QString empty = dir.filePath(QStringLiteral("empty.pdf"));
    ASSERT_TRUE(writeTurnoverChartPdf(seriesOf(studioYear().range, {}), empty, &error)) << error.toStdString();
    EXPECT_TRUE(test::withoutBlanks(test::pdfText(empty)).contains(QStringLiteral("所选时间段没有营业额")));
}

TEST(TurnoverChartDrawing, ThePngIsTheSheetAtTwiceTheScreensPixels)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_TRUE(writeTurnoverChartPng(studioYear(), path));
    const QImage written(path);
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Inch).transposed() * 96.0;
    const QImage expected = turnoverChartImage(studioYear(), a4, 2.0);
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_GT(written.width(), written.height());
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

TEST(TurnoverChartDrawing, AFileThatCannotBeWrittenSaysWhichAndLeavesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no-such-folder/chart"));
    for (const auto write : {&writeTurnoverChartPdf, &writeTurnoverChartPng}) {
        QString error;
        EXPECT_FALSE(write(studioYear(), path, &error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
}

} // namespace
