#include "studiodesk/print/capitals.h"

#include <optional>

namespace sd::print {

namespace {

const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
const QString kUnits = QStringLiteral("分角元拾佰仟万拾佰仟亿拾佰仟万拾佰仟亿");
constexpr QChar kZero = QChar(0x96F6); // 零

bool isWholeNumber(const QString &text, bool &nonZero)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    if (i == text.size())
        return false;
    nonZero = false;
    for (; i < text.size(); ++i) {
        if (!text[i].isDigit() || text[i].unicode() > 0x7F)
            return false;
        if (text[i] != QLatin1Char('0'))
            nonZero = true;
    }
    return true;
}

// The whole part of a decimal number, as digits without sign or leading zeros ("" for 0);
// nullopt when the text is no decimal number.
std::optional<QString> wholeDigits(const QString &raw)
{
    const QString text = raw.trimmed();
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    QString mantissa;
    qsizetype point = -1;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            mantissa.append(c);
        else if (c == QLatin1Char('.') && point < 0)
            point = mantissa.size();
        else
            break;
    }
    if (mantissa.isEmpty())
        return std::nullopt;
    if (point < 0)
        point = mantissa.size();
    if (i < text.size()) {
        if (text[i] != QLatin1Char('e') && text[i] != QLatin1Char('E'))
            return std::nullopt;
        bool ok = false;
        const qlonglong exponent = text.mid(i + 1).toLongLong(&ok);
        if (!ok || exponent > 1000 || exponent < -1000)
            return std::nullopt;
        point += exponent;
    }
    QString whole = point <= 0 ? QString() : mantissa.left(point);
    if (point > mantissa.size())
        whole.append(QString(point - mantissa.size(), QLatin1Char('0')));
    qsizetype lead = 0;
    while (lead < whole.size() && whole[lead] == QLatin1Char('0'))
        ++lead;
    return whole.mid(lead);
}

bool endsWith(const QString &r, const QString &tail)
{
    return r.endsWith(tail);
}

} // namespace

QString amountToCapitals(const QString &fenText)
{
    const QString zero = QStringLiteral("零元整");
    if (fenText.size() <= 8) {
        bool nonZero = false;
        if (!isWholeNumber(fenText, nonZero) || !nonZero)
            return zero;
    }
    const std::optional<QString> digits = wholeDigits(fenText);
    if (!digits)
        return fenText.size() <= 8 ? zero : QString();
    if (digits->isEmpty())
        return zero;
    if (digits->size() > kUnits.size())
        return {};

    QString r;
    const qsizetype count = digits->size();
    for (qsizetype k = 0; k < count; ++k) {
        const QChar d = kDigits[digits->at(k).unicode() - u'0'];
        const QChar u = kUnits[count - 1 - k];
        if (d != kZero) {
            r.append(d);
            r.append(u);
        } else if (u == QChar(0x4E07)) { // 万
            if (endsWith(r, QStringLiteral("亿零")))
                continue;
            if (r.endsWith(kZero))
                r.back() = u;
            else
                r.append(u);
        } else if (u == QChar(0x5143) || u == QChar(0x4EBF)) { // 元, 亿
            if (r.endsWith(kZero))
                r.back() = u;
            else
                r.append(u);
        } else if (!r.endsWith(kZero)) {
            r.append(kZero);
        }
    }
    if (endsWith(r, QStringLiteral("元零")) || endsWith(r, QStringLiteral("角零")))
        r.back() = QChar(0x6574); // 整
    else if (r.endsWith(kZero))
        r.replace(r.size() - 1, 1, QStringLiteral("元整"));
    return r;
}

} // namespace sd::print
