#include "studiodesk/ui/artwork.h"

#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>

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
    {Tool::Email, "email"}, {Tool::WorkOrder, "workorder"},   {Tool::Exit, "exit"},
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

QImage contactSheet(const QList<QIcon> &images)
{
    constexpr int columns = 8;
    constexpr int cellWidth = 84;
    constexpr int cellHeight = 96;
    const int rows = (kImageCount + columns - 1) / columns;
    QImage sheet(columns * cellWidth, rows * cellHeight, QImage::Format_ARGB32);
    sheet.fill(QColor(0xfa, 0xfa, 0xfa));
    QPainter painter(&sheet);
    QFont font;
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(0x44, 0x44, 0x44));
    for (int i = 0; i < kImageCount; ++i) {
        const QRect cell((i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth, cellHeight);
        const QRect frame(cell.x() + (cellWidth - 64) / 2, cell.y() + 8, 64, 64);
        painter.fillRect(frame, Qt::white);
        painter.drawImage(frame, imageOf(images.at(i), 16).scaled(64, 64)); // nearest neighbour: pixels stay visible
        painter.drawText(QRect(cell.x(), frame.bottom() + 4, cellWidth, 18), Qt::AlignCenter, QString::number(i));
    }
    return sheet;
}

// SD_EXPORT_ARTWORK=1 writes the pictures to docs/artwork for people to look at; CI leaves
// the tree alone.
TEST(Artwork, ExportsPicturesOnRequest)
{
    if (qEnvironmentVariable("SD_EXPORT_ARTWORK") != QLatin1String("1"))
        GTEST_SKIP() << "set SD_EXPORT_ARTWORK=1 to write docs/artwork";
    const QString dir = sd::test::sourcePath(QStringLiteral("docs/artwork"));
    ASSERT_TRUE(QDir().mkpath(dir));
    const auto save = [&](const QImage &picture, const QString &name) {
        EXPECT_TRUE(picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
    };
    const QList<QIcon> images = imageList();
    for (int i = 0; i < kImageCount; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        save(imageOf(images.at(i), 16), QStringLiteral("image-") + number);
        save(imageOf(images.at(i), 32), QStringLiteral("image-") + number + QStringLiteral("@2x"));
    }
    for (const auto &[tool, name] : kTools) {
        save(imageOf(toolIcon(tool), 24), QStringLiteral("tool-") + QLatin1String(name));
        save(imageOf(toolIcon(tool), 48), QStringLiteral("tool-") + QLatin1String(name) + QStringLiteral("@2x"));
    }
    for (int size : {16, 32, 48, 256})
        save(imageOf(programIcon(), size), QStringLiteral("program-%1").arg(size));
    save(splashPicture().toImage(), QStringLiteral("splash"));
    save(loginPicture().toImage(), QStringLiteral("login"));
    save(contactSheet(images), QStringLiteral("contact-sheet"));
}

} // namespace
} // namespace sd::artwork
