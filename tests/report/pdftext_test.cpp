#include "report/pdftext.h"
#include "report/render.h"
#include "tests/report/reporttestutil.h"
#include "tests/support/pdftext.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace sd::report;
using sd::test::drawnText;
using sd::test::pdfPageCount;
using sd::test::pdfText;
using sd::test::withoutBlanks;

namespace {

Item textItem(const QString &text, double y, double size = 10, bool bold = false)
{
    Item item;
    item.rect = QRectF(40, y, 700, 3 * size);
    item.text = text;
    TextStyle style;
    style.fontSize = size;
    style.bold = bold;
    item.setStyle(style);
    item.setClip(false);
    return item;
}

// Texts whose characters a CJK font maps from the radicals too, in two faces and sizes,
// with Latin, digits and full-width signs among them; digits amid Latin letters, which the
// font's Latin rules would draw with glyphs of their own that no character names.
Document radicalPages()
{
    const QStringList lines{
        QStringLiteral("小虎 日月 儿童摄影工作单"),
        QStringLiteral("大写：贰仟捌佰陆拾玖元整  小写：￥2869"),
        QStringLiteral("见长生用网金 人工大子方手户"),
        QStringLiteral("网址:https://corvane.example/ 电话:021-55501234"),
        QStringLiteral("电子邮件 liu1990@163.com"),
    };
    Document doc;
    for (int p = 0; p < 2; ++p) {
        Page page;
        page.size = QSizeF(794, 1123);
        for (qsizetype i = 0; i < lines.size(); ++i)
            page.items.append(
                textItem(lines[i] + QString::number(p + 1), 60 + 80 * double(i), 9 + 3 * double(i % 2), i == 0));
        doc.pages.append(page);
    }
    return doc;
}

// Whether every object the cross-reference table lists starts where the table says.
bool tableFitsTheObjects(const QByteArray &pdf)
{
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const qsizetype at = pdf.mid(startxref + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong();
    const QList<QByteArray> lines = pdf.mid(at).split('\n');
    if (lines.size() < 3 || lines[0] != "xref")
        return false;
    const int count = lines[1].split(' ').value(1).toInt();
    for (int i = 1; i < count; ++i) {
        const qsizetype offset = lines.value(2 + i).left(10).toLongLong();
        if (!pdf.mid(offset).startsWith(QByteArray(QByteArray::number(i) + " 0 obj")))
            return false;
    }
    return count > 1;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool hasRadical(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF; });
}

TEST(PdfText, AnExportedFileReadsBackAsItWasDrawn)
{
    const Document doc = radicalPages();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("radicals.pdf"));
    QString error;
    ASSERT_TRUE(exportPdf(doc, path, &error)) << error.toStdString();

    EXPECT_EQ(pdfPageCount(path), 2);
    EXPECT_TRUE(tableFitsTheObjects(readAll(path)));
    for (int page = 0; page < 2; ++page) {
        const QString text = pdfText(path, page + 1);
        EXPECT_FALSE(hasRadical(text)) << text.toStdString();
        EXPECT_EQ(withoutBlanks(text), drawnText(doc, page)) << page;
    }
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("小虎 日月 儿童摄影工作单1")));
}

TEST(PdfText, TheGlyphsDrawnAreNamedByTheCharactersDrawn)
{
    // The writer names 日 by the Kangxi radical ⽇ (U+2F47), 虎 by the supplement's ⻁ (U+2EC1).
    Document doc;
    doc.pages.append(Page{QSizeF(794, 1123), {textItem(QStringLiteral("日虎 abc 1"), 40)}});
    const GlyphNames names = misnamedGlyphs(doc, 1200);
    QHash<char16_t, QString> all;
    for (const auto &font : names) {
        EXPECT_FALSE(font.isEmpty());
        for (auto it = font.cbegin(); it != font.cend(); ++it)
            all.insert(it.key(), it.value());
    }
    EXPECT_EQ(all.value(0x2F47), QStringLiteral("日"));
    EXPECT_EQ(all.value(0x2EC1), QStringLiteral("虎"));
    // Letters and digits are named by themselves. The blank may not be: the writer names it
    // by the tab, which Qt draws with the blank's glyph.
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (it.key() != 0x2F47 && it.key() != 0x2EC1) {
            EXPECT_EQ(it.value(), QStringLiteral(" ")) << int(it.key());
        }
    }

    Document latin;
    latin.pages.append(Page{QSizeF(794, 1123), {textItem(QStringLiteral("Corvane021"), 40)}});
    EXPECT_TRUE(misnamedGlyphs(latin, 1200).isEmpty());
}

// A file laid out as Qt's writer lays it out: numbered objects, one cross-reference
// section, a trailer.
QByteArray qtLikePdf(const QList<QByteArray> &objects)
{
    QByteArray pdf = "%PDF-1.4\n%\xe2\xe3\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<<\n/Size " + QByteArray::number(objects.size() + 1) + " \n/Root 1 0 R\n>>\nstartxref\n" +
           QByteArray::number(xref) + " \n%%EOF\n";
    return pdf;
}

QByteArray cmapStream(const QByteArray &mappings)
{
    const QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
                            mappings + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return "<< /Length " + QByteArray::number(cmap.size()) + " >>\nstream\n" + cmap + "\nendstream";
}

// The mappings of the ToUnicode map in object `n`, code -> text, as hex.
QMap<QByteArray, QByteArray> mappingsOf(const QByteArray &pdf, int n)
{
    const qsizetype from = pdf.indexOf(QByteArray("\n" + QByteArray::number(n) + " 0 obj"));
    const QByteArray object = pdf.mid(from, pdf.indexOf("endobj", from) - from);
    QMap<QByteArray, QByteArray> out;
    static const QRegularExpression pair(QStringLiteral("(?m)^<([0-9A-F]{4})> <([0-9A-F]+)>$"));
    for (auto it = pair.globalMatch(QString::fromLatin1(object)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.insert(m.captured(1).toLatin1(), m.captured(2).toLatin1());
    }
    return out;
}

TEST(PdfText, EveryFormOfAMapIsNamedAgainAndTheTableFollows)
{
    // Font 2 with a map of every form the writer uses; font 4 is not named, its map stays.
    const QByteArray mappings = "4 beginbfrange\n<0000> <0000> <0000>\n"
                                "<0001> <0003> [<0041> <2F47> <0042> ]\n"
                                "<0004> <0005> <2F00>\n"
                                "<0006> <0006> <2EC1>\n"
                                "endbfrange\n1 beginbfchar\n<0007> <2F49>\nendbfchar\n";
    const QByteArray named = "<< /Type /Font\n/Subtype /Type0\n/BaseFont /NotoSerifCJKsc-Regular\n"
                             "/Encoding /Identity-H\n/DescendantFonts [5 0 R]\n/ToUnicode 3 0 R>>";
    const QByteArray other = "<< /Type /Font\n/Subtype /Type0\n/BaseFont /Other-Regular\n"
                             "/Encoding /Identity-H\n/DescendantFonts [5 0 R]\n/ToUnicode 6 0 R>>";
    const QByteArray pdf = qtLikePdf({"<< /Type /Catalog >>", named, cmapStream(mappings), other,
                                      "<< /Type /Font /Subtype /CIDFontType2 >>", cmapStream(mappings)});
    ASSERT_TRUE(tableFitsTheObjects(pdf));
    GlyphNames names;
    names["NotoSerifCJKsc-Regular"] = {{0x2F47, QStringLiteral("日")},
                                       {0x2F00, QStringLiteral("一")},
                                       {0x2F01, QStringLiteral("丨")},
                                       {0x2EC1, QStringLiteral("虎")},
                                       {0x2F49, QStringLiteral("月")}};
    QString error;
    const std::optional<QByteArray> renamed = renameGlyphs(pdf, names, &error);
    ASSERT_TRUE(renamed.has_value()) << error.toStdString();

    const QMap<QByteArray, QByteArray> expected{{"0000", "0000"}, {"0001", "0041"}, {"0002", "65E5"}, {"0003", "0042"},
                                                {"0004", "4E00"}, {"0005", "4E28"}, {"0006", "864E"}, {"0007", "6708"}};
    EXPECT_EQ(mappingsOf(*renamed, 3), expected);
    EXPECT_EQ(mappingsOf(*renamed, 6), mappingsOf(pdf, 6)) << "font 4's map is left as it was written";
    EXPECT_TRUE(renamed->contains(QByteArray(cmapStream(mappings) + "\nendobj\n")));
    EXPECT_TRUE(tableFitsTheObjects(*renamed));
    EXPECT_TRUE(renamed->contains("trailer\n<<\n/Size 7 \n/Root 1 0 R\n>>\nstartxref\n"));
    EXPECT_TRUE(renamed->endsWith("%%EOF\n"));

    // Nothing to name: the file comes back as it was.
    EXPECT_EQ(renameGlyphs(pdf, {}, &error), pdf);
}

TEST(PdfText, FilesOfAnotherLayoutAreLeftAlone)
{
    const QByteArray font = "<< /Type /Font\n/Subtype /Type0\n/BaseFont /F\n/ToUnicode 2 0 R>>";
    const QByteArray map = cmapStream("1 beginbfchar\n<0001> <2F47>\nendbfchar\n");
    GlyphNames names;
    names["F"] = {{0x2F47, QStringLiteral("日")}};
    QString error;
    ASSERT_TRUE(renameGlyphs(qtLikePdf({font, map}), names, &error).has_value()) << error.toStdString();

    QByteArray compressed = map;
    compressed.replace("<< /Length", "<< /Filter /FlateDecode /Length");
    QByteArray shifted = qtLikePdf({font, map});
    shifted.insert(shifted.indexOf("2 0 obj"), "% a comment the table does not count\n");
    const struct {
        const char *what;
        QByteArray pdf;
    } cases[] = {
        {"not a PDF", "hello"},
        {"no cross-reference table", qtLikePdf({font, map}).replace("xref\n0 3", "xrof\n0 3")},
        {"objects not where the table says", shifted},
        {"a compressed map", qtLikePdf({font, compressed})},
        {"a map of unknown words", qtLikePdf({font, cmapStream("1 beginbfchar\n<0001> usecmap\nendbfchar\n")})},
        {"a range running backwards",
         qtLikePdf({font, cmapStream("1 beginbfrange\n<0005> <0001> <2F47>\nendbfrange\n")})},
    };
    for (const auto &c : cases) {
        error.clear();
        EXPECT_FALSE(renameGlyphs(c.pdf, names, &error).has_value()) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

} // namespace
