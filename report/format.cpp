#include "report/format.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace sd::report {

namespace {

struct FormatName {
    DisplayFormat format;
    QLatin1String name;
};

const FormatName kNames[] = {
    {DisplayFormat::Text, QLatin1String("text")},
    {DisplayFormat::Whole, QLatin1String("whole")},
    {DisplayFormat::Number2Dot, QLatin1String("number2dot")},
    {DisplayFormat::Number2Comma, QLatin1String("number2comma")},
    {DisplayFormat::LongDate, QLatin1String("longdate")},
};

// A Qt date or time format with the runs of `token` at least `minRun` long taken out (outside
// quotes), and the separators they leave at either end trimmed: dropping "dddd" turns
// "yyyy年M月d日dddd" into "yyyy年M月d日" and "dddd, MMMM d, yyyy" into "MMMM d, yyyy";
// dropping "t" turns "t HH:mm:ss" into "HH:mm:ss".
QString withoutToken(const QString &format, QChar token, qsizetype minRun)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != token) {
            out.append(c);
            ++i;
            continue;
        }
        qsizetype run = 0;
        while (i + run < format.size() && format[i + run] == token)
            ++run;
        if (run < minRun)
            out.append(format.mid(i, run));
        i += run;
    }
    static const QRegularExpression edges(QStringLiteral("^[\\s,;:]+|[\\s,;:]+$"));
    return out.remove(edges);
}

// A report prints its rows' dates in one locale, and rows of the same day follow one
// another: the format is made once per locale and a day's text once while it repeats.
QString longDate(const QDate &d, const QLocale &locale)
{
    struct Last {
        QLocale locale;
        QString format;
        QDate date;
        QString text;
    };
    thread_local std::optional<Last> last;
    if (!last || !(last->locale == locale)) {
        last.emplace(Last{locale, withoutToken(locale.dateFormat(QLocale::LongFormat), QLatin1Char('d'), 3), {}, {}});
    }
    if (last->date != d || !d.isValid()) {
        last->text = locale.toString(d, last->format);
        last->date = d;
    }
    return last->text;
}

QString shortDate(const QDate &d, const QLocale &locale)
{
    return locale.toString(d, QLocale::ShortFormat);
}

// The workstation's date-and-time text: the short date, and the long time (without a time
// zone) unless the time is midnight.
QString dateTimeText(const QDateTime &dt, const QLocale &locale)
{
    QString s = shortDate(dt.date(), locale);
    if (dt.time() != QTime(0, 0))
        s += QLatin1Char(' ') +
             locale.toString(dt.time(), withoutToken(locale.timeFormat(QLocale::LongFormat), QLatin1Char('t'), 1));
    return s;
}

QString realText(double d)
{
    if (!std::isfinite(d))
        return {};
    if (d == 0.0)
        return QStringLiteral("0");
    return QString::number(d, 'g', 15);
}

QString plainText(const Value &v, const QLocale &locale, const QString &undefinedText)
{
    switch (v.kind()) {
    case Value::Kind::Null:
        return {};
    case Value::Kind::Undefined:
        return undefinedText;
    case Value::Kind::Decimal:
        if (v.asDecimal().significantDigits() > 15)
            return realText(v.asDecimal().toDouble());
        return v.asDecimal().toString();
    case Value::Kind::Real:
        return realText(v.asReal());
    case Value::Kind::Text:
        return v.asText();
    case Value::Kind::Date:
        return shortDate(v.asDate(), locale);
    case Value::Kind::DateTime:
        return dateTimeText(v.asDateTime(), locale);
    }
    return {};
}

// A number rounded half away from zero to at most `decimals` places, shortest form.
QString roundedNumber(const Value &number, int decimals, QChar point)
{
    std::optional<Decimal> d;
    if (number.kind() == Value::Kind::Decimal)
        d = number.asDecimal();
    else if (std::isfinite(number.asReal()))
        // The 15-digit form first, so that 1.005 rounds as written rather than as stored.
        d = Decimal::parse(QString::number(number.asReal(), 'g', 15));
    QString s;
    if (d)
        s = d->rounded(decimals).toString();
    else if (std::isfinite(number.asReal()))
        s = QString::number(number.asReal(), 'f', 0);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    if (point != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), point);
    return s;
}

} // namespace

std::optional<DisplayFormat> displayFormatFromName(const QString &name)
{
    for (const auto &n : kNames) {
        if (name == n.name)
            return n.format;
    }
    return std::nullopt;
}

QString displayFormatName(DisplayFormat format)
{
    for (const auto &n : kNames) {
        if (n.format == format)
            return n.name;
    }
    return {};
}

QString formatValue(const Value &value, DisplayFormat format, const QLocale &locale, const QString &undefinedText)
{
    switch (format) {
    case DisplayFormat::Text:
        break;
    case DisplayFormat::Whole:
    case DisplayFormat::Number2Dot:
    case DisplayFormat::Number2Comma:
        if (const auto n = value.toNumber()) {
            const int decimals = format == DisplayFormat::Whole ? 0 : 2;
            const QChar point = format == DisplayFormat::Number2Comma ? QLatin1Char(',') : QLatin1Char('.');
            return roundedNumber(*n, decimals, point);
        }
        break;
    case DisplayFormat::LongDate:
        if (value.kind() == Value::Kind::Date)
            return longDate(value.asDate(), locale);
        if (value.kind() == Value::Kind::DateTime)
            return longDate(value.asDateTime().date(), locale);
        break;
    }
    return plainText(value, locale, undefinedText);
}

} // namespace sd::report
