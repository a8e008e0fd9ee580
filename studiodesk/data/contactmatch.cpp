#include "studiodesk/data/contactmatch.h"

#include "studiodesk/data/schema.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace sd::data {

namespace {

// What a number is written with besides its digits: the ASCII space and hyphen, and the
// ideographic space and full-width hyphen of a Chinese input method in full-width mode.
constexpr std::array<char16_t, 4> kSeparators = {u' ', u'-', u'\u3000', u'\uFF0D'};

} // namespace

QString contactKey(QStringView text)
{
    QString key;
    key.reserve(text.size());
    for (const QChar c : text) {
        if (std::find(kSeparators.begin(), kSeparators.end(), c.unicode()) == kSeparators.end())
            key.append(c);
    }
    return key;
}

QString contactKeyExpression(QStringView column)
{
    // replace() exists alike on both engines and is deterministic, so SQLite indexes it too.
    QString expression = column.toString();
    for (const char16_t separator : kSeparators)
        expression = QStringLiteral("replace(%1, '%2', '')").arg(expression, QString(QChar(separator)));
    return expression;
}

RecordList ordersByContactKey(Database &db, const QString &telKey, const QString &qqKey)
{
    QStringList terms;
    QVariantList params;
    if (!telKey.isEmpty()) {
        terms.append(contactKeyExpression(u"tel") + QStringLiteral(" = ?"));
        params.append(telKey);
    }
    if (!qqKey.isEmpty()) {
        terms.append(contactKeyExpression(u"QQ") + QStringLiteral(" = ?"));
        params.append(qqKey);
    }
    if (terms.isEmpty())
        return {};
    return db.select(QStringLiteral("SELECT dwid, submit_date, link_man, tel, address, QQ, MSN, Email, baby_name"
                                    "\nFROM t_orders\nWHERE %1\nORDER BY submit_date DESC, dwid DESC")
                         .arg(terms.join(QStringLiteral(" OR "))),
                     params, &ordersTable());
}

} // namespace sd::data
