#include "tests/report/reporttestutil.h"

#include "report/docfile.h"
#include "report/render.h"
#include "report/textlayout.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <limits>

using namespace sd::report;
using namespace sd::report::test;

// What a file crafted to exhaust the machine gets: pictures bounded before they are decoded
// and decoded once, text laid out no further than its box, page sizes bounded.
namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

QImage filled(int width, int height, Qt::GlobalColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

struct CraftedPage {
    QSizeF size;
    QList<qint64> pictures; // one picture item for each, by its index in the table
};

// A saved report written field by field as the program writes one, with whatever a crafted
// file may hold.
QByteArray craftedReport(const QList<QByteArray> &pictures, const QList<CraftedPage> &pages)
{
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << static_cast<qint64>(pictures.size());
        for (const QByteArray &p : pictures)
            out << p;
        out << static_cast<qint64>(pages.size());
        for (const CraftedPage &page : pages) {
            out << page.size << static_cast<qint64>(page.pictures.size());
            for (qsizetype i = 0; i < page.pictures.size(); ++i)
                out << static_cast<quint8>(Item::Kind::Picture) << QStringLiteral("pic%1").arg(i)
                    << QRectF(10, 10 + 20 * static_cast<double>(i), 40, 15) << page.pictures[i];
        }
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << quint32(0x53445250) << quint16(1) << qChecksum(payload) << payload;
    return bytes;
}

const QSizeF kA4(793.7, 1122.5);

TEST(PictureBounds, AHeaderBeyondTheBoundIsRefusedBeforeAnythingIsDecoded)
{
    const struct {
        const char *what;
        QByteArray bytes;
        PictureBounds bounds;
        QSize claimed;
    } cases[] = {
        {"60000 x 60000", pngHeader(60000, 60000), {}, QSize(60000, 60000)},
        {"60000 x 60000, to be scaled down", pngHeader(60000, 60000), {QSize(2400, 2400)}, QSize(60000, 60000)},
        {"just beyond the bound", pngHeader(5001, 5000), {}, QSize(5001, 5000)},
        {"beyond a caller's own bound", pngHeader(300, 300), {QSize(), 80'000}, QSize(300, 300)},
        {"the most a PNG header may say", pngHeader(1'000'000, 1'000'000), {}, QSize(1'000'000, 1'000'000)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PictureCache cache;
        const PictureRead read = cache.bytes(c.bytes, "png", c.bounds);
        EXPECT_EQ(read.fault, PictureFault::TooLarge);
        EXPECT_TRUE(read.image.isNull());
        EXPECT_EQ(read.size, c.claimed);
        EXPECT_EQ(cache.decodes(), 0);
        EXPECT_EQ(cache.refusals(), 1);
        // Asked again, the refusal is remembered.
        EXPECT_EQ(cache.bytes(c.bytes, "png", c.bounds).fault, PictureFault::TooLarge);
        EXPECT_EQ(cache.refusals(), 1);
    }
    // Within the bound the same kind of header goes on to be decoded (and, being empty, fails).
    PictureCache cache;
    EXPECT_EQ(cache.bytes(pngHeader(300, 300), "png").fault, PictureFault::Damaged);
    EXPECT_EQ(cache.decodes(), 1);
}

TEST(PictureBounds, ALargePictureToBeFittedIsScaledWhileReading)
{
    PictureCache cache;
    const QByteArray bytes = encoded(filled(3000, 600, Qt::blue), "png");
    const PictureRead read = cache.bytes(bytes, "png", {QSize(2400, 2400)});
    EXPECT_EQ(read.fault, PictureFault::None);
    EXPECT_EQ(read.size, QSize(3000, 600));
    EXPECT_EQ(read.image.size(), QSize(2400, 480));
    // Unfitted it is read whole: a different answer, decoded on its own.
    EXPECT_EQ(cache.bytes(bytes, "png").image.size(), QSize(3000, 600));
    EXPECT_EQ(cache.decodes(), 2);
}

TEST(PictureBounds, AFileIsReadAsTheFormatItsNameSays)
{
    QTemporaryDir dir;
    const QByteArray jpeg = encoded(filled(30, 20, Qt::red), "jpg");
    const QByteArray png = encoded(filled(30, 20, Qt::red), "png");
    const struct {
        const char *name;
        QByteArray bytes;
        PictureFault fault;
    } cases[] = {
        {"photo.jpg", jpeg, PictureFault::None},
        {"photo.JPG", jpeg, PictureFault::None},
        {"stamp.png", png, PictureFault::None},
        {"jpeg-inside.png", jpeg, PictureFault::NotItsFormat},
        {"png-inside.jpg", png, PictureFault::NotItsFormat},
        {"png-inside.bmp", png, PictureFault::NotItsFormat},
        {"no-suffix", png, PictureFault::UnknownFormat},
        {"stamp.exe", png, PictureFault::UnknownFormat},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        PictureCache cache;
        const PictureRead read = cache.file(path);
        EXPECT_EQ(read.fault, c.fault);
        EXPECT_EQ(read.image.isNull(), c.fault != PictureFault::None);
        if (c.fault == PictureFault::None) {
            EXPECT_EQ(read.image.size(), QSize(30, 20));
        } else {
            EXPECT_EQ(cache.decodes(), 0) << "a decoder the name did not choose saw the file";
        }
    }
}

TEST(PictureCacheTest, AFileIsDecodedOnceUntilItChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(filled(40, 8, Qt::red).save(path));
    PictureCache cache;
    const QImage first = cache.file(path).image;
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(cache.file(path).image.cacheKey(), first.cacheKey());
    EXPECT_EQ(cache.decodes(), 1);
    // Another picture under the same name is read afresh.
    ASSERT_TRUE(filled(50, 9, Qt::green).save(path));
    EXPECT_EQ(cache.file(path).image.size(), QSize(50, 9));
    EXPECT_EQ(cache.decodes(), 2);
}

TEST(PictureCacheTest, ItsMemoryIsBounded)
{
    // Room for two 100 x 100 pictures of 40 000 bytes, not three.
    PictureCache cache(100'000);
    QList<QByteArray> pictures;
    for (const Qt::GlobalColor c : {Qt::red, Qt::green, Qt::blue})
        pictures.append(encoded(filled(100, 100, c), "png"));
    for (const QByteArray &p : pictures)
        EXPECT_EQ(cache.bytes(p, "png").image.size(), QSize(100, 100));
    EXPECT_LE(cache.bytesHeld(), 100'000);
    EXPECT_GT(cache.bytesHeld(), 0);
    // The one used longest ago went, and is decoded again when asked for.
    EXPECT_EQ(cache.decodes(), 3);
    cache.bytes(pictures[2], "png");
    EXPECT_EQ(cache.decodes(), 3);
    cache.bytes(pictures[0], "png");
    EXPECT_EQ(cache.decodes(), 4);
}

TEST(SavedReportBounds, ThePicturesOfACraftedReportAreBoundedAndDecodedOnce)
{
    const QByteArray small = encoded(filled(24, 12, Qt::red), "png");
    const QByteArray huge = pngHeader(60000, 60000);
    // 40 copies of each, as a hand-made file may hold them, on two pages.
    QList<QByteArray> table;
    QList<qint64> first, second;
    for (qint64 i = 0; i < 40; ++i) {
        table << small << huge;
        (i < 20 ? first : second) << 2 * i << 2 * i + 1;
    }
    const QByteArray file = craftedReport(table, {{kA4, first}, {kA4, second}});

    PictureCache cache;
    QString error;
    const std::optional<Document> doc = deserializeDocument(file, &error, &cache);
    ASSERT_TRUE(doc.has_value()) << error.toStdString();
    EXPECT_EQ(cache.decodes(), 1);
    EXPECT_EQ(cache.refusals(), 1);
    ASSERT_EQ(doc->pages.size(), 2);
    const qint64 shared = doc->pages[0].items[0].image().cacheKey();
    for (const Page &page : doc->pages) {
        ASSERT_EQ(page.items.size(), 40);
        for (qsizetype i = 0; i < page.items.size(); i += 2) {
            EXPECT_EQ(page.items[i].image().size(), QSize(24, 12));
            EXPECT_EQ(page.items[i].image().cacheKey(), shared);
            // Refused: the item is there, its box empty, as a picture that is missing.
            EXPECT_EQ(page.items[i + 1].kind(), Item::Kind::Picture);
            EXPECT_TRUE(page.items[i + 1].image().isNull());
        }
    }

    // It draws, exports and saves as any other; saved again, it reads back the same.
    QImage canvas(200, 280, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    drawPage(painter, doc->pages[0], 0.25);
    painter.end();
    QTemporaryDir dir;
    EXPECT_TRUE(exportPdf(*doc, dir.filePath(QStringLiteral("crafted.pdf")), &error)) << error.toStdString();
    const std::optional<Document> again = deserializeDocument(serializeDocument(*doc), &error);
    ASSERT_TRUE(again.has_value()) << error.toStdString();
    EXPECT_TRUE(again->pages[1].items[1].image().isNull());
    EXPECT_EQ(again->pages[1].items[0].image().size(), QSize(24, 12));
}

TEST(SavedReportBounds, ThePicturesOfOneReportTogetherAreBounded)
{
    // Four different pictures of 24 M pixels each: each within the bound, together beyond
    // what a report may hold (64 M pixels): the two that no longer fit are refused from
    // their headers.
    QList<QByteArray> table;
    for (int i = 0; i < 4; ++i) {
        QImage mono(6000, 4000, QImage::Format_Mono);
        mono.fill(0);
        mono.setPixel(i, 0, 1);
        table << encoded(mono, "png");
    }
    // The first again, once the room is gone: the picture already held, not a new one.
    table << table[0];
    PictureCache cache;
    QString error;
    const std::optional<Document> doc =
        deserializeDocument(craftedReport(table, {{kA4, {0, 1, 2, 3, 4}}}), &error, &cache);
    ASSERT_TRUE(doc.has_value()) << error.toStdString();
    const QList<Item> &items = doc->pages[0].items;
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[4].image().cacheKey(), items[0].image().cacheKey());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(items[i].image().size(), QSize(6000, 4000)) << i;
    EXPECT_TRUE(items[2].image().isNull());
    EXPECT_TRUE(items[3].image().isNull());
    EXPECT_EQ(cache.decodes(), 2);
    EXPECT_EQ(cache.refusals(), 2);
}

TEST(SavedReportBounds, PageSizesOutOfRangeAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char *what;
        QSizeF size;
        bool loads;
    } cases[] = {
        {"A4", kA4, true},
        {"10 m square", QSizeF(kMaxPageLength, kMaxPageLength), true},
        {"a tenth of a unit", QSizeF(0.1, 0.1), true},
        {"just beyond 10 m", QSizeF(kMaxPageLength + 1, 100), false},
        {"1e300 high", QSizeF(100, 1e300), false},
        {"no width", QSizeF(0, 100), false},
        {"a negative height", QSizeF(100, -5), false},
        {"infinite", QSizeF(inf, 100), false},
        {"not a number", QSizeF(100, nan), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const std::optional<Document> doc = deserializeDocument(craftedReport({}, {{kA4, {}}, {c.size, {}}}), &error);
        EXPECT_EQ(doc.has_value(), c.loads) << error.toStdString();
        if (!c.loads) {
            EXPECT_TRUE(error.contains(QStringLiteral("page 2 measures"))) << error.toStdString();
        }
    }
}

TEST(TemplateBounds, MarginsMustLeaveAPrintableArea)
{
    // A4 portrait is 793.7 x 1122.5 units.
    const struct {
        const char *margins;
        bool loads;
    } cases[] = {
        {"[0, 0, 0, 0]", true},      {"[300, 500, 300, 500]", true}, {"[400, 0, 400, 0]", false},
        {"[0, 600, 0, 600]", false}, {"[1e300, 0, 0, 0]", false},    {"[0, 0, 0, 1e308]", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.margins);
        const QByteArray json = QByteArray(R"({"page": {"paper": "A4", "margins": )") + c.margins +
                                R"(}, "bands": [{"kind": "data", "y": 0, "height": 20}], "objects": []})";
        QString error;
        EXPECT_EQ(Template::fromJson(json, &error).has_value(), c.loads) << error.toStdString();
        if (!c.loads) {
            EXPECT_TRUE(error.contains(QStringLiteral("no printable area"))) << error.toStdString();
        }
    }
}

// Counts how often each name is asked for.
class CountingPictures final : public PictureProvider {
public:
    QImage picture(const QString &, QString *) const override
    {
        ++m_asked;
        return filled(8, 4, Qt::gray);
    }
    int asked() const { return m_asked; }

private:
    mutable int m_asked = 0;
};

TEST(TemplateBounds, ThirtyObjectsNamingOnePictureAskForItOnce)
{
    QByteArray objects;
    for (int i = 0; i < 30; ++i) {
        objects += QByteArray(i ? ", " : "") + R"({"kind": "picture", "x": )" + QByteArray::number(i * 10) +
                   R"(, "y": 0, "w": 8, "h": 4, "picture": ")" + (i < 29 ? "stamp" : "seal") + R"("})";
    }
    const QByteArray json = R"({"page": {"paper": "A4"}, "bands": [{"kind": "pageHeader", "y": 0, "height": 20}],
                                "objects": [)" +
                            objects + "]}";
    const CountingPictures pictures;
    QString error;
    const auto t = Template::fromJson(json, &error, &pictures);
    ASSERT_TRUE(t.has_value()) << error.toStdString();
    EXPECT_EQ(pictures.asked(), 2);
    const qint64 stamp = t->objects()[0].picture.cacheKey();
    for (qsizetype i = 1; i < 29; ++i)
        EXPECT_EQ(t->objects()[i].picture.cacheKey(), stamp);
    EXPECT_NE(t->objects()[29].picture.cacheKey(), stamp);
}

// The lines one QTextLayout makes of the whole paragraph, as text used to be wrapped.
QStringList wrappedAtOnce(const QString &paragraph, const TextStyle &style, double width)
{
    static QImage device(1, 1, QImage::Format_ARGB32);
    const QFont font = reportFont(style, 96);
    if (QFontMetricsF(font, &device).horizontalAdvance(paragraph) <= width)
        return {paragraph};
    QTextLayout layout(paragraph, font, &device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(paragraph.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        while (!lines[i].isEmpty() && lines[i].back().isSpace())
            lines[i].chop(1);
    }
    return lines;
}

TEST(TextBounds, WrappingLineByLineBreaksWhereTheWholeTextWould)
{
    const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog, twice;   and then  once more. ");
    const QString chinese = QStringLiteral("宝宝满月照全家福套餐（含精修二十张），加洗照片每张十元。");
    const QString number = QStringLiteral("3141592653589793238462643383279502884197169399375105820974944592");
    const QString mixed = words + chinese + number + QStringLiteral(" ok ") + QString::fromUtf8("😀😀😀😀 end");
    const struct {
        const char *what;
        QString text;
    } cases[] = {
        {"words", words.repeated(40)},
        {"Chinese", chinese.repeated(40)},
        {"one long number", number.repeated(40)},
        {"all of them", mixed.repeated(20)},
    };
    TextStyle style;
    for (const double width : {30.0, 120.0, 400.0}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(width));
            const QRectF box(0, 0, width + 2 * style.marginX, 1e9);
            const LaidOutText laid = layoutText(c.text, box, style, true, false);
            EXPECT_EQ(laid.lines, wrappedAtOnce(c.text, style, width));
        }
    }
}

TEST(TextBounds, ALongTextCostsWhatIsLaidOutOfIt)
{
    const QString digits = QStringLiteral("0123456789").repeated(4000); // 40 000 characters, no blank
    const QString words = QStringLiteral("lorem ipsum dolor ").repeated(2222);
    TextStyle style;
    for (const QString &text : {digits, words}) {
        SCOPED_TRACE(text.left(12).toStdString());
        // A narrow box of three lines: only those are sought.
        qint64 before = wrapReach();
        LaidOutText laid = layoutText(text, QRectF(0, 0, 60, 45), style, true, false);
        EXPECT_EQ(laid.lines.size(), 3);
        EXPECT_LE(wrapReach() - before, 3 * 200);

        // All of it, in a box tall enough: in proportion to its length, not to its square.
        before = wrapReach();
        laid = layoutText(text, QRectF(0, 0, 60, 1e9), style, true, false);
        EXPECT_GT(laid.lines.size(), 1000);
        EXPECT_LE(wrapReach() - before, 8 * text.size());
        EXPECT_EQ(laid.lines.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
    }
}

TEST(TextBounds, ABoxOfAbsurdHeightLaysOutOnlyItsText)
{
    TextStyle style;
    const LaidOutText laid = layoutText(QStringLiteral("a\nb\nc"), QRectF(0, 0, 100, 1e300), style, true, false);
    EXPECT_EQ(laid.lines, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    const LaidOutText low = layoutText(QStringLiteral("a\nb\nc"), QRectF(0, 0, 100, 1), style, true, false);
    EXPECT_EQ(low.lines, QStringList{QStringLiteral("a")});
}

} // namespace
