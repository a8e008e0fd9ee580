#include "studiodesk/orders/ordereditor.h"

#include "common/gbk.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/wallclock.h"

#include <cmath>
#include <limits>

namespace sd::orders {

namespace {

// The editor's captions are the columns' captions.
QString captionOf(QStringView column)
{
    const data::Column *c = data::ordersTable().column(column);
    return c ? c->label() : column.toString();
}

int widthOf(QStringView column)
{
    const data::Column *c = data::ordersTable().column(column);
    return c ? c->width : 0;
}

QDateTime onDay(const std::optional<QDateTime> &before, QDate day)
{
    if (before && before->isValid() && before->date() == day)
        return *before;
    return data::wallClock(day);
}

// Reads the fields one after another and stops at the first one at fault.
class Reader final {
public:
    std::optional<EditorRefusal> refusal;

    void text(const char16_t *column, const QString &typed, QString &into)
    {
        if (refusal)
            return;
        const qsizetype bytes = gbk::byteLength(typed);
        const int width = widthOf(column);
        if (bytes > width) {
            refuse(column, QStringLiteral("“%1”最多只能有%2个字节(%3个汉字),现在有%4个字节。请改短后再按“确定”。")
                               .arg(captionOf(column))
                               .arg(width)
                               .arg(width / 2)
                               .arg(bytes));
            return;
        }
        into = typed;
    }

    void amount(const char16_t *column, const QString &typed, Money &into)
    {
        if (refusal)
            return;
        if (const std::optional<Money> m = amountOf(typed)) {
            into = *m;
            return;
        }
        const QString caption = captionOf(column);
        if (typed.trimmed().isEmpty()) {
            refuse(column, QStringLiteral("请在“%1”中输入金额。").arg(caption));
        } else if (Money::parse(typed)) {
            refuse(column, QStringLiteral("“%1”的金额“%2”太大了。").arg(caption, typed.trimmed()));
        } else {
            refuse(column,
                   QStringLiteral("“%1”的“%2”不是正确的金额,请输入数字(最多两位小数)。").arg(caption, typed.trimmed()));
        }
    }

    void staff(const char16_t *column, const QString &typed, int &into, bool truncated)
    {
        if (refusal)
            return;
        const std::optional<int> n = truncated ? truncatedNumberOf(typed) : staffNumberOf(typed);
        if (n) {
            into = *n;
            return;
        }
        const QString caption = captionOf(column);
        if (typed.trimmed().isEmpty())
            refuse(column, QStringLiteral("请在“%1”中输入工号。").arg(caption));
        else
            refuse(column,
                   QStringLiteral("“%1”的“%2”不是正确的工号,请输入%3。")
                       .arg(caption, typed.trimmed(), truncated ? QStringLiteral("数字") : QStringLiteral("整数")));
    }

private:
    void refuse(const char16_t *column, const QString &message)
    {
        refusal = EditorRefusal{QString::fromUtf16(column), message};
    }
};

} // namespace

std::optional<Money> amountOf(const QString &text)
{
    const std::optional<Money> m = Money::parse(text);
    if (!m || m->fen() > kMaxAmountFen || m->fen() < -kMaxAmountFen)
        return std::nullopt;
    return m;
}

std::optional<int> staffNumberOf(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<int> truncatedNumberOf(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    const double t = std::trunc(v);
    if (t < double(std::numeric_limits<int>::min()) || t > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(t);
}

QString amountDueText(const QString &jiage, const QString &houqi, const QString &income)
{
    const std::optional<Money> a = amountOf(jiage);
    const std::optional<Money> b = amountOf(houqi);
    const std::optional<Money> c = amountOf(income);
    if (!a || !b || !c)
        return QStringLiteral("输入错误");
    return (*a + *b - *c).toString() + QStringLiteral("元");
}

QDate pickerDay(const std::optional<QDateTime> &date, QDate today)
{
    return date && date->isValid() ? date->date() : today;
}

QString editorRefusalCaption()
{
    return QStringLiteral("错误");
}

std::optional<EditorRefusal> takeEditorInput(const EditorInput &in, OrderEditRecord &record)
{
    OrderEditRecord out = record;
    Reader r;
    // The order of the pages, so the message names the first field the user meets.
    r.text(u"link_man", in.link_man, out.link_man);
    r.text(u"tel", in.tel, out.tel);
    r.text(u"address", in.address, out.address);
    r.text(u"kuaidi_address", in.kuaidi_address, out.kuaidi_address);
    r.text(u"QQ", in.QQ, out.QQ);
    r.text(u"MSN", in.MSN, out.MSN);
    r.text(u"Email", in.Email, out.Email);
    r.text(u"baby_name", in.baby_name, out.baby_name);
    r.text(u"baby_sex", in.baby_sex, out.baby_sex);
    r.text(u"card_num", in.card_num, out.card_num);
    r.text(u"price", in.price, out.price);
    r.amount(u"jiage", in.jiage, out.jiage);
    r.amount(u"houqi", in.houqi, out.houqi);
    r.amount(u"income_jiage", in.income_jiage, out.income_jiage);
    r.text(u"remark", in.remark, out.remark);
    r.staff(u"zhizuo_dwid", in.zhizuo_dwid, out.zhizuo_dwid, false);
    r.amount(u"design_price", in.design_price, out.design_price);
    r.staff(u"cameraman_dwid", in.cameraman_dwid, out.cameraman_dwid, false);
    r.amount(u"cameraman_price", in.cameraman_price, out.cameraman_price);
    r.amount(u"xiangce_price", in.xiangce_price, out.xiangce_price);
    r.staff(u"yewu_dwid", in.yewu_dwid, out.yewu_dwid, true);
    r.amount(u"yewu_money", in.yewu_money, out.yewu_money);
    r.text(u"EMS_method", in.EMS_method, out.EMS_method);
    if (r.refusal)
        return r.refusal;

    if (in.birthday)
        out.birthday = onDay(record.birthday, *in.birthday);
    out.paishe_date =
        in.paishe_date
            ? std::optional(data::wallClock(*in.paishe_date, in.paishe_time.isValid() ? in.paishe_time : QTime(0, 0)))
            : std::nullopt;
    if (in.xiangce_dwid)
        out.xiangce_dwid = *in.xiangce_dwid;
    if (in.source)
        out.source = *in.source;
    record = out;
    return std::nullopt;
}

} // namespace sd::orders
