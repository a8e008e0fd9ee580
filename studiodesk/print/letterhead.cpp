#include "studiodesk/print/letterhead.h"

#include <QFileInfo>

namespace sd::print {

StudioPicture readStudioPicture(const QString &file, const QDir &folder, report::PictureCache *cache)
{
    StudioPicture out;
    if (file.trimmed().isEmpty())
        return out;
    const QString path = folder.absoluteFilePath(file);
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.exists()) {
        out.problem = QStringLiteral("找不到图片文件 %1").arg(shown);
        return out;
    }
    if (!info.isFile() || !info.isReadable()) {
        out.problem = QStringLiteral("不能读取图片文件 %1").arg(shown);
        return out;
    }
    // Read as the format the name says, its size bounded before it is decoded.
    report::PictureCache own;
    const report::PictureRead read =
        (cache ? cache : &own)->file(path, {QSize(kMaxPictureSide, kMaxPictureSide), report::kMaxPicturePixels});
    switch (read.fault) {
    case report::PictureFault::None:
        break;
    case report::PictureFault::TooLarge:
        out.problem = QStringLiteral("图片文件 %1 太大 (%2×%3 像素), 请换一张小一点的")
                          .arg(shown)
                          .arg(read.size.width())
                          .arg(read.size.height());
        return out;
    case report::PictureFault::NotItsFormat:
        out.problem =
            QStringLiteral("%1 不是能读取的图片: 内容与扩展名 .%2 不符, 请改正扩展名").arg(shown, info.suffix());
        return out;
    case report::PictureFault::UnknownFormat:
    case report::PictureFault::Damaged:
        out.problem = QStringLiteral("%1 不是能读取的图片").arg(shown);
        return out;
    }
    out.image = read.image;
    return out;
}

Letterhead Letterhead::of(const AppConfig &config, const QDir &folder)
{
    Letterhead l;
    l.name = config.name;
    l.address = config.address;
    l.tel = config.tel;
    l.fax = config.fax;
    l.web = config.web;
    // One file chosen for both decodes once.
    report::PictureCache pictures;
    l.logo = readStudioPicture(config.logo, folder, &pictures).image;
    l.banner = readStudioPicture(config.banner, folder, &pictures).image;
    return l;
}

QString reportContactText(const Letterhead &studio)
{
    return QStringLiteral("联系地址：%1\n服务热线：%2    传    真：%3").arg(studio.address, studio.tel, studio.fax);
}

QString reportStudioText(const Letterhead &studio)
{
    return studio.name + QLatin1Char('\n') + studio.web;
}

} // namespace sd::print
