#include "studiodesk/print/letterhead.h"

#include <QFileInfo>
#include <QImageReader>

namespace sd::print {

StudioPicture readStudioPicture(const QString &file, const QDir &folder)
{
    StudioPicture out;
    if (file.trimmed().isEmpty())
        return out;
    const QString path = folder.absoluteFilePath(file);
    const QFileInfo info(path);
    if (!info.exists()) {
        out.problem = QStringLiteral("找不到图片文件 %1").arg(QDir::toNativeSeparators(path));
        return out;
    }
    if (!info.isFile() || !info.isReadable()) {
        out.problem = QStringLiteral("不能读取图片文件 %1").arg(QDir::toNativeSeparators(path));
        return out;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Scaled while decoding where the format allows it: a huge photograph is never held whole.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide))
        reader.setScaledSize(size.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) {
        out.problem = QStringLiteral("%1 不是能读取的图片").arg(QDir::toNativeSeparators(path));
        return out;
    }
    if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide)
        image = image.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    out.image = image;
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
    l.logo = readStudioPicture(config.logo, folder).image;
    l.banner = readStudioPicture(config.banner, folder).image;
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
