#include "studiodesk/folders/foldercompare.h"

#include <gtest/gtest.h>

namespace sd::folders {
namespace {

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

TEST(compareFolderCaptions, OrdersCaptionsByFoldedGbkBytes)
{
    const struct {
        QString a, b;
        int expected;
    } cases[] = {
        {QStringLiteral("abc"), QStringLiteral("ABC"), 0},
        {QStringLiteral("abc"), QStringLiteral("ABD"), -1},
        {QStringLiteral("Zebra"), QStringLiteral("apple"), 1},
        // Folding goes to upper case: '[' (0x5B) and '_' (0x5F) lie above 'A'-'Z'.
        {QStringLiteral("["), QStringLiteral("a"), 1},
        {QStringLiteral("_x"), QStringLiteral("zz"), 1},
        // A caption that begins another sorts first.
        {QString(), QStringLiteral("a"), -1},
        {QStringLiteral("新建文件夹"), QStringLiteral("新建文件夹1"), -1},
        // Digits are bytes too, not numbers.
        {QStringLiteral("新建文件夹10"), QStringLiteral("新建文件夹2"), -1},
        // Chinese sorts after ASCII (lead bytes from 0x81).
        {QStringLiteral("Zz"), QStringLiteral("啊"), -1},
        // GBK order, not Unicode order: 超 is U+8D85 > 订 U+8BA2, but B3 AC < B6 A9.
        {QStringLiteral("超期警告"), QStringLiteral("订单管理"), -1},
        {QStringLiteral("后期设计"), QStringLiteral("快递取件"), -1}, // BA F3 < BF EC
        {QStringLiteral("修改设计"), QStringLiteral("设计完成"), 1},  // D0 DE > C9 E8
        // Only single-byte letters fold: the second byte of 乤 (81 61) stays above 丄 (81 41).
        {QStringLiteral("乤"), QStringLiteral("丄"), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(c.a + QStringLiteral(" / ") + c.b).toStdString());
        EXPECT_EQ(sign(compareFolderCaptions(c.a, c.b)), c.expected);
        EXPECT_EQ(sign(compareFolderCaptions(c.b, c.a)), -c.expected);
        EXPECT_EQ(sign(compareFolderCaptions(gbk::SortKey(c.a), gbk::SortKey(c.b))), c.expected);
    }
}

TEST(compareFolderCaptions, OverdueFolderSortsFirstByItsLeadByte)
{
    EXPECT_EQ(gbk::encode(QStringLiteral("超期警告")).left(2), QByteArray("\xB3\xAC"));
    EXPECT_EQ(gbk::encode(QStringLiteral("订单管理")).left(2), QByteArray("\xB6\xA9"));
    EXPECT_LT(compareFolderCaptions(QStringLiteral("超期警告"), QStringLiteral("订单管理")), 0);
}

} // namespace
} // namespace sd::folders
