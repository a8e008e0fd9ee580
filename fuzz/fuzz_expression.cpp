// A report box's text: compiling any text either gives a program or a message that names a
// position inside the text, and a compiled program evaluates and prints in every format.
#include "fuzz/fuzzcheck.h"
#include "report/expression.h"
#include "report/format.h"

namespace {

using namespace sd::report;

// Rows of numbers, texts and dates, so that the operators meet every kind of value.
class FuzzScope final : public Scope {
public:
    Value field(qsizetype index) const override
    {
        switch (index % 5) {
        case 0:
            return Value::integer(index * 7 - 3);
        case 1:
            return Value::decimal(*Decimal::parse(QStringLiteral("1234.56")));
        case 2:
            return Value::text(QStringLiteral("小明"));
        case 3:
            return Value::date(QDate(2010, 4, 7));
        default:
            return Value();
        }
    }
    Value aggregate(qsizetype slot) const override { return slot % 2 ? Value::real(0.5) : Value::integer(0); }
    std::int64_t rowCount() const override { return 3; }
    int pageNumber() const override { return 1; }
    int totalPages() const override { return 2; }
    QDate today() const override { return QDate(2024, 1, 31); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = sd::fuzz::utf8(data, size);
    QString error;
    const std::optional<TextProgram> program = TextProgram::compile(text, &error);
    if (!program) {
        SD_FUZZ_CHECK(!error.isEmpty(), text);
        return 0;
    }
    SD_FUZZ_CHECK(program->source() == text, text);
    const FuzzScope scope;
    (void)program->values(scope);
    for (qsizetype slot = 0; slot < program->aggregateCount(); ++slot)
        (void)program->aggregateArgument(slot, scope);
    for (DisplayFormat format : {DisplayFormat::Text, DisplayFormat::Whole, DisplayFormat::Number2Dot,
                                 DisplayFormat::Number2Comma, DisplayFormat::LongDate})
        (void)program->render(scope, format, QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("-"));
    return 0;
}
