#include "tests/report/reporttestutil.h"

#include "report/format.h"
#include "report/value.h"

#include <limits>

using namespace sd::report;
using sd::report::test::chinese;

namespace {

Value dec(const char *text)
{
    return Value::decimal(*Decimal::parse(QString::fromLatin1(text)));
}

TEST(Decimal, ParsesDecimalTexts)
{
    const struct {
        const char *text;
        const char *shortest; // nullptr: not a decimal
    } cases[] = {
        {"1000.50", "1000.5"},
        {"-0.50", "-0.5"},
        {" 12 ", "12"},
        {"+1.5", "1.5"},
        {"0.000", "0"},
        {".25", "0.25"},
        {"1e3", "1000"},
        {"2.5E-1", "0.25"},
        {"007", "7"},
        {"abc", nullptr},
        {"", nullptr},
        {"1.2.3", nullptr},
        {"1e", nullptr},
        {"12 34", nullptr},
        {"12345678901234567890", nullptr}, // beyond 64 bits: the caller goes to floating point
        // Zeros closing a fraction count for nothing; a whole part up to 64 bits is exact.
        {"1.0000000000000000000", "1"},
        {"154953865.7700000000", "154953865.77"},
        {"9223372036854775807", "9223372036854775807"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"9223372036854775808", nullptr},
        {"1000000000000000000000e-3", "1000000000000000000"},
        // Decimals beyond what fits are rounded off, half away from zero.
        {"0.1234567890123456789", "0.123456789012345679"},
        {"-0.9999999999999999999", "-1"},
        {"123456789.123456789123", "123456789.1234567891"},
        {"9223372036854775807.5", nullptr},
        {"0.0000000000000000001", "0"},
        {"0.0000000000000000005", "0.000000000000000001"},
        {"0.000000000000000000000000000000000000000000000640511947003803875", "0"},
        {"0.00000000000000000049", "0"},
        {"-0.00000000000000000051", "-0.000000000000000001"},
    };
    for (const auto &c : cases) {
        const auto d = Decimal::parse(QString::fromLatin1(c.text));
        if (!c.shortest) {
            EXPECT_FALSE(d.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->toString(), QString::fromLatin1(c.shortest)) << c.text;
    }
}

TEST(Decimal, RoundsHalfAwayFromZero)
{
    const struct {
        const char *value;
        int digits;
        const char *expected;
    } cases[] = {
        {"2.345", 2, "2.35"}, {"-2.345", 2, "-2.35"}, {"2.344", 2, "2.34"}, {"0.005", 2, "0.01"},
        {"12.5", 0, "13"},    {"-12.5", 0, "-13"},    {"1.5", 3, "1.5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Decimal::parse(QString::fromLatin1(c.value))->rounded(c.digits).toString(),
                  QString::fromLatin1(c.expected))
            << c.value;
}

TEST(Decimal, StaysExactOrSaysItCannot)
{
    Decimal sum;
    const Decimal cent = *Decimal::fromUnits(1, 2);
    for (int i = 0; i < 20000; ++i)
        sum = *sum.plus(cent);
    EXPECT_EQ(sum.toString(), QStringLiteral("200"));
    EXPECT_EQ(*Decimal::parse(u"100.0")->times(*Decimal::parse(u"0.5")), *Decimal::parse(u"50"));

    const Decimal big = Decimal::fromInteger(std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(big.plus(Decimal::fromInteger(1)).has_value());
    EXPECT_FALSE(big.times(Decimal::fromInteger(2)).has_value());
    EXPECT_FALSE(Decimal::fromInteger(std::numeric_limits<std::int64_t>::min()).negated().has_value());
}

TEST(Value, ReportArithmetic)
{
    const Value text = Value::text(QStringLiteral("1000.50"));
    const Value word = Value::text(QStringLiteral("ab"));
    const Value big = Value::integer(std::numeric_limits<std::int64_t>::max());
    const struct {
        const char *what;
        Value result;
        Value::Kind kind;
        const char *printed;
    } cases[] = {
        {"decimal + decimal", add(dec("1000.5"), dec("0")), Value::Kind::Decimal, "1000.5"},
        {"numeric text counts as decimal", add(text, Value::integer(0)), Value::Kind::Decimal, "1000.5"},
        {"exact product", multiply(dec("280"), dec("100.0")), Value::Kind::Decimal, "28000"},
        {"subtraction", subtract(dec("0.3"), dec("0.1")), Value::Kind::Decimal, "0.2"},
        {"division is real", divide(Value::integer(7), Value::integer(2)), Value::Kind::Real, "3.5"},
        {"division by zero", divide(Value::integer(1), dec("0.00")), Value::Kind::Undefined, ""},
        {"null carries", add(Value(), Value::integer(1)), Value::Kind::Null, ""},
        {"undefined carries", multiply(Value::undefined(), Value::integer(1)), Value::Kind::Undefined, ""},
        {"undefined beats null", add(Value(), Value::undefined()), Value::Kind::Undefined, ""},
        {"text joins", add(word, Value::integer(1)), Value::Kind::Text, "ab1"},
        {"no product of a word", multiply(word, Value::integer(2)), Value::Kind::Undefined, ""},
        {"beyond 64 bits goes real", add(big, Value::integer(1)), Value::Kind::Real, "9.22337203685478e+18"},
        {"negation", negate(dec("2.5")), Value::Kind::Decimal, "-2.5"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.result.kind(), c.kind) << c.what;
        EXPECT_EQ(formatValue(c.result, DisplayFormat::Text, chinese()), QString::fromLatin1(c.printed)) << c.what;
    }
}

TEST(Value, FromVariant)
{
    EXPECT_TRUE(Value::fromVariant(QVariant()).isNull());
    EXPECT_TRUE(Value::fromVariant(QVariant(QMetaType::fromType<int>())).isNull()); // an SQL NULL
    EXPECT_EQ(Value::fromVariant(QVariant(qint64(42))), Value::integer(42));
    EXPECT_EQ(Value::fromVariant(QVariant(2.5)).kind(), Value::Kind::Real);
    EXPECT_EQ(Value::fromVariant(sd::report::test::money("1.50")), dec("1.5"));
    EXPECT_EQ(Value::fromVariant(QVariant(QStringLiteral("x"))), Value::text(QStringLiteral("x")));
    EXPECT_EQ(Value::fromVariant(QVariant(QDate(2010, 4, 7))).kind(), Value::Kind::Date);
}

TEST(Format, DisplayFormats)
{
    const QDate day(2010, 4, 7);
    const struct {
        Value value;
        DisplayFormat format;
        const char *expected;
    } cases[] = {
        {dec("1000.5"), DisplayFormat::Number2Comma, "1000,5"},
        {dec("1000.5"), DisplayFormat::Number2Dot, "1000.5"},
        {dec("0"), DisplayFormat::Number2Comma, "0"},
        {dec("1200.00"), DisplayFormat::Number2Dot, "1200"},
        {dec("1234567.891"), DisplayFormat::Number2Dot, "1234567.89"}, // no thousands separator
        {Value::real(1.005), DisplayFormat::Number2Dot, "1.01"},       // rounded as written
        {Value::real(-0.001), DisplayFormat::Number2Dot, "0"},
        {Value::text(QStringLiteral("1000.50")), DisplayFormat::Number2Comma, "1000,5"},
        {Value::text(QStringLiteral("n/a")), DisplayFormat::Number2Dot, "n/a"},
        {dec("12.5"), DisplayFormat::Whole, "13"},
        {dec("12.4"), DisplayFormat::Whole, "12"},
        {Value::real(-12.5), DisplayFormat::Whole, "-13"},
        {dec("1000.50"), DisplayFormat::Text, "1000.5"},
        {Value::real(1.0 / 3.0), DisplayFormat::Text, "0.333333333333333"},
        {Value::real(1e20), DisplayFormat::Text, "1e+20"},
        {Value(), DisplayFormat::Number2Dot, ""},
        {Value::undefined(), DisplayFormat::Number2Dot, ""},
        {Value::date(day), DisplayFormat::LongDate, "2010年4月7日"},
        {Value::dateTime(QDateTime(day, QTime(14, 30))), DisplayFormat::LongDate, "2010年4月7日"},
        {Value::text(QStringLiteral("明天")), DisplayFormat::LongDate, "明天"},
        {Value::integer(5), DisplayFormat::LongDate, "5"},
        {Value::date(day), DisplayFormat::Text, "2010/4/7"},
        {Value::dateTime(QDateTime(day, QTime(14, 30, 5))), DisplayFormat::Text, "2010/4/7 14:30:05"},
        {Value::dateTime(QDateTime(day, QTime(0, 0))), DisplayFormat::Text, "2010/4/7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatValue(c.value, c.format, chinese()), QString::fromUtf8(c.expected))
            << displayFormatName(c.format).toStdString() << " -> " << c.expected;
    EXPECT_EQ(formatValue(Value::undefined(), DisplayFormat::Text, chinese(), QStringLiteral("-")),
              QStringLiteral("-"));
}

TEST(Format, LongDateDropsTheWeekdayInOtherLocalesToo)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(formatValue(Value::date(QDate(2010, 4, 7)), DisplayFormat::LongDate, us),
              QStringLiteral("April 7, 2010"));
}

TEST(Format, ALongDateFollowsEachDateAndLocaleAsTheyChange)
{
    // The date and the locale change in every order: the same day in another locale, another
    // day in the same locale, back again, a date and time, and a date that is not valid.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const struct {
        Value value;
        const QLocale *locale;
        const char *expected;
    } cases[] = {
        {Value::date(QDate(2010, 4, 7)), &chinese(), "2010年4月7日"},
        {Value::date(QDate(2010, 4, 7)), &chinese(), "2010年4月7日"},
        {Value::date(QDate(2010, 4, 7)), &us, "April 7, 2010"},
        {Value::date(QDate(2010, 4, 8)), &us, "April 8, 2010"},
        {Value::date(QDate(2010, 4, 8)), &chinese(), "2010年4月8日"},
        {Value::dateTime(QDateTime(QDate(2011, 12, 31), QTime(23, 59))), &chinese(), "2011年12月31日"},
        {Value::date(QDate()), &chinese(), ""},
        {Value::date(QDate(2010, 4, 7)), &chinese(), "2010年4月7日"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(formatValue(c.value, DisplayFormat::LongDate, *c.locale), QString::fromUtf8(c.expected))
            << c.expected;
    }
}

TEST(Decimal, ItsDoubleIsTheNearestToItsValueAsItsTextReads)
{
    // Scales from 0 to 18, units small and at the edge of 2^53 and beyond it, either sign.
    const struct {
        std::int64_t units;
        int scale;
    } cases[] = {
        {1, 1},
        {3, 1},
        {100050, 2},
        {-5, 2},
        {7, 18},
        {123456789012345678, 18},
        {9007199254740992, 3},
        {-9007199254740992, 7},
        {9007199254740993, 2},
        {std::numeric_limits<std::int64_t>::max(), 4},
        {std::numeric_limits<std::int64_t>::min(), 0},
        {0, 5},
    };
    for (const auto &c : cases) {
        const Decimal d = *Decimal::fromUnits(c.units, c.scale);
        EXPECT_EQ(d.toDouble(), d.toString().toDouble()) << d.toString().toStdString();
    }
    EXPECT_EQ(Decimal::fromUnits(1, 1)->toDouble(), 0.1);
    EXPECT_EQ(Decimal::fromUnits(-5, 2)->toString(), QStringLiteral("-0.05"));
    EXPECT_EQ(Decimal::fromUnits(std::numeric_limits<std::int64_t>::min(), 3)->toString(),
              QStringLiteral("-9223372036854775.808"));
}

} // namespace
