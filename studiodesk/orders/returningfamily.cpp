#include "studiodesk/orders/returningfamily.h"

#include "studiodesk/data/contactmatch.h"

namespace sd::orders {

QString contactLookupKey(const QString &typed)
{
    const QString key = data::contactKey(typed.trimmed());
    return key.size() >= kShortestContactKey ? key : QString();
}

std::optional<ReturningFamily> ReturningFamily::fromOrders(const data::RecordList &orders)
{
    if (orders.isEmpty())
        return std::nullopt;
    ReturningFamily family;
    for (const data::Record &order : orders)
        family.m_orderNumbers.append(order.integer(u"dwid"));
    const data::Record &newest = orders.front();
    const QVariant submitted = newest.value(u"submit_date");
    if (!submitted.isNull() && submitted.toDateTime().isValid())
        family.m_newestSubmitted = submitted.toDateTime();
    const QString contact = newest.text(u"link_man").trimmed();
    family.m_newestName = contact.isEmpty() ? newest.text(u"baby_name").trimmed() : contact;
    family.m_contact = {newest.text(u"link_man"), newest.text(u"tel"),   newest.text(u"QQ"),
                        newest.text(u"MSN"),      newest.text(u"Email"), newest.text(u"address")};
    return family;
}

std::optional<ReturningFamily> ReturningFamily::find(data::Database &db, const QString &tel, const QString &qq)
{
    const QString telKey = contactLookupKey(tel);
    const QString qqKey = contactLookupKey(qq);
    if (telKey.isEmpty() && qqKey.isEmpty())
        return std::nullopt;
    return fromOrders(data::ordersByContactKey(db, telKey, qqKey));
}

QString ReturningFamily::message(const QLocale &locale) const
{
    QString text = QStringLiteral("老客户: %1 个订单").arg(m_orderNumbers.size());
    QStringList newest;
    if (m_newestSubmitted)
        newest.append(locale.toString(m_newestSubmitted->date(), QLocale::ShortFormat));
    if (!m_newestName.isEmpty())
        newest.append(m_newestName);
    if (!newest.isEmpty())
        text += QStringLiteral(", 最近 ") + newest.join(QLatin1Char(' '));
    return text;
}

} // namespace sd::orders
