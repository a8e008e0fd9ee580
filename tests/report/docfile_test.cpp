#include "tests/report/reporttestutil.h"

#include "report/docfile.h"
#include "report/render.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

using namespace sd::report;
using namespace sd::report::test;

namespace {

Document twoPageLedger()
{
    const Template t = ledger();
    auto rows = ledgerRows(40);
    return build(t, rows.get());
}

void expectSameDocument(const Document &a, const Document &b)
{
    ASSERT_EQ(a.pages.size(), b.pages.size());
    for (qsizetype p = 0; p < a.pages.size(); ++p) {
        EXPECT_EQ(a.pages[p].size, b.pages[p].size);
        ASSERT_EQ(a.pages[p].items.size(), b.pages[p].items.size());
        for (qsizetype i = 0; i < a.pages[p].items.size(); ++i) {
            const Item &x = a.pages[p].items[i];
            const Item &y = b.pages[p].items[i];
            EXPECT_EQ(x.kind(), y.kind());
            EXPECT_EQ(x.name(), y.name());
            EXPECT_EQ(x.rect, y.rect);
            EXPECT_EQ(x.text, y.text);
            EXPECT_EQ(x.style(), y.style());
            EXPECT_EQ(x.clip(), y.clip());
            EXPECT_EQ(x.image().size(), y.image().size());
        }
    }
}

TEST(SavedReport, RoundTrip)
{
    const Document doc = twoPageLedger();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ledger.sdr"));
    QString error;
    ASSERT_TRUE(saveDocument(doc, path, &error)) << error.toStdString();
    const auto loaded = loadDocument(path, &error);
    ASSERT_TRUE(loaded.has_value()) << error.toStdString();
    expectSameDocument(doc, *loaded);
    // Both pages' marks are one picture again after loading.
    EXPECT_EQ(loaded->pages[0].item(QStringLiteral("picMark"))->image().cacheKey(),
              loaded->pages[1].item(QStringLiteral("picMark"))->image().cacheKey());
}

TEST(ItemLook, AChangeToOneItemLeavesTheItemsItWasSharedWith)
{
    const Document doc = twoPageLedger();
    const Page &built = doc.pages[0];
    QList<qsizetype> rows; // the items of the object Data1 on the first page
    for (qsizetype i = 0; i < built.items.size(); ++i) {
        if (built.items[i].name() == QStringLiteral("Data1"))
            rows.append(i);
    }
    ASSERT_GE(rows.size(), 2);
    const Item before = built.items[rows[0]];
    // The items of one object share one look; another object's is its own.
    EXPECT_TRUE(built.items[rows[0]].sharesLookWith(built.items[rows[1]]));
    EXPECT_TRUE(built.items[rows[0]].sharesLookWith(*doc.pages[1].item(QStringLiteral("Data1"))));
    EXPECT_FALSE(built.items[rows[0]].sharesLookWith(*built.item(QStringLiteral("Data2"))));

    TextStyle larger = before.style();
    larger.fontSize += 3;
    const struct {
        const char *what;
        std::function<void(Item &)> change;
        std::function<bool(const Item &, const Item &)> same;
    } cases[] = {
        {"style", [&](Item &i) { i.setStyle(larger); },
         [](const Item &a, const Item &b) { return a.style() == b.style(); }},
        {"name", [](Item &i) { i.setName(QStringLiteral("Data1b")); },
         [](const Item &a, const Item &b) { return a.name() == b.name(); }},
        {"clip", [](Item &i) { i.setClip(!i.clip()); },
         [](const Item &a, const Item &b) { return a.clip() == b.clip(); }},
        {"kind", [](Item &i) { i.setKind(Item::Kind::Line); },
         [](const Item &a, const Item &b) { return a.kind() == b.kind(); }},
        {"picture", [](Item &i) { i.setImage(QImage(3, 2, QImage::Format_Mono)); },
         [](const Item &a, const Item &b) { return a.image().size() == b.image().size(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Page page = built;
        c.change(page.items[rows[0]]);
        EXPECT_FALSE(c.same(page.items[rows[0]], before));
        EXPECT_FALSE(page.items[rows[0]].sharesLookWith(page.items[rows[1]]));
        // The other rows of this page and of the built one look as they did.
        for (const qsizetype other : rows.mid(1))
            EXPECT_TRUE(c.same(page.items[other], before)) << "row " << other;
        EXPECT_TRUE(c.same(built.items[rows[0]], before));
        EXPECT_TRUE(page.items[rows[1]].sharesLookWith(built.items[rows[1]]));
    }
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

// A text item as a saved report stores it: each item with its whole look.
struct StoredText {
    QString name;
    QString text;
    bool clip = true;
    TextStyle style;
};

TEST(SavedReport, EachItemReadsBackWithItsOwnLookAndEqualLooksAreShared)
{
    // Looks that differ from the first in one thing each, then the first again.
    const StoredText base{QStringLiteral("lbA"), QStringLiteral("甲"), true, {}};
    QList<StoredText> texts{base};
    const std::function<void(TextStyle &)> changes[] = {
        [](TextStyle &s) { s.fontSize = 12; },        [](TextStyle &s) { s.marginX = 5; },
        [](TextStyle &s) { s.marginY = 0.5; },        [](TextStyle &s) { s.bold = true; },
        [](TextStyle &s) { s.italic = true; },        [](TextStyle &s) { s.frame = true; },
        [](TextStyle &s) { s.align = Align::Right; }, [](TextStyle &s) { s.fill = Fill::Grey; },
    };
    for (const auto &change : changes) {
        texts.append(base);
        change(texts.last().style);
    }
    texts.append(base);
    texts.last().name = QStringLiteral("lbB");
    texts.append(base);
    texts.last().clip = false;
    texts.append(base);
    texts.last().text = QStringLiteral("乙");
    // Pictures as a written report holds them: what reading one and writing it again gives.
    const auto stored = [](const QImage &image) { return png(QImage::fromData(png(image), "PNG")); };
    const auto filled = [](int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    };
    const QList<QByteArray> pictures{stored(filled(4, 3)), stored(filled(5, 2))};

    // Written field by field as the program has always written a report, the same on both pages.
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << static_cast<qint64>(pictures.size());
        for (const QByteArray &p : pictures)
            out << p;
        out << static_cast<qint64>(2);
        for (int p = 0; p < 2; ++p) {
            out << QSizeF(400, 600) << static_cast<qint64>(texts.size() + 4);
            for (qsizetype i = 0; i < texts.size(); ++i) {
                const StoredText &t = texts[i];
                const TextStyle &s = t.style;
                out << static_cast<quint8>(Item::Kind::Text) << t.name << QRectF(10, 20 * double(i), 80, 18) << t.text
                    << t.clip << s.fontSize << s.bold << s.italic << static_cast<quint8>(s.align) << s.frame
                    << static_cast<quint8>(s.fill) << s.marginX << s.marginY;
            }
            out << static_cast<quint8>(Item::Kind::Line) << base.name << QRectF(10, 500, 300, 0);
            out << static_cast<quint8>(Item::Kind::Picture) << base.name << QRectF(10, 520, 40, 30) << qint64(0);
            out << static_cast<quint8>(Item::Kind::Picture) << base.name << QRectF(60, 520, 40, 30) << qint64(1);
            out << static_cast<quint8>(Item::Kind::Picture) << QStringLiteral("lbB") << QRectF(110, 520, 40, 30)
                << qint64(1);
        }
    }
    QByteArray file;
    {
        QDataStream out(&file, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << quint32(0x53445250) << quint16(1) << qChecksum(payload) << payload;
    }

    QString error;
    const auto doc = deserializeDocument(file, &error);
    ASSERT_TRUE(doc.has_value()) << error.toStdString();
    ASSERT_EQ(doc->pages.size(), 2);
    const QList<Item> &items = doc->pages[0].items;
    ASSERT_EQ(items.size(), texts.size() + 4);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].kind(), Item::Kind::Text);
        EXPECT_EQ(items[i].name(), texts[i].name);
        EXPECT_EQ(items[i].text, texts[i].text);
        EXPECT_EQ(items[i].clip(), texts[i].clip);
        EXPECT_EQ(items[i].style(), texts[i].style);
        EXPECT_EQ(items[i].rect, QRectF(10, 20 * double(i), 80, 18));
    }
    const qsizetype line = texts.size();
    EXPECT_EQ(items[line].kind(), Item::Kind::Line);
    EXPECT_EQ(items[line].name(), base.name);
    EXPECT_EQ(items[line + 1].image().size(), QSize(4, 3));
    EXPECT_EQ(items[line + 2].image().size(), QSize(5, 2));
    EXPECT_EQ(items[line + 3].image().size(), QSize(5, 2));
    EXPECT_EQ(items[line + 3].name(), QStringLiteral("lbB"));
    // Only the items of one look share it: the same one on both pages, the text that differs
    // from the first in its text alone, and nothing else.
    for (qsizetype i = 0; i < items.size(); ++i) {
        EXPECT_TRUE(items[i].sharesLookWith(doc->pages[1].items[i])) << i;
        for (qsizetype j = i + 1; j < items.size(); ++j)
            EXPECT_EQ(items[i].sharesLookWith(items[j]), i == 0 && j == texts.size() - 1) << i << " " << j;
    }
    // Written again, it is the same file.
    EXPECT_EQ(serializeDocument(*doc), file);
}

TEST(SavedReport, DamagedFilesFailCleanly)
{
    const QByteArray good = serializeDocument(twoPageLedger());
    ASSERT_TRUE(deserializeDocument(good).has_value());
    QByteArray flipped = good;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);
    QByteArray newer = good;
    newer[5] = 9; // the version follows the four bytes of the magic
    const struct {
        const char *what;
        QByteArray bytes;
        const char *mentions;
    } cases[] = {
        {"empty", QByteArray(), "no saved report"},
        {"another file", QByteArray("%PDF-1.4 hello"), "no saved report"},
        {"truncated", good.left(good.size() / 2), "damaged"},
        {"one byte changed", flipped, "damaged"},
        {"newer version", newer, "version 9"},
        {"trailing bytes", good + "x", "damaged"},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(deserializeDocument(c.bytes, &error).has_value()) << c.what;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.mentions))) << c.what << ": " << error.toStdString();
    }
    QString error;
    EXPECT_FALSE(loadDocument(QStringLiteral("/nonexistent/x.sdr"), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

TEST(Pdf, WritesEveryPage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ledger.pdf"));
    QString error;
    ASSERT_TRUE(exportPdf(twoPageLedger(), path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    const auto count =
        QRegularExpression(QStringLiteral("/Type\\s*/Pages\\b[^>]*/Count\\s+(\\d+)")).match(QString::fromLatin1(pdf));
    ASSERT_TRUE(count.hasMatch());
    EXPECT_EQ(count.captured(1), QStringLiteral("2"));

    EXPECT_FALSE(exportPdf(twoPageLedger(), dir.filePath(QStringLiteral("missing/x.pdf")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing/x.pdf")));
}

} // namespace
