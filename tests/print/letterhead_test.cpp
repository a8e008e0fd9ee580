#include "studiodesk/data/schema.h"
#include "studiodesk/print/letterhead.h"
#include "studiodesk/print/reportbuild.h"
#include "tests/report/reporttestutil.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace sd;
using namespace sd::print;

// The studio's particulars and pictures on the six printed sheets, built as the client
// builds them: from the settings, the picture files read from disk.
namespace {

const QDir kNoTemplateFolder(QStringLiteral("/nonexistent"));

data::Record emptyOrder()
{
    QStringList names;
    for (const data::Column &c : data::ordersTable().columns)
        names.append(c.name);
    auto columns = std::make_shared<const data::Columns>(names, &data::ordersTable());
    return data::Record(columns, QList<QVariant>(names.size()));
}

const Report kReports[] = {Report::Income, Report::Design, Report::Design2, Report::Sheying, Report::Sheying2};

Period april()
{
    return periodOf({{2010, 4, 1}, {2010, 4, 30}});
}

report::Document workOrder(const AppConfig &config)
{
    QString error;
    const std::optional<report::Document> doc =
        buildWorkOrder(emptyOrder(), config, QDate(2010, 4, 7), kNoTemplateFolder, &error);
    EXPECT_TRUE(doc.has_value()) << error.toStdString();
    return doc.value_or(report::Document{{report::Page{}}});
}

report::Document periodReport(Report report, const Letterhead &studio)
{
    QString error;
    const std::optional<report::Document> doc =
        buildPeriodReport(data::RecordList{}, report, april(), studio, kNoTemplateFolder, &error);
    EXPECT_TRUE(doc.has_value()) << error.toStdString();
    return doc.value_or(report::Document{{report::Page{}}});
}

QString textOf(const report::Page &page, const char *name)
{
    const report::Item *item = page.item(QString::fromLatin1(name));
    return item ? item->text : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// The size of a null image: no picture.
const QSize kNone(0, 0);

QSize pictureSize(const report::Page &page, const char *name)
{
    const report::Item *item = page.item(QString::fromLatin1(name));
    return item ? item->image().size() : kNone;
}

QImage filled(int width, int height, Qt::GlobalColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class StudioFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString save(const QString &name, const QImage &image) const
    {
        EXPECT_TRUE(image.save(file(name))) << name.toStdString();
        return file(name);
    }

    AppConfig studio() const
    {
        AppConfig c = AppConfig::defaults();
        c.name = QStringLiteral("小石头儿童摄影");
        c.address = QStringLiteral("杭州市莲桥路18号");
        c.tel = QStringLiteral("0571-1234");
        c.fax = QStringLiteral("0571-1235");
        c.web = QStringLiteral("https://stone.example/");
        return c;
    }

    QTemporaryDir m_dir;
};

TEST_F(StudioFiles, EverySheetPrintsTheStudiosParticularsAndPictures)
{
    AppConfig config = studio();
    // Any format Qt reads will do.
    config.logo = save(QStringLiteral("标志.png"), filled(40, 8, Qt::red));
    config.banner = save(QStringLiteral("banner.bmp"), filled(60, 10, Qt::blue));

    const report::Document sheet = workOrder(config);
    ASSERT_EQ(sheet.pages.size(), 1);
    EXPECT_EQ(textOf(sheet.pages[0], "lbContract"), QStringLiteral("名称:小石头儿童摄影\n地址:杭州市莲桥路18号\n"
                                                                   "电话:0571-1234\n网址:https://stone.example/\n"
                                                                   "传真:0571-1235"));
    EXPECT_EQ(pictureSize(sheet.pages[0], "picBanner"), QSize(60, 10));
    EXPECT_EQ(pictureSize(sheet.pages[0], "picLogo"), QSize(40, 8));
    EXPECT_EQ(sheet.pages[0].item(QStringLiteral("picBanner"))->image().pixelColor(0, 0), QColor(Qt::blue));

    const Letterhead letterhead = Letterhead::of(config);
    for (const Report r : kReports) {
        SCOPED_TRACE(templateName(r).toStdString());
        const report::Document doc = periodReport(r, letterhead);
        ASSERT_EQ(doc.pages.size(), 1);
        const report::Page &page = doc.pages[0];
        EXPECT_EQ(textOf(page, "Memo12"),
                  QStringLiteral("联系地址：杭州市莲桥路18号\n服务热线：0571-1234    传    真：0571-1235"));
        EXPECT_EQ(textOf(page, "lbStudio"), QStringLiteral("小石头儿童摄影\nhttps://stone.example/"));
        EXPECT_EQ(pictureSize(page, "picBanner"), QSize(60, 10));
        EXPECT_EQ(pictureSize(page, "picLogo"), QSize(40, 8));
    }

    // The client's own call takes the settings in force, and a change shows on the next
    // sheet without a restart.
    appConfig() = config;
    appConfig().name = QStringLiteral("大石头");
    appConfig().logo.clear();
    QString error;
    const auto pages = buildPeriodReport(data::RecordList{}, Report::Income, april(), kNoTemplateFolder, &error);
    ASSERT_TRUE(pages) << error.toStdString();
    EXPECT_EQ(textOf(pages->pages[0], "lbStudio"), QStringLiteral("大石头\nhttps://stone.example/"));
    EXPECT_EQ(pages->pages[0].item(QStringLiteral("picLogo")), nullptr);
    EXPECT_EQ(pictureSize(pages->pages[0], "picBanner"), QSize(60, 10));
    appConfig() = AppConfig::defaults();
}

TEST_F(StudioFiles, ANewWorkstationPrintsNoStudio)
{
    const AppConfig config = AppConfig::defaults();
    QList<report::Document> documents{workOrder(config)};
    for (const Report r : kReports)
        documents.append(periodReport(r, Letterhead::of(config)));
    EXPECT_EQ(textOf(documents[0].pages[0], "lbContract"), QStringLiteral("名称:\n地址:\n电话:\n网址:"));
    EXPECT_EQ(textOf(documents[1].pages[0], "Memo12"), QStringLiteral("联系地址：\n服务热线：    传    真："));
    EXPECT_EQ(textOf(documents[1].pages[0], "lbStudio"), QStringLiteral("\n"));
    for (const report::Document &doc : documents) {
        for (const report::Item &item : doc.pages[0].items) {
            EXPECT_NE(item.kind(), report::Item::Kind::Picture) << item.name().toStdString();
            // Nothing of the studio the program once had built in.
            for (const char *invented : {"Corvane", "杭州", "0571", "example", "南湖路"})
                EXPECT_FALSE(item.text.contains(QString::fromUtf8(invented))) << item.text.toStdString();
        }
    }
}

TEST_F(StudioFiles, APictureThatCannotBeReadPrintsNone)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("a folder")));
    sd::test::writeFile(file(QStringLiteral("torn.png")), "not a picture");
    save(QStringLiteral("small.png"), filled(12, 3, Qt::green));
    save(QStringLiteral("huge.png"), filled(3000, 600, Qt::green));
    // Pictures read as the format their name says, their size bounded before decoding.
    save(QStringLiteral("photo.jpg"), filled(30, 20, Qt::red));
    QFile::copy(file(QStringLiteral("photo.jpg")), file(QStringLiteral("jpeg inside.png")));
    sd::test::writeFile(file(QStringLiteral("vast.png")), report::test::pngHeader(60000, 60000));
    ASSERT_TRUE(filled(12, 3, Qt::green).save(file(QStringLiteral("no suffix")), "PNG"));
    const struct {
        const char *what;
        QString file;
        QSize printed;
        const char *reason; // nullptr: no reason given
    } cases[] = {
        {"none set", QString(), kNone, nullptr},
        {"missing", file(QStringLiteral("gone.png")), kNone, "找不到图片文件"},
        {"not a picture", file(QStringLiteral("torn.png")), kNone, "不是能读取的图片"},
        {"a folder", file(QStringLiteral("a folder")), kNone, "不能读取图片文件"},
        // A relative name is taken from the folder given: the client's working folder.
        {"relative", QStringLiteral("small.png"), QSize(12, 3), nullptr},
        {"relative, elsewhere", QStringLiteral("../small.png"), kNone, "找不到图片文件"},
        // Scaled to what a page can use, the shape kept.
        {"huge", file(QStringLiteral("huge.png")), QSize(kMaxPictureSide, kMaxPictureSide / 5), nullptr},
        {"a JPEG named .png", file(QStringLiteral("jpeg inside.png")), kNone, "内容与扩展名 .png 不符"},
        {"a header of 60000 x 60000", file(QStringLiteral("vast.png")), kNone, "太大 (60000×60000 像素)"},
        {"no suffix", file(QStringLiteral("no suffix")), kNone, "不是能读取的图片"},
        {"a JPEG named .jpg", file(QStringLiteral("photo.jpg")), QSize(30, 20), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const StudioPicture picture = readStudioPicture(c.file, QDir(m_dir.path()));
        EXPECT_EQ(picture.image.size(), c.printed);
        if (c.reason) {
            EXPECT_TRUE(picture.problem.contains(QString::fromUtf8(c.reason))) << picture.problem.toStdString();
            EXPECT_TRUE(picture.problem.contains(QDir::toNativeSeparators(QDir(m_dir.path()).absoluteFilePath(c.file))))
                << picture.problem.toStdString();
        } else {
            EXPECT_EQ(picture.problem, QString());
        }

        // Whatever the file, every sheet still prints, with or without the picture.
        AppConfig config = studio();
        config.logo = c.file;
        config.banner = c.file;
        const Letterhead letterhead = Letterhead::of(config, QDir(m_dir.path()));
        EXPECT_EQ(letterhead.logo.size(), picture.image.size());
        const report::Document report = periodReport(Report::Sheying2, letterhead);
        ASSERT_EQ(report.pages.size(), 1);
        EXPECT_EQ(pictureSize(report.pages[0], "picLogo"), picture.image.size());
        EXPECT_EQ(pictureSize(report.pages[0], "picBanner"), picture.image.size());
        EXPECT_EQ(textOf(report.pages[0], "lbStudio"), QStringLiteral("小石头儿童摄影\nhttps://stone.example/"));
        if (QDir::isAbsolutePath(c.file) || c.file.isEmpty()) {
            const report::Document sheet = workOrder(config);
            EXPECT_EQ(pictureSize(sheet.pages[0], "picLogo"), picture.image.size());
        }
    }
}

TEST_F(StudioFiles, OneFileForLogoAndBannerIsDecodedOnce)
{
    const QString path = save(QStringLiteral("标志.png"), filled(40, 8, Qt::red));
    report::PictureCache cache;
    const QImage logo = readStudioPicture(path, QDir(m_dir.path()), &cache).image;
    const QImage banner = readStudioPicture(path, QDir(m_dir.path()), &cache).image;
    EXPECT_EQ(logo.size(), QSize(40, 8));
    EXPECT_EQ(banner.cacheKey(), logo.cacheKey());
    EXPECT_EQ(cache.decodes(), 1);
}

} // namespace
