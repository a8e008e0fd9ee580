#include "studiodesk/orders/contactlinks.h"

#include "studiodesk/core/desktop.h"
#include "studiodesk/core/prompter.h"

namespace sd::orders {

const ContactRule &contactRule(ContactChannel channel)
{
    static const ContactRule qq{
        QStringLiteral("QQ"), QStringLiteral("tencent://message/?uin=%1&Site=Pebblet儿童摄影&Menu=yes"),
        QStringLiteral("客户没有QQ号码,您可以通过其他方法联系他"), QStringLiteral("没有QQ号码")};
    static const ContactRule msn{QStringLiteral("MSN"), QStringLiteral("msnim:chat?contact=%1"),
                                 QStringLiteral("客户没有MSN号码,您可以通过其他方法联系他"),
                                 QStringLiteral("没有MSN号码")};
    static const ContactRule email{QStringLiteral("Email"), QStringLiteral("mailto:%1"),
                                   QStringLiteral("客户没有Email,您可以通过其他方法联系他"),
                                   QStringLiteral("没有Email")};
    switch (channel) {
    case ContactChannel::QQ:
        return qq;
    case ContactChannel::MSN:
        return msn;
    case ContactChannel::Email:
        break;
    }
    return email;
}

QUrl contactLink(ContactChannel channel, const QString &value)
{
    // "@" separates nothing in a query or a mailto path, and mail programs want it plain.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral("@")));
    // The fixed text's own Chinese is encoded by QUrl; the value is ASCII by now.
    return QUrl(contactRule(channel).format.arg(encoded), QUrl::TolerantMode);
}

bool contactCustomer(ContactChannel channel, const data::Record *order)
{
    if (!order)
        return false;
    const ContactRule &rule = contactRule(channel);
    const QString value = order->text(rule.column);
    if (value.isEmpty()) {
        prompter().message(rule.emptyText, rule.emptyCaption, MessageIcon::Information);
        return false;
    }
    desktop().openUrl(contactLink(channel, value));
    return true;
}

} // namespace sd::orders
