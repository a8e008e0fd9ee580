#include "dbseed/templateloader.h"

#include "common/gbk.h"
#include "studiodesk/data/dialect.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/schema.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace sd::dbseed {

using namespace sd::data;

namespace {

bool convert(const Column &column, const QJsonValue &json, QVariant &out, QString &why)
{
    if (json.isNull()) {
        out = QVariant();
        return true;
    }
    switch (column.type) {
    case ColumnType::Identity:
    case ColumnType::Key:
    case ColumnType::Integer: {
        const double d = json.toDouble(std::nan(""));
        if (!json.isDouble() || std::trunc(d) != d || d < -2147483648.0 || d > 2147483647.0) {
            why = QStringLiteral("不是整数");
            return false;
        }
        out = int(d);
        return true;
    }
    case ColumnType::Text:
        if (!json.isString()) {
            why = QStringLiteral("不是文字");
            return false;
        }
        if (gbk::byteLength(json.toString()) > column.width) {
            why = QStringLiteral("超过 %1 字节").arg(column.width);
            return false;
        }
        out = json.toString();
        return true;
    case ColumnType::Money: {
        const auto m =
            json.isString() ? Money::parse(json.toString()) : Money::parse(QString::number(json.toDouble(), 'f', 2));
        if (!m) {
            why = QStringLiteral("不是金额");
            return false;
        }
        out = QVariant::fromValue(*m);
        return true;
    }
    case ColumnType::Date: {
        const QDateTime dt = json.isString() ? parseSqlDate(json.toString()) : QDateTime();
        if (!dt.isValid()) {
            why = QStringLiteral("不是日期 (YYYY-MM-DD HH:MM:SS)");
            return false;
        }
        out = dt;
        return true;
    }
    }
    return false;
}

bool readIdentities(const QJsonValue &json, QHash<QString, int> &out, QString &error)
{
    if (json.isUndefined())
        return true;
    const QJsonObject identities = json.toObject();
    if (!json.isObject()) {
        error = QStringLiteral("identities 不是一个对象");
        return false;
    }
    for (auto it = identities.begin(); it != identities.end(); ++it) {
        const Table *table = tableByName(it.key());
        const double d = it.value().toDouble(-1);
        if (!table || !table->hasIdentity() || std::trunc(d) != d || d < 0 || d > 2147483647.0) {
            error = QStringLiteral("identities 中的 %1 不对").arg(it.key());
            return false;
        }
        out.insert(table->name, int(d));
    }
    return true;
}

} // namespace

QString templateFormat()
{
    return QStringLiteral("studiodesk-template");
}

bool readTemplate(const QString &path, TemplateData &out, QString &error, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("打不开数据模板 %1: %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > maxBytes) {
        error = QStringLiteral("数据模板 %1 太大").arg(path);
        return false;
    }
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (doc.isNull() || !doc.isObject()) {
        error = QStringLiteral("数据模板 %1 已损坏: %2").arg(path, parseError.errorString());
        return false;
    }
    const QJsonObject root = doc.object();
    if (root.value(QLatin1String("format")).toString() != templateFormat() ||
        root.value(QLatin1String("version")).toInt() != kTemplateVersion) {
        error = QStringLiteral("%1 不是本软件的数据模板").arg(path);
        return false;
    }
    out.tables.clear();
    out.identities.clear();
    QString badIdentities;
    if (!readIdentities(root.value(QLatin1String("identities")), out.identities, badIdentities)) {
        error = QStringLiteral("数据模板 %1: %2").arg(path, badIdentities);
        return false;
    }
    const QJsonObject tables = root.value(QLatin1String("tables")).toObject();
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        const Table *table = tableByName(it.key());
        if (!table || !it.value().isArray()) {
            error = QStringLiteral("数据模板中的表 %1 无法识别").arg(it.key());
            return false;
        }
        QList<QVariantMap> rows;
        const QJsonArray array = it.value().toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QJsonObject obj = array.at(i).toObject();
            QVariantMap row;
            for (auto f = obj.begin(); f != obj.end(); ++f) {
                const Column *column = table->column(f.key());
                QString why = QStringLiteral("字段不存在");
                QVariant value;
                if (!column || !convert(*column, f.value(), value, why)) {
                    error =
                        QStringLiteral("数据模板 %1 第 %2 行的 %3: %4").arg(table->name).arg(i + 1).arg(f.key(), why);
                    return false;
                }
                row.insert(column->name, value);
            }
            rows.append(row);
        }
        out.tables.append({table->name, rows});
    }
    return true;
}

void insertRows(Database &db, const Table &table, const QList<QVariantMap> &rows)
{
    for (const QVariantMap &values : rows) {
        EditRow row = EditRow::append(table);
        for (auto it = values.begin(); it != values.end(); ++it)
            row.set(it.key(), it.value());
        db.post(row);
    }
}

} // namespace sd::dbseed
