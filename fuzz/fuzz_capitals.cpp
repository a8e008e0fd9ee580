// amountToCapitals on any text: the result is made of the capital numerals and their units
// only, and a plain number of fen always gives an amount.
#include "fuzz/fuzzcheck.h"
#include "studiodesk/print/capitals.h"

namespace {

bool onlyCapitals(const QString &text)
{
    static const QString allowed = QStringLiteral("零壹贰叁肆伍陆柒捌玖拾佰仟万亿元角分整兆京");
    for (const QChar c : text) {
        if (!allowed.contains(c))
            return false;
    }
    return true;
}

bool plainDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = sd::fuzz::utf8(data, size);
    const QString capitals = sd::print::amountToCapitals(text);
    SD_FUZZ_CHECK(onlyCapitals(capitals), text + QStringLiteral(" -> ") + capitals);
    if (plainDigits(text) && text.size() <= 19) {
        SD_FUZZ_CHECK(!capitals.isEmpty(), text);
        SD_FUZZ_CHECK(capitals.endsWith(QStringLiteral("整")) || capitals.endsWith(QStringLiteral("分")), text);
    }
    return 0;
}
