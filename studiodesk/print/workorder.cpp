#include "studiodesk/print/workorder.h"

#include "studiodesk/data/schema.h"
#include "studiodesk/data/unreadable.h"
#include "studiodesk/print/capitals.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cstdint>
#include <limits>

namespace sd::print {

namespace {

Money amountOf(const data::Record &order, QStringView column)
{
    return order.isNull(column) ? Money() : order.money(column);
}

} // namespace

QString longTimeFormat(const QLocale &locale)
{
    // Qt's long format names the time zone ("t"); a stored time has none, and the sheet
    // would print the workstation's zone as if it belonged to the order.
    QString format = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    format.replace(zone, QStringLiteral(" "));
    return format.trimmed();
}

QString shortAmount(Money amount)
{
    QString text = amount.toString();
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString sheetValue(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.canConvert<Money>() && value.metaType() == QMetaType::fromType<Money>())
        return shortAmount(value.value<Money>());
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime at = value.toDateTime();
        const QLocale locale;
        QString text = locale.toString(at.date(), QLocale::ShortFormat);
        if (at.time() != QTime(0, 0))
            text += QLatin1Char(' ') + locale.toString(at.time(), longTimeFormat(locale));
        return text;
    }
    if (value.metaType().id() == QMetaType::QDate)
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    return value.toString();
}

QList<std::pair<QString, QString>> workOrderTexts(const data::Record &order, const AppConfig &config, QDate today)
{
    QList<std::pair<QString, QString>> texts;
    const auto field = [&](const char *object, const char16_t *column) {
        texts.append({QString::fromLatin1(object), sheetValue(order.value(column))});
    };
    field("lbNum", u"dwid");
    field("Memo5", u"link_man");
    field("Memo15", u"tel");
    field("Memo17", u"address");
    field("Memo19", u"Email");
    field("Memo23", u"QQ");
    field("Memo25", u"MSN");
    field("Memo28", u"baby_name");
    field("Memo32", u"baby_sex");
    field("Memo30", u"birthday");
    field("Memo35", u"paishe_date");
    field("Memo39", u"remark");
    field("Memo46", u"price");
    const Money due = amountOf(order, u"jiage") + amountOf(order, u"houqi");
    const Money income = amountOf(order, u"income_jiage");
    texts.append({QStringLiteral("Memo48"), QStringLiteral("￥") + shortAmount(due)});
    texts.append({QStringLiteral("Memo50"), income >= due ? QStringLiteral("全部付清") : QStringLiteral("支付部分")});
    // The capitals take the amount in whole fen, exactly.
    texts.append({QStringLiteral("Memo52"), QStringLiteral("大写：") + amountToCapitals(QString::number(income.fen())) +
                                                QStringLiteral("  小写：￥") +
                                                sheetValue(order.value(u"income_jiage"))});
    texts.append({QStringLiteral("lbDate"), QStringLiteral("%1年%2月%3日")
                                                .arg(today.year(), 4, 10, QLatin1Char('0'))
                                                .arg(today.month())
                                                .arg(today.day())});
    QString contract =
        QStringLiteral("名称:%1\n地址:%2\n电话:%3\n网址:%4").arg(config.name, config.address, config.tel, config.web);
    // The fax follows as a fifth line where the studio has one.
    if (!config.fax.isEmpty())
        contract += QStringLiteral("\n传真:") + config.fax;
    texts.append({QStringLiteral("lbContract"), contract});
    return texts;
}

QString workOrderRefusal(const data::Record &order)
{
    const QVariant dwid = order.value(u"dwid");
    const QString number = data::isUnreadable(dwid) ? dwid.value<data::Unreadable>().stored : dwid.toString();
    for (const char16_t *column : {u"dwid", u"jiage", u"houqi", u"income_jiage"}) {
        const QVariant value = order.value(column);
        if (!data::isUnreadable(value))
            continue;
        const data::Column *known = data::ordersTable().column(column);
        return QStringLiteral("订单 %1 的%2 (%3) 超出了本程序能读取的范围, 没有打印工作单。请先在数据库里改正它。")
            .arg(number, known ? known->label() : QString::fromUtf16(column), value.value<data::Unreadable>().stored);
    }
    const std::int64_t jiage = amountOf(order, u"jiage").fen();
    const std::int64_t houqi = amountOf(order, u"houqi").fen();
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    if ((houqi > 0 && jiage > highest - houqi) || (houqi < 0 && jiage < lowest - houqi)) {
        return QStringLiteral("订单 %1 的拍摄价格加后期消费超出了本程序能计算的范围, 没有打印工作单。请先改正金额。")
            .arg(number);
    }
    return {};
}

int printerIndexByName(const QStringList &printers, const QString &name)
{
    for (int i = 0; i < printers.size(); ++i) {
        if (printers.at(i) == name)
            return i;
    }
    return -1;
}

} // namespace sd::print
