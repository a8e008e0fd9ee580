#include "studiodesk/ui/artwork.h"

#include <gtest/gtest.h>

#include <QImage>

#include <utility>

namespace sd::artwork {
namespace {

QImage imageOf(const QIcon &icon, int size)
{
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

bool isOpaque(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) != 255)
                return false;
        }
    }
    return true;
}

// Each size must be painted for itself, not stretched from another one.
void expectDrawnAt(const QIcon &icon, std::initializer_list<int> sizes)
{
    const QList<QSize> available = icon.availableSizes();
    for (int size : sizes) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(available.contains(QSize(size, size)));
        const QImage image = imageOf(icon, size);
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_TRUE(hasInk(image));
    }
}

const std::pair<Tool, const char *> kTools[] = {
    {Tool::Edit, "edit"},   {Tool::Properties, "properties"}, {Tool::QQ, "qq"},     {Tool::MSN, "msn"},
    {Tool::Email, "email"}, {Tool::WorkOrder, "workorder"},   {Tool::Exit, "exit"}, {Tool::Calendar, "calendar"},
};

TEST(Artwork, EveryListImageIsDrawnAtSixteenAndThirtyTwo)
{
    const QList<QIcon> images = imageList();
    ASSERT_EQ(images.size(), kImageCount);
    for (int i = 0; i < kImageCount; ++i) {
        SCOPED_TRACE(i);
        expectDrawnAt(images.at(i), {16, 32});
        EXPECT_EQ(image(i).cacheKey(), images.at(i).cacheKey());
    }
    EXPECT_TRUE(image(-1).isNull());
    EXPECT_TRUE(image(kImageCount).isNull());
}

// The tree and the order list tell payment states and folder kinds apart by these
// pictures alone, and a menu showing two equal pictures is a drawing slip; so no two
// images may look the same.
TEST(Artwork, NoTwoListImagesLookAlike)
{
    const QList<QIcon> images = imageList();
    ASSERT_EQ(images.size(), kImageCount);
    for (int a = 0; a < kImageCount; ++a) {
        for (int b = a + 1; b < kImageCount; ++b)
            EXPECT_NE(imageOf(images.at(a), 16), imageOf(images.at(b), 16)) << a << " and " << b;
    }
}

TEST(Artwork, ToolIconsAreDrawnAtTwentyFourAndFortyEightAndDiffer)
{
    for (std::size_t i = 0; i < std::size(kTools); ++i) {
        SCOPED_TRACE(kTools[i].second);
        expectDrawnAt(toolIcon(kTools[i].first), {24, 48});
        for (std::size_t j = i + 1; j < std::size(kTools); ++j)
            EXPECT_NE(imageOf(toolIcon(kTools[i].first), 24), imageOf(toolIcon(kTools[j].first), 24));
    }
}

TEST(Artwork, PicturesHaveTheirFrameSizes)
{
    const QPixmap splash = splashPicture();
    EXPECT_EQ(splash.size(), QSize(774, 426));
    EXPECT_TRUE(isOpaque(splash.toImage()));
    EXPECT_EQ(splashPicture().cacheKey(), splash.cacheKey());

    const QPixmap login = loginPicture();
    EXPECT_EQ(login.size(), QSize(63, 54));
    EXPECT_TRUE(hasInk(login.toImage()));

    expectDrawnAt(programIcon(), {16, 32, 48, 64, 128, 256});
}

} // namespace
} // namespace sd::artwork
