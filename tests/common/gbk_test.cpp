#include "common/gbk.h"

#include <gtest/gtest.h>

#include <QList>

#include <algorithm>

namespace sd::gbk {
namespace {

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Literal GBK bytes, embedded NULs and all.
template<qsizetype N> QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

TEST(GbkText, EncodesToCodePage936AndBack)
{
    const struct {
        QString text;
        QByteArray encoded;
    } cases[] = {
        {QString(), QByteArray()},
        {QStringLiteral("Order 42_a"), bytes("Order 42_a")},
        {QStringLiteral("宝宝"), bytes("\xB1\xA6\xB1\xA6")},
        {QStringLiteral("中文 ABC"), bytes("\xD6\xD0\xCE\xC4 ABC")},
        {QStringLiteral("€"), bytes("\x80")},                // single byte in 936
        {QStringLiteral("乤丄"), bytes("\x81\x61\x81\x41")}, // trail bytes in the a-z/A-Z range
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(encode(c.text), c.encoded);
        EXPECT_EQ(decode(c.encoded), c.text);
    }
}

TEST(GbkText, UnmappableCharactersBecomeQuestionMarks)
{
    const struct {
        QString text;
        QByteArray encoded;
    } cases[] = {
        {QStringLiteral("a😀b"), bytes("a?b")},
        {QStringLiteral("¥宝"), bytes("?\xB1\xA6")},
        {QString(QChar(0xD800)) + QStringLiteral("宝"), bytes("?\xB1\xA6")}, // lone surrogate
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(encode(c.text), c.encoded);
    }
}

TEST(GbkText, InvalidBytesDecodeToReplacementAndDecodingGoesOn)
{
    const QString fffd(QChar(0xFFFD));
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {bytes("a\xFF"
               "b"),
         QStringLiteral("a") + fffd + QStringLiteral("b")},
        {bytes("a\xB1"), QStringLiteral("a") + fffd},             // cut short
        {bytes("\xB1 x"), fffd + QStringLiteral(" x")},           // no trail byte
        {bytes("\xA2\xA0\xB1\xA6"), fffd + QStringLiteral("宝")}, // unassigned pair
        {bytes("x\0y"), QStringLiteral("x") + QChar(0) + QStringLiteral("y")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(decode(c.bytes), c.text);
    }
}

TEST(GbkText, ByteLength)
{
    const struct {
        QString text;
        qsizetype length;
    } cases[] = {
        {QString(), 0},           {QStringLiteral("abc"), 3}, {QStringLiteral("宝宝"), 4}, {QStringLiteral("a宝b"), 4},
        {QStringLiteral("😀"), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(byteLength(c.text), c.length);
    }
}

TEST(GbkCut, BytesNeverEndInALeadByte)
{
    const QByteArray aBaoB = bytes("a\xB1\xA6"
                                   "b");
    const struct {
        QByteArray bytes;
        qsizetype max;
        QByteArray expected;
    } cases[] = {
        {aBaoB, -1, QByteArray()},
        {aBaoB, 0, QByteArray()},
        {aBaoB, 1, bytes("a")},
        {aBaoB, 2, bytes("a")},
        {aBaoB, 3, bytes("a\xB1\xA6")},
        {aBaoB, 4, aBaoB},
        {aBaoB, 100, aBaoB},
        {bytes("\xB1\xA6\xB1\xA6\xB1\xA6"), 5, bytes("\xB1\xA6\xB1\xA6")},
        // The second byte is taken with the lead byte whatever its value.
        {bytes("\x81"
               "a"
               "b"),
         1, QByteArray()},
        {bytes("\x81"
               "a"
               "b"),
         2,
         bytes("\x81"
               "a")},
        {bytes("a\xB1"), 100, bytes("a")}, // a lone lead byte at the end is dropped
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString() + " max " + std::to_string(c.max));
        EXPECT_EQ(cutBytes(c.bytes, c.max), c.expected);
    }
}

TEST(GbkCut, TextIsCutOnCharacterBoundaries)
{
    const struct {
        QString text;
        qsizetype max;
        QString expected;
    } cases[] = {
        {QStringLiteral("a宝b"), 0, QString()},
        {QStringLiteral("a宝b"), 1, QStringLiteral("a")},
        {QStringLiteral("a宝b"), 2, QStringLiteral("a")},
        {QStringLiteral("a宝b"), 3, QStringLiteral("a宝")},
        {QStringLiteral("a宝b"), 4, QStringLiteral("a宝b")},
        {QStringLiteral("宝宝宝"), 5, QStringLiteral("宝宝")},
        {QStringLiteral("abcdef"), 4, QStringLiteral("abcd")},
        // An unmappable character counts as its one '?' byte and is kept whole.
        {QStringLiteral("a😀b"), 2, QStringLiteral("a😀")},
        {QStringLiteral("😀宝"), 2, QStringLiteral("😀")},
        {QStringLiteral("€宝"), 2, QStringLiteral("€")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " max " + std::to_string(c.max));
        const QString result = cut(c.text, c.max);
        EXPECT_EQ(result, c.expected);
        EXPECT_LE(byteLength(result), std::max<qsizetype>(c.max, 0));
    }
}

TEST(GbkUnencodable, FindsTheFirstCharacterThatWouldBecomeAQuestionMark)
{
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("studio?"), QString()}, // a question mark of its own is no loss
        {QStringLiteral("小虎摄影 €"), QString()},
        {QStringLiteral("乤丄"), QString()},
        {QStringLiteral("小虎😀摄影"), QStringLiteral("😀")}, // outside the BMP: two units
        {QStringLiteral("?😀"), QStringLiteral("😀")},
        {QStringLiteral("宝\u0E01🎈"), QStringLiteral("\u0E01")},             // Thai ko kai: the first of two
        {QString(QChar(0xD800)) + QLatin1Char('x'), QString(QChar(0xD800))}, // a lone surrogate
        {QStringLiteral("宝宝 \u20A9"), QStringLiteral("\u20A9")},           // the won sign, after double bytes
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(firstUnencodable(c.text), c.expected);
        // What it finds is exactly what encode would lose.
        EXPECT_EQ(c.expected.isEmpty(), decode(encode(c.text)) == c.text);
    }
}

TEST(GbkCompare, FoldsAsciiLettersAndComparesOtherBytesUnsigned)
{
    const struct {
        QString a;
        QString b;
        int expected;
    } cases[] = {
        {QStringLiteral("abc"), QStringLiteral("ABD"), -1},
        {QStringLiteral("abc"), QStringLiteral("ABC"), 0},
        {QStringLiteral("_"), QStringLiteral("a"), 1}, // 'a' is taken as 0x41 < 0x5F
        {QStringLiteral("_"), QStringLiteral("A"), 1},
        {QStringLiteral("Z"), QStringLiteral("a"), 1},
        {QStringLiteral("啊"), QStringLiteral("阿"), -1}, // B0A1 < B0A2
        {QStringLiteral("宝"), QStringLiteral("z"), 1},   // 0xB1 is above every ASCII byte
        {QStringLiteral("ab"), QStringLiteral("abc"), -1},
        {QString(), QStringLiteral("a"), -1},
        {QString(), QString(), 0},
        // 8161 against 8141: a second byte is never folded.
        {QStringLiteral("乤"), QStringLiteral("丄"), 1},
        {QStringLiteral("宝a"), QStringLiteral("宝A"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.a.toStdString() + " vs " + c.b.toStdString());
        EXPECT_EQ(sign(compare(c.a, c.b)), c.expected);
        EXPECT_EQ(sign(compare(c.b, c.a)), -c.expected);
        EXPECT_EQ(sign(compareBytes(encode(c.a), encode(c.b))), c.expected);
    }
}

TEST(GbkSortKey, GivesTheOrderOfCompare)
{
    const QList<QString> texts = {
        QStringLiteral("abc"),        QStringLiteral("ABD"), QStringLiteral("_x"),   QStringLiteral("a"),
        QStringLiteral("A"),          QStringLiteral(""),    QStringLiteral("宝宝"), QStringLiteral("宝"),
        QStringLiteral("宝a"),        QStringLiteral("宝B"), QStringLiteral("啊"),   QStringLiteral("阿"),
        QStringLiteral("乤"),         QStringLiteral("丄"),  QStringLiteral("丄a"),  QStringLiteral("z9"),
        QStringLiteral("Z10"),        QStringLiteral("😀"),   QStringLiteral("€"),    QStringLiteral("~"),
        QStringLiteral("中文 Order"),
    };
    for (const QString &a : texts) {
        for (const QString &b : texts) {
            SCOPED_TRACE(a.toStdString() + " vs " + b.toStdString());
            EXPECT_EQ(sign(compareKeys(SortKey(a), SortKey(b))), sign(compare(a, b)));
            EXPECT_EQ(SortKey(a) < SortKey(b), compare(a, b) < 0);
        }
    }

    QList<QString> byCompare = texts;
    std::stable_sort(byCompare.begin(), byCompare.end(),
                     [](const QString &a, const QString &b) { return compare(a, b) < 0; });
    QList<QString> byKey = texts;
    std::stable_sort(byKey.begin(), byKey.end(),
                     [](const QString &a, const QString &b) { return SortKey(a) < SortKey(b); });
    EXPECT_EQ(byKey, byCompare);
}

} // namespace
} // namespace sd::gbk
