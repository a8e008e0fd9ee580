#include "tests/report/reporttestutil.h"

#include "report/docfile.h"
#include "report/render.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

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
            EXPECT_EQ(x.kind, y.kind);
            EXPECT_EQ(x.name, y.name);
            EXPECT_EQ(x.rect, y.rect);
            EXPECT_EQ(x.text, y.text);
            EXPECT_EQ(x.style, y.style);
            EXPECT_EQ(x.clip, y.clip);
            EXPECT_EQ(x.image.size(), y.image.size());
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
    EXPECT_EQ(loaded->pages[0].item(QStringLiteral("picMark"))->image.cacheKey(),
              loaded->pages[1].item(QStringLiteral("picMark"))->image.cacheKey());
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
