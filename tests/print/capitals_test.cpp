#include "studiodesk/print/capitals.h"

#include <gtest/gtest.h>

using sd::print::amountToCapitals;

namespace {

struct Case {
    const char *fen;
    const char *capitals;
};

void expectAll(const std::initializer_list<Case> &cases)
{
    for (const Case &c : cases) {
        EXPECT_EQ(amountToCapitals(QString::fromUtf8(c.fen)).toStdString(), std::string(c.capitals)) << c.fen;
    }
}

TEST(amountToCapitals, WorkedExamples)
{
    expectAll({
        {"5", "伍分"},
        {"29", "贰角玖分"},
        {"50", "伍角整"},
        {"100", "壹元整"},
        {"1050", "壹拾元伍角整"},
        {"10000", "壹佰元整"},
        {"12345", "壹佰贰拾叁元肆角伍分"},
        {"12305", "壹佰贰拾叁元零伍分"},
        {"100500", "壹仟零伍元整"},
        {"100050", "壹仟元伍角整"},
        {"1000050", "壹万元伍角整"},
        {"10100000", "壹拾万壹仟元整"},
        {"100100101", "壹佰万壹仟零壹元零壹分"},
        {"1000000100", "壹仟万零壹元整"},
        {"2000000007", "贰仟万元零柒分"},
        {"-350", "叁元伍角整"},
        {"0", "零元整"},
    });
}

TEST(amountToCapitals, SmallAmountsAndTheZeroTest)
{
    expectAll({
        {"1", "壹分"},
        {"10", "壹角整"},
        {"101", "壹元零壹分"},
        {"1000", "壹拾元整"},
        {"2147483647", "贰仟壹佰肆拾柒万肆仟捌佰叁拾陆元肆角柒分"},
        // Short texts that are no whole number count as 0.
        {"0.5", "零元整"},
        {"12.5", "零元整"},
        {"", "零元整"},
        {"abc", "零元整"},
        {"-0", "零元整"},
        {"00000000", "零元整"},
        // Longer texts are read as decimal numbers, the fraction cut off.
        {"123456789.7", "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分"},
        {"000000000012", "壹角贰分"},
        {"0000000000.9", "零元整"},
    });
}

TEST(amountToCapitals, AmountsBeyondThirtyTwoBitsCarryTheSameRules)
{
    expectAll({
        // 2^31 fen, one past the 32-bit range.
        {"2147483648", "贰仟壹佰肆拾柒万肆仟捌佰叁拾陆元肆角捌分"},
        // 亿 written where its group has digits; a zero group of 万 after 亿 leaves no word.
        {"10000000000", "壹亿元整"},
        {"1000000000000", "壹佰亿元整"},
        {"10000000500000", "壹仟亿零伍仟元整"},
        {"123456789012345678", "壹仟贰佰叁拾肆万伍仟陆佰柒拾捌亿玖仟零壹拾贰万叁仟肆佰伍拾陆元柒角捌分"},
        // Exponent notation is read exactly.
        {"1.23450e4", "壹佰贰拾叁元肆角伍分"},
        {"1.2345e4", "零元整"}, // eight characters: the whole-number test comes first
        {"5e-1 fen ok", ""},
        // Twenty digits: past the last unit.
        {"10000000000000000000", ""},
        {"not a number at all", ""},
    });
}

} // namespace
