#include "tests/report/reporttestutil.h"

#include "report/expression.h"

#include <QHash>

using namespace sd::report;
using sd::report::test::chinese;

namespace {

// A row of named columns on page 3 of 7; aggregates stand in as 100 per slot number.
class RowScope final : public Scope {
public:
    RowScope(const TextProgram &program, QHash<QString, Value> row) : m_program(program), m_row(std::move(row)) {}
    Value field(qsizetype index) const override { return m_row.value(m_program.fields().at(index).column); }
    Value aggregate(qsizetype slot) const override { return Value::integer(100 * (slot + 1)); }
    std::int64_t rowCount() const override { return 4; }
    int pageNumber() const override { return 3; }
    int totalPages() const override { return 7; }
    QDate today() const override { return QDate(2010, 4, 7); }

private:
    const TextProgram &m_program;
    QHash<QString, Value> m_row;
};

QString run(const char *text, DisplayFormat format = DisplayFormat::Text)
{
    QString error;
    const auto program = TextProgram::compile(QString::fromUtf8(text), &error);
    EXPECT_TRUE(program.has_value()) << text << ": " << error.toStdString();
    if (!program)
        return {};
    const RowScope scope(*program, {{QStringLiteral("jiage"), Value::decimal(*Decimal::parse(u"1000.5"))},
                                    {QStringLiteral("houqi"), Value::integer(280)},
                                    {QStringLiteral("zero"), Value::integer(0)},
                                    {QStringLiteral("name"), Value::text(QStringLiteral("小明"))},
                                    {QStringLiteral("missing"), Value()}});
    return program->render(scope, format, chinese());
}

TEST(Expression, Evaluates)
{
    const struct {
        const char *text;
        DisplayFormat format;
        const char *expected;
    } cases[] = {
        {"[Q.\"jiage\"]", DisplayFormat::Text, "1000.5"},
        {"[Q.jiage]", DisplayFormat::Text, "1000.5"},
        {"[[Q.\"jiage\"]+ [Q.\"houqi\"]]", DisplayFormat::Text, "1280.5"},
        {"[[Q.\"houqi\"]* 100.0/ ([Q.\"houqi\"]+ [Q.\"jiage\"])]", DisplayFormat::Number2Dot, "21.87"},
        {"[[Q.\"houqi\"]* 100.0/ ([Q.\"zero\"]+ [Q.\"zero\"])]", DisplayFormat::Number2Dot, ""},
        {"[[Q.\"missing\"] + 1]", DisplayFormat::Text, ""},
        {"姓名：[Q.\"name\"]。", DisplayFormat::Text, "姓名：小明。"},
        {"[1 + 2 * 3]", DisplayFormat::Text, "7"},
        {"[ (1 + 2) * 3 ]", DisplayFormat::Text, "9"},
        {"[10 - 4 - 3]", DisplayFormat::Text, "3"}, // left to right
        {"[-2 + 5]", DisplayFormat::Text, "3"},
        {"[10 / 4]", DisplayFormat::Text, "2.5"},
        {"['ab' + 'c''d']", DisplayFormat::Text, "abc'd"},
        {"第[PAGE#]页/共[TOTALPAGES]页", DisplayFormat::Text, "第3页/共7页"},
        {"[date]", DisplayFormat::Text, "2010/4/7"},
        {"[DATE]", DisplayFormat::LongDate, "2010年4月7日"},
        {"[COUNT()] / [SUM([Q.\"jiage\"])] / [AVG([Q.\"houqi\"])]", DisplayFormat::Text, "4 / 100 / 200"},
        {"[[SUM([Q.\"jiage\"])]/[COUNT()]]", DisplayFormat::Text, "25"},
        {"a ] b", DisplayFormat::Text, "a ] b"},
        {"", DisplayFormat::Text, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(run(c.text, c.format), QString::fromUtf8(c.expected)) << c.text;
}

TEST(Expression, RejectsBadTexts)
{
    const struct {
        const char *text;
        const char *mentions;
    } cases[] = {
        {"total [", "ends"},
        {"[]", "empty"},
        {"[1 +]", "position 5"},
        {"[Q.]", "column name"},
        {"[FOO]", "FOO"},
        {"[SUM(SUM([Q.a]))]", "SUM inside"},
        {"[AVG(COUNT())]", "COUNT inside"},
        {"[SUM([TOTALPAGES])]", "TOTALPAGES inside"},
        {"[(1]", "')'"},
        {"[Q.\"a]", "not closed"},
        {"['x]", "not closed"},
        {"[1 2]", "']' expected"},
        {"[1 $ 2]", "position 4"},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(TextProgram::compile(QString::fromUtf8(c.text), &error).has_value()) << c.text;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.mentions))) << c.text << ": " << error.toStdString();
    }
}

TEST(Expression, RefusesTextsNestedBeyondAnyTemplateInsteadOfExhaustingTheStack)
{
    const QString n = QStringLiteral("1");
    const struct {
        const char *what;
        QString text;
        bool compiles;
    } cases[] = {
        {"brackets", QStringLiteral("[").repeated(100000), false},
        {"parentheses", QStringLiteral("[") + QStringLiteral("(").repeated(100000) + n, false},
        {"signs", QStringLiteral("[") + QStringLiteral("-").repeated(100000) + n + QStringLiteral("]"), false},
        {"a long chain", QStringLiteral("[1") + QStringLiteral("+1").repeated(100000) + QStringLiteral("]"), false},
        {"50 parentheses",
         QStringLiteral("[") + QStringLiteral("(").repeated(50) + n + QStringLiteral(")").repeated(50) +
             QStringLiteral("]"),
         true},
        {"a chain of 150", QStringLiteral("[1") + QStringLiteral("+1").repeated(150) + QStringLiteral("]"), true},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_EQ(TextProgram::compile(c.text, &error).has_value(), c.compiles) << c.what;
        if (!c.compiles) {
            EXPECT_TRUE(error.contains(QStringLiteral("deeply"))) << c.what << ": " << error.toStdString();
        }
    }
}

TEST(Expression, TellsWhatItNeeds)
{
    const auto p = TextProgram::compile(QStringLiteral("[Q.a] [SUM([q.A] + [Q.b])] [Q.c]"));
    ASSERT_TRUE(p.has_value());
    // One field per column, whatever the case; only a and c are needed from the row itself.
    ASSERT_EQ(p->fields().size(), 3);
    EXPECT_EQ(p->fields()[1].column, QStringLiteral("b"));
    EXPECT_EQ(p->rowFields(), (QList<qsizetype>{0, 2}));
    EXPECT_EQ(p->aggregateCount(), 1);
    EXPECT_TRUE(p->needsTotals());
    EXPECT_FALSE(p->needsTotalPages());

    const auto pages = TextProgram::compile(QStringLiteral("第[PAGE#]页/共[TOTALPAGES]页"));
    EXPECT_TRUE(pages->needsTotalPages());
    EXPECT_FALSE(pages->needsTotals());
    EXPECT_TRUE(TextProgram::compile(QStringLiteral("plain"))->isLiteral());
    // A text written by the client prints as it is, brackets and all.
    EXPECT_TRUE(TextProgram::literal(QStringLiteral("[x]")).isLiteral());
}

} // namespace
