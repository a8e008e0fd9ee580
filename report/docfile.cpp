#include "report/docfile.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <utility>

namespace sd::report {

namespace {

constexpr quint32 kMagic = 0x53445250; // "SDRP"
constexpr quint16 kVersion = 1;
constexpr auto kStreamVersion = QDataStream::Qt_6_4;
// Beyond these the file is damaged, not merely large.
constexpr qint64 kMaxPages = 10'000'000;
constexpr qint64 kMaxItems = 1'000'000;
constexpr qint64 kMaxPictures = 10'000;

void writeStyle(QDataStream &out, const TextStyle &s)
{
    out << s.fontSize << s.bold << s.italic << static_cast<quint8>(s.align) << s.frame << static_cast<quint8>(s.fill)
        << s.marginX << s.marginY;
}

bool finite(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// The look of an item as a saved report stores it, whole with every item: the items of
// equal looks read back sharing one.
struct LookKey {
    Item::Kind kind = Item::Kind::Text;
    QString name;
    bool clip = true;
    TextStyle style;
    qint64 picture = -1;
    bool operator==(const LookKey &) const = default;
};

size_t qHash(const LookKey &k, size_t seed = 0)
{
    const TextStyle &s = k.style;
    return qHashMulti(seed, static_cast<quint8>(k.kind), k.name, k.clip, s.fontSize, s.marginX, s.marginY, s.bold,
                      s.italic, s.frame, static_cast<quint8>(s.align), static_cast<quint8>(s.fill), k.picture);
}

class Reader final {
public:
    Reader(const QByteArray &payload, PictureCache &cache) : m_in(payload), m_cache(cache)
    {
        m_in.setVersion(kStreamVersion);
    }

    std::optional<Document> read()
    {
        qint64 pictureCount = 0;
        m_in >> pictureCount;
        if (!ok() || pictureCount < 0 || pictureCount > kMaxPictures)
            return fail(QStringLiteral("the picture table is damaged"));
        // The pictures together are held to what one cache holds. The same bytes stored
        // again are the picture already read (or refused), whatever is left of the room.
        qint64 pixelsLeft = kPictureCacheBytes / 4;
        QHash<QByteArray, QImage> seen;
        for (qint64 i = 0; i < pictureCount; ++i) {
            QByteArray png;
            m_in >> png;
            if (!ok())
                return fail(QStringLiteral("picture %1 is damaged").arg(i + 1));
            // Empty: a picture refused when the report was read before; its box stays empty.
            if (png.isEmpty()) {
                m_pictures.append(QImage());
                continue;
            }
            if (const auto known = seen.constFind(png); known != seen.cend()) {
                m_pictures.append(*known);
                continue;
            }
            const PictureRead read = m_cache.bytes(png, "png", {QSize(), std::min(kMaxPicturePixels, pixelsLeft)});
            // Too large to print: it leaves its box empty, as a missing picture does.
            if (read.image.isNull() && read.fault != PictureFault::TooLarge)
                return fail(QStringLiteral("picture %1 is damaged").arg(i + 1));
            pixelsLeft -= qint64(read.image.width()) * read.image.height();
            seen.insert(png, read.image);
            m_pictures.append(read.image);
        }
        qint64 pageCount = 0;
        m_in >> pageCount;
        if (!ok() || pageCount < 0 || pageCount > kMaxPages)
            return fail(QStringLiteral("the page count is damaged"));
        Document doc;
        for (qint64 p = 0; p < pageCount; ++p) {
            Page page;
            qint64 itemCount = 0;
            m_in >> page.size >> itemCount;
            if (!ok() || itemCount < 0 || itemCount > kMaxItems)
                return fail(QStringLiteral("page %1 is damaged").arg(p + 1));
            if (!pageSizeAllowed(page.size))
                return fail(QStringLiteral("page %1 measures %2 x %3 mm, beyond 0 to %4 mm")
                                .arg(p + 1)
                                .arg(page.size.width() * 25.4 / 96, 0, 'g', 6)
                                .arg(page.size.height() * 25.4 / 96, 0, 'g', 6)
                                .arg(kMaxPageMillimetres));
            for (qint64 i = 0; i < itemCount; ++i) {
                Item item;
                if (!readItem(item))
                    return fail(QStringLiteral("page %1 is damaged").arg(p + 1));
                page.items.append(item);
            }
            doc.pages.append(page);
        }
        if (!ok() || !m_in.atEnd())
            return fail(QStringLiteral("the pages do not end where the file does"));
        return doc;
    }

    QString error() const { return m_error; }

private:
    bool readItem(Item &item)
    {
        quint8 kind = 0;
        LookKey key;
        QRectF rect;
        QString text;
        m_in >> kind >> key.name >> rect;
        if (!ok() || kind > static_cast<quint8>(Item::Kind::Picture) || !finite(rect))
            return false;
        key.kind = static_cast<Item::Kind>(kind);
        switch (key.kind) {
        case Item::Kind::Text: {
            quint8 align = 0;
            quint8 fill = 0;
            TextStyle &s = key.style;
            m_in >> text >> key.clip >> s.fontSize >> s.bold >> s.italic >> align >> s.frame >> fill >> s.marginX >>
                s.marginY;
            if (align > static_cast<quint8>(Align::Right) || fill > static_cast<quint8>(Fill::Grey) ||
                !std::isfinite(s.fontSize) || s.fontSize <= 0 || !std::isfinite(s.marginX) || !std::isfinite(s.marginY))
                return false;
            s.align = static_cast<Align>(align);
            s.fill = static_cast<Fill>(fill);
            break;
        }
        case Item::Kind::Line:
            break;
        case Item::Kind::Picture: {
            m_in >> key.picture;
            if (key.picture < 0 || key.picture >= m_pictures.size())
                return false;
            break;
        }
        }
        if (!ok())
            return false;
        // The items of one object share their look again, as they did when built.
        auto look = m_looks.constFind(key);
        if (look == m_looks.cend()) {
            Item made;
            made.setKind(key.kind);
            made.setName(key.name);
            made.setClip(key.clip);
            made.setStyle(key.style);
            if (key.kind == Item::Kind::Picture)
                made.setImage(m_pictures[key.picture]);
            look = m_looks.insert(key, made);
        }
        item = *look;
        item.rect = rect;
        item.text = std::move(text);
        return true;
    }

    bool ok() const { return m_in.status() == QDataStream::Ok; }

    std::nullopt_t fail(const QString &message)
    {
        m_error = message;
        return std::nullopt;
    }

    QDataStream m_in;
    PictureCache &m_cache;
    QList<QImage> m_pictures;
    QHash<LookKey, Item> m_looks;
    QString m_error;
};

} // namespace

QByteArray serializeDocument(const Document &document)
{
    // Pictures once each: the page header and footer carry the same ones on every page.
    QHash<qint64, qint64> pictureIndex;
    QList<QImage> pictures;
    for (const Page &page : document.pages) {
        for (const Item &item : page.items) {
            if (item.kind() == Item::Kind::Picture && !pictureIndex.contains(item.image().cacheKey())) {
                pictureIndex.insert(item.image().cacheKey(), pictures.size());
                pictures.append(item.image());
            }
        }
    }
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        out << static_cast<qint64>(pictures.size());
        for (const QImage &image : pictures) {
            QByteArray png;
            // A picture refused on reading is stored as no bytes, and reads back as none.
            if (!image.isNull()) {
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                image.save(&buffer, "PNG");
            }
            out << png;
        }
        out << static_cast<qint64>(document.pages.size());
        for (const Page &page : document.pages) {
            out << page.size << static_cast<qint64>(page.items.size());
            for (const Item &item : page.items) {
                out << static_cast<quint8>(item.kind()) << item.name() << item.rect;
                if (item.kind() == Item::Kind::Text) {
                    out << item.text << item.clip();
                    writeStyle(out, item.style());
                } else if (item.kind() == Item::Kind::Picture) {
                    out << pictureIndex.value(item.image().cacheKey());
                }
            }
        }
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << kMagic << kVersion << qChecksum(payload) << payload;
    return bytes;
}

std::optional<Document> deserializeDocument(const QByteArray &bytes, QString *error, PictureCache *pictures)
{
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    quint32 magic = 0;
    quint16 version = 0;
    quint16 checksum = 0;
    QByteArray payload;
    in >> magic;
    QString message;
    if (in.status() != QDataStream::Ok || magic != kMagic) {
        message = QStringLiteral("this is no saved report");
    } else {
        in >> version;
        if (in.status() != QDataStream::Ok || version != kVersion) {
            message =
                QStringLiteral("the report was saved in a format this program does not read (version %1)").arg(version);
        } else {
            in >> checksum >> payload;
            if (in.status() != QDataStream::Ok || !in.atEnd() || qChecksum(payload) != checksum)
                message = QStringLiteral("the saved report is damaged");
        }
    }
    if (message.isEmpty()) {
        PictureCache own;
        Reader reader(payload, pictures ? *pictures : own);
        if (auto doc = reader.read())
            return doc;
        message = QStringLiteral("the saved report is damaged: %1").arg(reader.error());
    }
    if (error)
        *error = message;
    return std::nullopt;
}

QString withDefaultSuffix(const QString &path, const QString &suffix)
{
    if (path.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + suffix;
}

bool saveDocument(const Document &document, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(serializeDocument(document)) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

std::optional<Document> loadDocument(const QString &path, QString *error, PictureCache *pictures)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QString message;
    auto doc = deserializeDocument(file.readAll(), &message, pictures);
    if (!doc && error)
        *error = QStringLiteral("%1: %2").arg(path, message);
    return doc;
}

} // namespace sd::report
