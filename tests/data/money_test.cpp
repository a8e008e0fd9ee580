#include "studiodesk/data/money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>

namespace {

using sd::Money;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct ParseCase {
    const char16_t *text;
    std::optional<std::int64_t> fen;
};

void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << '"' << QString::fromUtf16(c.text).toStdString() << '"';
}

class MoneyParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MoneyParse, GivesFenOrNothing)
{
    const ParseCase &c = GetParam();
    const std::optional<Money> parsed = Money::parse(QString::fromUtf16(c.text));
    ASSERT_EQ(parsed.has_value(), c.fen.has_value());
    if (c.fen) {
        EXPECT_EQ(parsed->fen(), *c.fen);
    }
}

INSTANTIATE_TEST_SUITE_P(Accepted, MoneyParse,
                         ::testing::Values(ParseCase{u"123", 12300}, ParseCase{u"123.4", 12340},
                                           ParseCase{u"123.45", 12345}, ParseCase{u"-0.50", -50},
                                           ParseCase{u"-0.05", -5}, ParseCase{u"0", 0}, ParseCase{u"-0.00", 0},
                                           ParseCase{u"007.10", 710}, ParseCase{u"  42.5 ", 4250},
                                           ParseCase{u"\t-1\n", -100}, ParseCase{u"92233720368547758.07", kMax},
                                           ParseCase{u"-92233720368547758.08", kMin}));

INSTANTIATE_TEST_SUITE_P(Refused, MoneyParse,
                         ::testing::Values(ParseCase{u"", std::nullopt}, ParseCase{u"   ", std::nullopt},
                                           ParseCase{u"-", std::nullopt}, ParseCase{u"1.234", std::nullopt},
                                           ParseCase{u"1.230", std::nullopt}, ParseCase{u".5", std::nullopt},
                                           ParseCase{u"-.5", std::nullopt}, ParseCase{u"5.", std::nullopt},
                                           ParseCase{u"+5", std::nullopt}, ParseCase{u"--5", std::nullopt},
                                           ParseCase{u"1,234.50", std::nullopt}, ParseCase{u"1 234", std::nullopt},
                                           ParseCase{u"- 5", std::nullopt}, ParseCase{u"12a", std::nullopt},
                                           ParseCase{u"1.2.3", std::nullopt}, ParseCase{u"1e3", std::nullopt},
                                           ParseCase{u"\uFF11\uFF12", std::nullopt}, // full-width digits
                                           ParseCase{u"\u0661", std::nullopt},       // Arabic-Indic one
                                           ParseCase{u"92233720368547758.08", std::nullopt},
                                           ParseCase{u"-92233720368547758.09", std::nullopt},
                                           ParseCase{u"92233720368547759", std::nullopt},
                                           ParseCase{u"100000000000000000000000", std::nullopt}));

struct FormatCase {
    std::int64_t fen;
    const char *text;
};

void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << c.fen << " fen";
}

class MoneyToString : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MoneyToString, FormatsLikeTwoDecimals)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(Money::fromFen(c.fen).toString(), QLatin1String(c.text));
}

INSTANTIATE_TEST_SUITE_P(Table, MoneyToString,
                         ::testing::Values(FormatCase{0, "0.00"}, FormatCase{5, "0.05"}, FormatCase{-5, "-0.05"},
                                           FormatCase{-50, "-0.50"}, FormatCase{123450, "1234.50"},
                                           FormatCase{-123456, "-1234.56"}, FormatCase{100, "1.00"},
                                           FormatCase{kMax, "92233720368547758.07"},
                                           FormatCase{kMin, "-92233720368547758.08"}));

} // namespace
