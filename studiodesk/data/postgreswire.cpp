#include "studiodesk/data/postgreswire.h"
#include "studiodesk/data/resultreader.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtNumeric>

#include <cctype>
#include <vector>

#include <libpq-fe.h>

// PostgreSQL's text form through libpq: statements sent with libpq's placeholders and the
// parameters as the server reads them, and values read as the Qt driver reads them.
namespace sd::data::detail {

QByteArray postgresPlaceholders(const QString &sql)
{
    const QByteArray in = sql.toUtf8();
    QByteArray out;
    out.reserve(in.size() + 16);
    int mark = 0;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        const auto copyUntil = [&](const QByteArray &end) {
            const qsizetype j = in.indexOf(end, i + 1);
            const qsizetype stop = j < 0 ? in.size() : j + end.size();
            out += in.mid(i, stop - i);
            i = stop - 1;
        };
        if (c == '\'' || c == '"') {
            // A doubled quote inside ends the text only to start it again: copied either way.
            copyUntil(QByteArray(1, c));
        } else if (c == '-' && i + 1 < in.size() && in.at(i + 1) == '-') {
            copyUntil(QByteArrayLiteral("\n"));
        } else if (c == '/' && i + 1 < in.size() && in.at(i + 1) == '*') {
            copyUntil(QByteArrayLiteral("*/"));
        } else if (c == '$') {
            // $tag$ ... $tag$ (a function's body); $1 and the like are left alone.
            qsizetype j = i + 1;
            while (j < in.size() && (std::isalnum(static_cast<unsigned char>(in.at(j))) || in.at(j) == '_'))
                ++j;
            if (j < in.size() && in.at(j) == '$' &&
                (j == i + 1 || !std::isdigit(static_cast<unsigned char>(in.at(i + 1))))) {
                const QByteArray tag = in.mid(i, j - i + 1);
                const qsizetype close = in.indexOf(tag, j + 1);
                const qsizetype stop = close < 0 ? in.size() : close + tag.size();
                out += in.mid(i, stop - i);
                i = stop - 1;
            } else {
                out += c;
            }
        } else if (c == '?') {
            out += '$';
            out += QByteArray::number(++mark);
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<QSqlError> sendPostgres(void *connection, const QString &sql, const QVariantList &params)
{
    auto *conn = static_cast<PGconn *>(connection);
    const QByteArray text = postgresPlaceholders(sql);
    std::vector<QByteArray> values(static_cast<std::size_t>(params.size()));
    std::vector<const char *> pointers(values.size(), nullptr);
    std::vector<int> lengths(values.size(), 0);
    std::vector<int> formats(values.size(), 0);
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QVariant &p = params.at(i);
        const auto k = static_cast<std::size_t>(i);
        if (!p.isValid() || p.isNull())
            continue;
        QByteArray &v = values[k];
        switch (p.metaType().id()) {
        case QMetaType::Bool:
            v = p.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            v = QByteArray::number(p.toDouble(), 'g', 17);
            break;
        case QMetaType::QByteArray:
            v = p.toByteArray();
            formats[k] = 1; // bytea, as it is
            break;
        case QMetaType::QDate:
            v = p.toDate().toString(Qt::ISODate).toLatin1();
            break;
        case QMetaType::QTime:
            v = p.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
            break;
        case QMetaType::QDateTime:
            v = p.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
            break;
        default:
            v = p.toString().toUtf8();
            break;
        }
        pointers[k] = v.constData();
        lengths[k] = static_cast<int>(v.size());
    }
    if (!PQsendQueryParams(conn, text.constData(), static_cast<int>(params.size()), nullptr, pointers.data(),
                           lengths.data(), formats.data(), 0)) {
        return QSqlError(QStringLiteral("QPSQL: Unable to send query"),
                         QString::fromUtf8(PQerrorMessage(conn)).trimmed(), QSqlError::ConnectionError);
    }
    PQsetSingleRowMode(conn);
    return std::nullopt;
}

// What QPSQL gives for a text-format value of type `oid` (numbers at high precision).
QVariant postgresDriverValue(const char *value, int length, unsigned int oid)
{
    switch (oid) {
    case kBoolOid:
        return QVariant(value[0] == 't');
    case kInt8Oid:
        // Unsigned unless negative, as the driver has it.
        if (length > 0 && value[0] == '-')
            return QVariant::fromValue<qlonglong>(QByteArray::fromRawData(value, length).toLongLong());
        return QVariant::fromValue<qulonglong>(QByteArray::fromRawData(value, length).toULongLong());
    case kInt2Oid:
    case kInt4Oid:
    case kOidOid:
    case kRegprocOid:
    case kXidOid:
    case kCidOid:
        return QByteArray::fromRawData(value, length).toInt();
    case kNumericOid:
        return QString::fromLatin1(value, length);
    case kFloat4Oid:
    case kFloat8Oid: {
        const QByteArray text = QByteArray::fromRawData(value, length);
        bool ok = false;
        double d = text.toDouble(&ok);
        if (!ok) {
            if (qstricmp(value, "NaN") == 0)
                d = qQNaN();
            else if (qstricmp(value, "Infinity") == 0)
                d = qInf();
            else if (qstricmp(value, "-Infinity") == 0)
                d = -qInf();
        }
        return d;
    }
    case kDateOid:
        return QDate::fromString(QString::fromLatin1(value, length), Qt::ISODate);
    case kTimeOid:
    case kTimeTzOid:
        return QTime::fromString(QString::fromLatin1(value, length), Qt::ISODate);
    case kTimestampOid:
    case kTimestampTzOid: {
        QString text = QString::fromLatin1(value, length);
        if (text.size() < 10)
            return QDateTime();
        const QChar sign = text.at(text.size() - 3);
        if (sign == u'-' || sign == u'+')
            text += QLatin1String(":00");
        return QDateTime::fromString(text, Qt::ISODate).toLocalTime();
    }
    case kByteaOid: {
        size_t size = 0;
        unsigned char *data = PQunescapeBytea(reinterpret_cast<const unsigned char *>(value), &size);
        QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
        PQfreemem(data);
        return bytes;
    }
    default:
        return QString::fromUtf8(value, length);
    }
}

} // namespace sd::data::detail
