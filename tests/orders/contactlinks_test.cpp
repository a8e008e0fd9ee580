#include "studiodesk/orders/contactlinks.h"

#include "tests/orders/ordertestutil.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/scriptedprompter.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace sd;
using orders::ContactChannel;
using test::ScriptedPrompter;

namespace {

// The customer's value as the link gives it back to the program that opens it.
QString valueIn(ContactChannel channel, const QUrl &url)
{
    switch (channel) {
    case ContactChannel::QQ:
        return QUrlQuery(url).queryItemValue(QStringLiteral("uin"), QUrl::FullyDecoded);
    case ContactChannel::MSN:
        return QUrlQuery(url).queryItemValue(QStringLiteral("contact"), QUrl::FullyDecoded);
    case ContactChannel::Email:
        break;
    }
    return url.path(QUrl::FullyDecoded);
}

TEST(ContactLinks, TheValueFillsItsPlaceAndCannotChangeTheLinksShape)
{
    struct Case {
        ContactChannel channel;
        QString value;
        const char *link;
    };
    const Case cases[] = {
        {ContactChannel::QQ, QStringLiteral("12345"),
         "tencent://message/?uin=12345&Site=Pebblet%E5%84%BF%E7%AB%A5%E6%91%84%E5%BD%B1&Menu=yes"},
        // Blanks are a value like any other.
        {ContactChannel::QQ, QStringLiteral("  "),
         "tencent://message/?uin=%20%20&Site=Pebblet%E5%84%BF%E7%AB%A5%E6%91%84%E5%BD%B1&Menu=yes"},
        {ContactChannel::QQ, QStringLiteral("1&Menu=no#top"),
         "tencent://message/?uin=1%26Menu%3Dno%23top&Site=Pebblet%E5%84%BF%E7%AB%A5%E6%91%84%E5%BD%B1&Menu=yes"},
        {ContactChannel::MSN, QStringLiteral("kid mum?x=1@hotmail.com"),
         "msnim:chat?contact=kid%20mum%3Fx%3D1@hotmail.com"},
        {ContactChannel::Email, QStringLiteral("mum@example.com"), "mailto:mum@example.com"},
        {ContactChannel::Email, QStringLiteral("a@b.cn?cc=x@y.cn&body=hi#f"),
         "mailto:a@b.cn%3Fcc%3Dx@y.cn%26body%3Dhi%23f"},
        {ContactChannel::Email, QStringLiteral("张 妈妈@例子.中国"),
         "mailto:%E5%BC%A0%20%E5%A6%88%E5%A6%88@%E4%BE%8B%E5%AD%90.%E4%B8%AD%E5%9B%BD"},
        {ContactChannel::Email, QStringLiteral("50%/off"), "mailto:50%25%2Foff"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const QUrl url = orders::contactLink(c.channel, c.value);
        ASSERT_TRUE(url.isValid()) << url.errorString().toStdString();
        EXPECT_EQ(url.toEncoded().toStdString(), c.link);
        EXPECT_EQ(valueIn(c.channel, url), c.value);
        EXPECT_FALSE(url.hasFragment());
        if (c.channel == ContactChannel::QQ) {
            EXPECT_EQ(QUrlQuery(url).allQueryItemValues(QStringLiteral("Menu")), QStringList{QStringLiteral("yes")});
        }
        if (c.channel == ContactChannel::Email) {
            EXPECT_FALSE(url.hasQuery());
        }
    }
}

TEST(ContactLinks, AnEmptyColumnIsToldAndOpensNothing)
{
    ScriptedPrompter prompter;
    test::FakeDesktop desktop;
    struct Case {
        ContactChannel channel;
        const char *column;
        QString text;
        QString caption;
    };
    const Case cases[] = {
        {ContactChannel::QQ, "QQ", QStringLiteral("客户没有QQ号码,您可以通过其他方法联系他"),
         QStringLiteral("没有QQ号码")},
        {ContactChannel::MSN, "MSN", QStringLiteral("客户没有MSN号码,您可以通过其他方法联系他"),
         QStringLiteral("没有MSN号码")},
        {ContactChannel::Email, "Email", QStringLiteral("客户没有Email,您可以通过其他方法联系他"),
         QStringLiteral("没有Email")},
    };
    // Every column but the asked one holds a value; NULL and empty text are both empty.
    const QVariantMap others = {{QStringLiteral("QQ"), QStringLiteral("1")},
                                {QStringLiteral("MSN"), QStringLiteral("m@x.cn")},
                                {QStringLiteral("Email"), QStringLiteral("e@x.cn")}};
    for (const Case &c : cases) {
        for (const QVariant &empty : {QVariant(), QVariant(QString())}) {
            QVariantMap values = others;
            values.insert(QString::fromLatin1(c.column), empty);
            prompter.messages.clear();
            const data::Record order = test::orderRecord(values);
            EXPECT_FALSE(orders::contactCustomer(c.channel, &order));
            EXPECT_EQ(prompter.messages,
                      (QList<ScriptedPrompter::Message>{{c.text, c.caption, MessageIcon::Information}}));
        }
    }
    EXPECT_TRUE(desktop.urls.isEmpty());

    prompter.messages.clear();
    EXPECT_FALSE(orders::contactCustomer(ContactChannel::QQ, nullptr));
    EXPECT_TRUE(prompter.messages.isEmpty());

    const data::Record order = test::orderRecord(others);
    ASSERT_TRUE(orders::contactCustomer(ContactChannel::MSN, &order));
    EXPECT_EQ(desktop.urls, QList<QUrl>{QUrl(QStringLiteral("msnim:chat?contact=m@x.cn"))});
}

} // namespace
