#pragma once

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

namespace sd::report {

// Where the pictures a template names come from. A template only names its pictures; what
// a name stands for is the caller's business, handed over when the template is read.
class PictureProvider {
public:
    virtual ~PictureProvider() = default;
    // The picture `name`. A null image when there is none: `error` stays empty when no
    // picture goes by that name, and says why when there is one that cannot be had.
    virtual QImage picture(const QString &name, QString *error) const = 0;
};

// Pictures handed over ready-made.
class PictureMap final : public PictureProvider {
public:
    void insert(const QString &name, const QImage &image);
    QImage picture(const QString &name, QString *error) const override;

private:
    QHash<QString, QImage> m_pictures;
};

// The most pixels one picture may have once decoded. The largest picture a page can use
// fills an A3 sheet at a 300-dpi printer (4961 x 3508, 17.4 M pixels; an A4 sheet is 8.7 M);
// 25 M leaves room for a finer printer and holds one picture at 100 MB (32-bit pixels).
// A file whose header claims more is refused before anything is decoded.
inline constexpr qint64 kMaxPicturePixels = 25'000'000;
// The most pixels the file of a picture that is scaled down while reading may have: a
// photograph from the largest cameras a studio uses (150 M pixels) still reads, a file
// claiming 60000 x 60000 does not, since decoding it would take minutes even scaled.
inline constexpr qint64 kMaxScaledSourcePixels = 150'000'000;
// What one cache of decoded pictures holds at most; the pictures of one document together
// (a .sdr) are held to the same.
inline constexpr qint64 kPictureCacheBytes = qint64(256) * 1024 * 1024;

enum class PictureFault {
    None,
    UnknownFormat, // the name's suffix is no picture format this program reads
    NotItsFormat,  // the bytes are no picture of the format the name says
    Damaged,       // of its format, but it does not decode
    TooLarge,      // more pixels than allowed
};

struct PictureRead {
    QImage image;                            // null unless read
    PictureFault fault = PictureFault::None; // why not
    QSize size;                              // the size the file says, when it says one
};

// How to read: `fit`, when valid, is the box a larger picture is scaled down into while it is
// decoded (its shape kept); `maxPixels` bounds the decoded picture (the file's own size when
// no scaling applies).
struct PictureBounds {
    QSize fit;
    qint64 maxPixels = kMaxPicturePixels;
};

// The format a file name says, as Qt names it ("png" for "标志.PNG"), or empty when its
// suffix names no format this program reads.
QByteArray pictureFormatOf(const QString &fileName);

// Reads a picture of `format` from `device`. The format is never guessed from the bytes: a
// JPEG in a file named .png is refused. The size is read from the header first, and a picture
// beyond `bounds` is refused before any pixel is decoded.
PictureRead readPicture(QIODevice *device, const QByteArray &format, const PictureBounds &bounds = {});

// Decoded pictures, each decoded once: the objects of one document or one print that show
// the same file or the same stored bytes share one image. Files are known by path, size and
// time of change, so that a changed file is read again; stored bytes by their hash. It holds
// at most `maxBytes` of pixels; past that the pictures used longest ago go (an image still
// in use elsewhere stays valid, being shared).
class PictureCache final {
public:
    explicit PictureCache(qint64 maxBytes = kPictureCacheBytes);

    // The picture file `path`, read as the format its suffix says.
    PictureRead file(const QString &path, const PictureBounds &bounds = {});
    // A picture stored as `bytes` of `format`.
    PictureRead bytes(const QByteArray &bytes, const QByteArray &format, const PictureBounds &bounds = {});

    // How many pictures were decoded, and how many refused from their header alone: what the
    // cache saved, for tests and benchmarks.
    qint64 decodes() const { return m_decodes; }
    qint64 refusals() const { return m_refusals; }
    qint64 bytesHeld() const { return m_cache.totalCost(); }

private:
    // The entry `key` when it answers `bounds`, else nothing.
    const PictureRead *find(const QByteArray &key, const PictureBounds &bounds) const;
    PictureRead decode(const QByteArray &key, QIODevice *device, const QByteArray &format, const PictureBounds &bounds);

    QCache<QByteArray, PictureRead> m_cache;
    qint64 m_decodes = 0;
    qint64 m_refusals = 0;
};

} // namespace sd::report
