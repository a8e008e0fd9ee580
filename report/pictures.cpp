#include "report/pictures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace sd::report {

namespace {

qint64 pixelsOf(const QSize &size)
{
    return qint64(size.width()) * qint64(size.height());
}

// What a picture of `pixels` may allocate: its pixels at 8 bytes (a 16-bit PNG decodes so),
// in the whole megabytes QImageReader counts in.
int allocationLimitFor(qint64 pixels)
{
    constexpr qint64 kMegabyte = 1024 * 1024;
    return static_cast<int>(std::min<qint64>((pixels * 8 + kMegabyte - 1) / kMegabyte + 1, 1 << 30));
}

PictureRead readPicture(QIODevice *device, const QByteArray &format, const PictureBounds &bounds, bool *decoded)
{
    PictureRead out;
    if (format.isEmpty() || !QImageReader::supportedImageFormats().contains(format)) {
        out.fault = PictureFault::UnknownFormat;
        return out;
    }
    QImageReader reader(device, format);
    // The format is the one named, never one the bytes suggest: a decoder the name did not
    // choose never sees the file.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        out.fault = PictureFault::NotItsFormat;
        return out;
    }
    out.size = reader.size();
    if (!out.size.isValid() || out.size.isEmpty()) {
        // Without a size first there is no bounding what decoding it would take.
        out.fault = PictureFault::Damaged;
        return out;
    }
    QSize target = out.size;
    if (bounds.fit.isValid() && (target.width() > bounds.fit.width() || target.height() > bounds.fit.height())) {
        if (pixelsOf(out.size) > kMaxScaledSourcePixels) {
            out.fault = PictureFault::TooLarge;
            return out;
        }
        // Scaled while decoding where the format allows it: a large photograph is never held whole.
        target = out.size.scaled(bounds.fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        reader.setScaledSize(target);
    }
    if (pixelsOf(target) > bounds.maxPixels) {
        out.fault = PictureFault::TooLarge;
        return out;
    }
    // A decoder that allocates more than the header promised (a lying header) stops there
    // instead of taking the memory. One that scales while decoding may hold up to twice the
    // target's sides (JPEG scales by halves); one that cannot is scaled after decoding whole.
    const qint64 held = target == out.size                                   ? pixelsOf(target)
                        : reader.supportsOption(QImageIOHandler::ScaledSize) ? 4 * pixelsOf(target)
                                                                             : pixelsOf(out.size);
    reader.setAllocationLimit(allocationLimitFor(held));
    if (decoded)
        *decoded = true;
    QImage image = reader.read();
    if (image.isNull()) {
        out.fault = PictureFault::Damaged;
        return out;
    }
    if (bounds.fit.isValid() && (image.width() > bounds.fit.width() || image.height() > bounds.fit.height()))
        image = image.scaled(bounds.fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    out.image = image;
    return out;
}

qint64 costOf(const PictureRead &read)
{
    // A refusal costs its entry; QCache refuses anything of cost 0 beyond its count.
    return std::max<qint64>(read.image.sizeInBytes(), 1);
}

QByteArray boundsKey(const PictureBounds &bounds)
{
    return QByteArray::number(bounds.fit.width()) + 'x' + QByteArray::number(bounds.fit.height());
}

} // namespace

void PictureMap::insert(const QString &name, const QImage &image)
{
    m_pictures.insert(name, image);
}

QImage PictureMap::picture(const QString &name, QString *) const
{
    return m_pictures.value(name);
}

QByteArray pictureFormatOf(const QString &fileName)
{
    const QByteArray suffix = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (suffix.isEmpty() || !QImageReader::supportedImageFormats().contains(suffix))
        return {};
    return suffix;
}

PictureRead readPicture(QIODevice *device, const QByteArray &format, const PictureBounds &bounds)
{
    return readPicture(device, format, bounds, nullptr);
}

PictureCache::PictureCache(qint64 maxBytes) : m_cache(maxBytes) {}

const PictureRead *PictureCache::find(const QByteArray &key, const PictureBounds &bounds) const
{
    const PictureRead *hit = m_cache.object(key);
    if (!hit)
        return nullptr;
    // Refused for a tighter bound than this one: worth reading again.
    if (hit->fault == PictureFault::TooLarge && !bounds.fit.isValid() && pixelsOf(hit->size) <= bounds.maxPixels)
        return nullptr;
    return hit;
}

PictureRead PictureCache::decode(const QByteArray &key, QIODevice *device, const QByteArray &format,
                                 const PictureBounds &bounds)
{
    bool decoded = false;
    PictureRead read = readPicture(device, format, bounds, &decoded);
    if (decoded)
        ++m_decodes;
    else
        ++m_refusals;
    m_cache.insert(key, new PictureRead(read), costOf(read));
    return read;
}

PictureRead PictureCache::file(const QString &path, const PictureBounds &bounds)
{
    const QFileInfo info(path);
    const QByteArray key = "file:" + info.absoluteFilePath().toUtf8() + '\n' + QByteArray::number(info.size()) + '\n' +
                           QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '\n' + boundsKey(bounds);
    PictureRead out;
    if (const PictureRead *hit = find(key, bounds)) {
        out = *hit;
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            out.fault = PictureFault::Damaged;
            return out;
        }
        out = decode(key, &file, pictureFormatOf(path), bounds);
    }
    if (!out.image.isNull() && pixelsOf(out.image.size()) > bounds.maxPixels)
        return {QImage(), PictureFault::TooLarge, out.size};
    return out;
}

PictureRead PictureCache::bytes(const QByteArray &bytes, const QByteArray &format, const PictureBounds &bounds)
{
    const QByteArray key = "bytes:" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) + '\n' + format +
                           '\n' + boundsKey(bounds);
    PictureRead out;
    if (const PictureRead *hit = find(key, bounds)) {
        out = *hit;
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        out = decode(key, &buffer, format, bounds);
    }
    if (!out.image.isNull() && pixelsOf(out.image.size()) > bounds.maxPixels)
        return {QImage(), PictureFault::TooLarge, out.size};
    return out;
}

} // namespace sd::report
