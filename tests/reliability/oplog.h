#pragma once

#include "studiodesk/data/dialect.h"
#include "studiodesk/data/money.h"
#include "studiodesk/data/record.h"
#include "studiodesk/data/schema.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QVariant>

// What a load worker records of each post it attempts, and the one text form of column
// values that the worker, the audit and the final comparison all use.
namespace sd::test::reliability {

// The text of NULL; no written value is ever this.
inline const QString kNullText = QStringLiteral("\\N");

inline QString valueText(const data::Column &column, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return kNullText;
    switch (column.type) {
    case data::ColumnType::Identity:
    case data::ColumnType::Key:
    case data::ColumnType::Integer:
        return QString::number(value.toInt());
    case data::ColumnType::Text:
        return value.toString();
    case data::ColumnType::Money:
        return value.value<Money>().toString();
    case data::ColumnType::Date:
        return data::formatSqlDate(value.toDateTime());
    }
    return value.toString();
}

// Every column of an order row (as the data layer reads it), by lower-case name.
using RowTexts = QMap<QString, QString>;

inline RowTexts rowTexts(const data::Record &order)
{
    RowTexts texts;
    for (const data::Column &c : data::ordersTable().columns)
        texts.insert(c.name.toLower(), valueText(c, order.value(c.name)));
    return texts;
}

// How one attempted post ended, as the worker saw it.
enum class Outcome {
    Posted,    // the post returned: one row was written
    Unchanged, // nothing differed from the row as read: no statement was sent
    Refused,   // the data layer refused it (changed elsewhere meanwhile)
    Failed,    // any other error; never expected
};

inline QString outcomeName(Outcome o)
{
    switch (o) {
    case Outcome::Posted:
        return QStringLiteral("posted");
    case Outcome::Unchanged:
        return QStringLiteral("unchanged");
    case Outcome::Refused:
        return QStringLiteral("refused");
    case Outcome::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

struct PostRecord {
    int post = 0; // the worker's own count of attempts, from 0
    QString kind; // move, payment, edit, stale-edit, must-conflict, folder
    int dwid = 0; // the order, or for a folder the new folder's number
    Outcome outcome = Outcome::Failed;
    RowTexts changes; // what it wrote (orders), by lower-case column name
    QString message;  // the error text of a refusal or failure
    int parent = 0;   // folders: where it was added
    QString name;     // folders: its name
    double ms = 0;    // how long the attempt took, waits for the other workers included
};

// The tag a worker gives its connection before each attempt; the audit trigger stores it
// with every row it sees written.
inline QString postTag(int worker, int post)
{
    return QStringLiteral("w%1-p%2").arg(worker).arg(post);
}

inline QByteArray toLine(const PostRecord &r)
{
    QJsonObject changes;
    for (auto it = r.changes.begin(); it != r.changes.end(); ++it)
        changes.insert(it.key(), it.value());
    const QJsonObject o{{QStringLiteral("post"), r.post},     {QStringLiteral("kind"), r.kind},
                        {QStringLiteral("dwid"), r.dwid},     {QStringLiteral("outcome"), outcomeName(r.outcome)},
                        {QStringLiteral("changes"), changes}, {QStringLiteral("message"), r.message},
                        {QStringLiteral("parent"), r.parent}, {QStringLiteral("name"), r.name},
                        {QStringLiteral("ms"), r.ms}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

inline PostRecord fromLine(const QByteArray &line)
{
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    PostRecord r;
    r.post = o.value(QStringLiteral("post")).toInt(-1);
    r.kind = o.value(QStringLiteral("kind")).toString();
    r.dwid = o.value(QStringLiteral("dwid")).toInt();
    const QString outcome = o.value(QStringLiteral("outcome")).toString();
    for (Outcome candidate : {Outcome::Posted, Outcome::Unchanged, Outcome::Refused, Outcome::Failed}) {
        if (outcomeName(candidate) == outcome)
            r.outcome = candidate;
    }
    const QJsonObject changes = o.value(QStringLiteral("changes")).toObject();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        r.changes.insert(it.key(), it.value().toString());
    r.message = o.value(QStringLiteral("message")).toString();
    r.parent = o.value(QStringLiteral("parent")).toInt();
    r.name = o.value(QStringLiteral("name")).toString();
    r.ms = o.value(QStringLiteral("ms")).toDouble();
    return r;
}

} // namespace sd::test::reliability
