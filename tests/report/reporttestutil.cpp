#include "tests/report/reporttestutil.h"

#include <QDataStream>
#include <QFile>

namespace sd::report::test {

namespace {

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray chunk(const char *type, const QByteArray &data)
{
    QByteArray body = QByteArray(type) + data;
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << static_cast<quint32>(data.size());
    out += body;
    QByteArray crc;
    QDataStream c(&crc, QIODevice::WriteOnly);
    c << crc32(body);
    return out + crc;
}

} // namespace

QByteArray pngHeader(quint32 width, quint32 height)
{
    QByteArray ihdr;
    QDataStream s(&ihdr, QIODevice::WriteOnly);
    s << width << height << quint8(8) << quint8(6) << quint8(0) << quint8(0) << quint8(0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", QByteArray(16, '\0')) +
           chunk("IEND", {});
}

const PictureMap &ledgerPictures()
{
    static const PictureMap pictures = [] {
        PictureMap out;
        QImage mark(200, 50, QImage::Format_RGB32);
        mark.fill(Qt::darkCyan);
        out.insert(QStringLiteral("mark"), mark);
        QImage seal(120, 40, QImage::Format_RGB32);
        seal.fill(Qt::red);
        out.insert(QStringLiteral("seal"), seal);
        return out;
    }();
    return pictures;
}

Template ledger()
{
    QFile file(QStringLiteral(":/sd/test/templates/ledger.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "the ledger is not among the suite's resources";
    QString error;
    auto t = Template::fromJson(file.readAll(), &error, &ledgerPictures());
    EXPECT_TRUE(t.has_value()) << error.toStdString();
    return t ? *t : Template();
}

QStringList ledgerColumns()
{
    return {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("day"), QStringLiteral("amount"),
            QStringLiteral("part")};
}

QVariantList ledgerRow(int id, const char *amount, const char *part)
{
    return {id, QStringLiteral("条目%1").arg(id), QDateTime(QDate(2010, 4, 7), QTime(14, 30)), money(amount),
            money(part)};
}

std::unique_ptr<ListSource> ledgerRows(int count)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append(ledgerRow(i, "100", "20"));
    return std::make_unique<ListSource>(ledgerColumns(), rows);
}

} // namespace sd::report::test
