#include "report/render.h"
#include "report/shapedtext.h"
#include "report/textlayout.h"
#include "tests/support/pdftext.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryDir>

using namespace sd::report;
using sd::test::drawnText;
using sd::test::pdfText;
using sd::test::withoutBlanks;

namespace {

TextStyle styleOf(double size, bool bold = false, bool italic = false, Align align = Align::Left)
{
    TextStyle s;
    s.fontSize = size;
    s.bold = bold;
    s.italic = italic;
    s.align = align;
    return s;
}

// What the report's texts hold: digits, amounts with either decimal sign, dates, Chinese
// names and captions, Latin words, full-width signs and blanks, alone and mixed; and texts
// the sum of advances must not be used for (a tab, a combining accent, a character beyond
// the Basic Multilingual Plane, scripts that are shaped whatever the font asks).
const QStringList kTexts{
    QStringLiteral("20000"),
    QStringLiteral("1,234.5"),
    QStringLiteral("3.141,59"),
    QStringLiteral("2010年4月7日"),
    QStringLiteral("宝宝19999"),
    QStringLiteral("Pebblet摄影营业额报表"),
    QStringLiteral("时间:2010-1-1到2010-12-31 23:59:59"),
    QStringLiteral("营业额(元)"),
    QStringLiteral("联系地址：（上海）　服务热线"),
    QStringLiteral("AVAWAY Type To ff fi"),
    QStringLiteral("  blanks  at both ends  "),
    QStringLiteral("￥2869 ¥5 €7"),
    QStringLiteral("a\tb"),
    QStringLiteral("e\u0301clair"),
    QStringLiteral("𠀋 outside the plane"),
    QStringLiteral("مرحبا"),
    QStringLiteral("हिन्दी"),
    QStringLiteral("ภาษาไทย"),
    QString(),
};

TEST(TextWidth, IsWhatTheFontMetricsGiveForEveryTextInEveryFace)
{
    QImage device(1, 1, QImage::Format_ARGB32);
    const QList<TextStyle> styles{styleOf(9), styleOf(9, true), styleOf(10), styleOf(16, true),
                                  styleOf(11, false, true)};
    for (const TextStyle &style : styles) {
        const QFontMetricsF metrics(reportFont(style, 96), &device);
        // Twice: the second time every character has been met before, in other texts.
        for (int round = 0; round < 2; ++round) {
            for (const QString &text : kTexts) {
                EXPECT_EQ(textWidth(text, style), metrics.horizontalAdvance(text))
                    << text.toStdString() << " at " << style.fontSize << (style.bold ? " bold" : "") << ", round "
                    << round;
            }
        }
    }
}

TEST(ShapedText, OneTextInOneFaceIsShapedOnceAndInAnotherFaceAgain)
{
    QImage device(400, 100, QImage::Format_ARGB32);
    ShapedText shaped(&device, device.logicalDpiY());
    const QString text = QStringLiteral("营业额 1,234.5");
    const ShapedText::Line &plain = shaped.line(text, styleOf(9));
    // What else a style says (alignment, frame, margins) does not change the glyphs.
    TextStyle framed = styleOf(9, false, false, Align::Right);
    framed.frame = true;
    framed.marginX = 7;
    EXPECT_EQ(&shaped.line(text, framed), &plain);
    EXPECT_EQ(shaped.size(), 1);

    const struct {
        const char *what;
        TextStyle style;
    } others[] = {
        {"larger", styleOf(10)},
        {"bold", styleOf(9, true)},
        {"italic", styleOf(9, false, true)},
    };
    for (const auto &other : others) {
        const ShapedText::Line &line = shaped.line(text, other.style);
        EXPECT_NE(&line, &plain) << other.what;
        ASSERT_FALSE(line.runs.isEmpty()) << other.what;
        const QRawFont a = plain.runs.front().rawFont();
        const QRawFont b = line.runs.front().rawFont();
        EXPECT_TRUE(a.pixelSize() != b.pixelSize() || a.weight() != b.weight() || a.style() != b.style() ||
                    a.styleName() != b.styleName())
            << other.what;
    }
    EXPECT_NE(shaped.line(text, styleOf(10)).width, plain.width);
    // Another text in the same face is a line of its own.
    EXPECT_NE(&shaped.line(text + QStringLiteral("6"), styleOf(9)), &plain);
    EXPECT_EQ(shaped.size(), 5);
}

Item textItem(const QString &text, QRectF rect, const TextStyle &style, bool clip = true)
{
    Item item;
    item.rect = rect;
    item.text = text;
    item.setStyle(style);
    item.setClip(clip);
    return item;
}

// Every way a text box is drawn: aligned three ways, in several lines, framed and filled,
// one whose text runs beyond its box (clipped there) and the same one not clipped.
Page boxes()
{
    TextStyle framed = styleOf(9);
    framed.frame = true;
    framed.fill = Fill::Grey;
    Page page;
    page.size = QSizeF(400, 300);
    page.items = {
        textItem(QStringLiteral("订单编号 12345"), QRectF(10, 10, 150, 18), framed),
        textItem(QStringLiteral("1,234.5"), QRectF(10, 30, 150, 18), styleOf(9, false, false, Align::Right)),
        textItem(QStringLiteral("宝宝姓名"), QRectF(10, 50, 150, 18), styleOf(10, true, false, Align::Center)),
        textItem(QStringLiteral("联系地址：\n服务热线：    传    真："), QRectF(10, 70, 300, 40), styleOf(10)),
        textItem(QStringLiteral("一个放不下的很长很长的名字"), QRectF(10, 120, 60, 12), framed),
        textItem(QStringLiteral("一个放不下的很长很长的名字"), QRectF(10, 140, 60, 12), styleOf(9), false),
        textItem(QStringLiteral("Pebblet摄影营业额报表"), QRectF(10, 160, 300, 30), styleOf(16, true, true)),
    };
    return page;
}

// The page as it was drawn before lines were shaped once: each line with drawText, in a
// clip of its box, aligned by its advance.
QImage drawnLineByLine(const Page &page, double scale)
{
    QImage image((page.size * scale).toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.scale(scale, scale);
    for (const Item &item : page.items) {
        const TextStyle &s = item.style();
        if (s.fill != Fill::None)
            painter.fillRect(item.rect, s.fill == Fill::Grey ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
        if (s.frame) {
            painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.rect);
        }
        painter.save();
        if (item.clip())
            painter.setClipRect(item.rect, Qt::IntersectClip);
        const QFont font = reportFont(s, image.logicalDpiY());
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QStringList lines = item.lines();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            double x = item.rect.left() + s.marginX;
            if (s.align != Align::Left) {
                const double free =
                    item.rect.width() - 2 * s.marginX - QFontMetricsF(font, &image).horizontalAdvance(lines[i]);
                x += s.align == Align::Right ? free : free / 2;
            }
            painter.drawText(QPointF(x, item.rect.top() + lineTop(s, i) + kBaseline * emOf(s.fontSize)), lines[i]);
        }
        painter.restore();
    }
    return image;
}

TEST(ShapedText, APageDrawnFromShapedLinesIsThePageDrawnLineByLine)
{
    const Page page = boxes();
    for (const double scale : {1.0, 2.0, 0.5}) {
        QImage image((page.size * scale).toSize(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            drawPage(painter, page, scale);
        }
        EXPECT_TRUE(image == drawnLineByLine(page, scale)) << "at scale " << scale;
    }
    // The overlong text is cut at its box when clipped and runs on when not.
    QImage image(page.size.toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        drawPage(painter, page, 1);
    }
    const auto inkRightOf = [&](int top, int bottom, int x) {
        for (int y = top; y < bottom; ++y) {
            for (int i = x; i < image.width(); ++i) {
                if (qGray(image.pixel(i, y)) < 128)
                    return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(inkRightOf(121, 131, 72));
    EXPECT_TRUE(inkRightOf(141, 151, 72));
}

TEST(ShapedText, EachExportedFileHoldsItsOwnDocumentsTexts)
{
    // Two documents drawing different texts in the same boxes, one after the other into the
    // same file name: the second file reads back as the second document, nothing of the first.
    const auto document = [](const QString &name) {
        Document doc;
        for (int p = 0; p < 2; ++p) {
            Page page;
            page.size = QSizeF(794, 1123);
            page.items = {textItem(name + QString::number(p + 1), QRectF(40, 40, 400, 30), styleOf(12)),
                          textItem(QStringLiteral("第%1页").arg(p + 1), QRectF(40, 80, 400, 30), styleOf(10))};
            doc.pages.append(page);
        }
        return doc;
    };
    const Document first = document(QStringLiteral("张小虎"));
    const Document second = document(QStringLiteral("李明月"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QString error;
    ASSERT_TRUE(exportPdf(first, path, &error)) << error.toStdString();
    ASSERT_TRUE(exportPdf(second, path, &error)) << error.toStdString();
    for (int page = 0; page < 2; ++page)
        EXPECT_EQ(withoutBlanks(pdfText(path, page + 1)), drawnText(second, page)) << page;
    EXPECT_FALSE(pdfText(path).contains(QStringLiteral("张小虎")));
}

} // namespace
