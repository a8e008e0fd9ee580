#include "report/expression.h"

#include <algorithm>

namespace sd::report {

struct TextProgram::Node {
    enum class Op {
        Constant,
        Field,
        Add,
        Subtract,
        Multiply,
        Divide,
        Negate,
        Sum,
        Avg,
        Count,
        Page,
        TotalPages,
        Today
    };
    Op op = Op::Constant;
    Value constant;
    qsizetype index = 0; // the field or the aggregate slot
    std::shared_ptr<const Node> a;
    std::shared_ptr<const Node> b;
    int height = 1; // of the tree below and including this node
};

using Node = TextProgram::Node;
using NodePtr = std::shared_ptr<const Node>;

namespace {

NodePtr makeNode(Node::Op op, NodePtr a = {}, NodePtr b = {})
{
    auto n = std::make_shared<Node>();
    n->op = op;
    n->height = 1 + std::max(a ? a->height : 0, b ? b->height : 0);
    n->a = std::move(a);
    n->b = std::move(b);
    return n;
}

// Evaluating a text, and freeing it, walks its tree recursively, as the parser does while
// reading it: deeper than this a text is refused rather than let run out of stack. Real
// texts stay far below (the deepest template text is 4 levels).
constexpr int kMaxHeight = 200;
constexpr int kMaxNesting = 64;

Value evaluate(const Node &n, const Scope &scope)
{
    switch (n.op) {
    case Node::Op::Constant:
        return n.constant;
    case Node::Op::Field:
        return scope.field(n.index);
    case Node::Op::Add:
        return add(evaluate(*n.a, scope), evaluate(*n.b, scope));
    case Node::Op::Subtract:
        return subtract(evaluate(*n.a, scope), evaluate(*n.b, scope));
    case Node::Op::Multiply:
        return multiply(evaluate(*n.a, scope), evaluate(*n.b, scope));
    case Node::Op::Divide:
        return divide(evaluate(*n.a, scope), evaluate(*n.b, scope));
    case Node::Op::Negate:
        return negate(evaluate(*n.a, scope));
    case Node::Op::Sum:
    case Node::Op::Avg:
        return scope.aggregate(n.index);
    case Node::Op::Count:
        return Value::integer(scope.rowCount());
    case Node::Op::Page:
        return Value::integer(scope.pageNumber());
    case Node::Op::TotalPages:
        return Value::integer(scope.totalPages());
    case Node::Op::Today:
        return Value::date(scope.today());
    }
    return {};
}

bool isNameStart(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           c == QLatin1Char('_') || (c.unicode() > 0x7F && c.isLetter());
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('#');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// Recursive descent over one text; the first error stops it.
class TextParser final {
public:
    TextParser(const QString &text, TextProgram &out) : m_text(text), m_out(out) {}

    bool run()
    {
        QString literal;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c != QLatin1Char('[')) {
                literal.append(c);
                ++m_pos;
                continue;
            }
            if (!literal.isEmpty())
                m_out.m_parts.append({literal, {}});
            literal.clear();
            ++m_pos;
            NodePtr e = bracket();
            if (!e)
                return false;
            m_out.m_parts.append({{}, e});
        }
        if (!literal.isEmpty())
            m_out.m_parts.append({literal, {}});
        return true;
    }

    QString error() const { return m_error; }

private:
    // After a '[': an expression and its ']'.
    NodePtr bracket()
    {
        skipBlanks();
        if (peek() == QLatin1Char(']'))
            return fail(QStringLiteral("empty brackets"));
        NodePtr e = sum();
        if (e && !expect(QLatin1Char(']')))
            return {};
        return e;
    }

    // makeNode, refused when the tree grows too high.
    NodePtr join(Node::Op op, NodePtr a, NodePtr b = {})
    {
        NodePtr n = makeNode(op, std::move(a), std::move(b));
        return n->height > kMaxHeight ? fail(QStringLiteral("the expression is too long or nested too deeply")) : n;
    }

    NodePtr sum()
    {
        NodePtr left = product();
        while (left) {
            skipBlanks();
            const QChar c = peek();
            if (c != QLatin1Char('+') && c != QLatin1Char('-'))
                break;
            ++m_pos;
            NodePtr right = product();
            if (!right)
                return {};
            left = join(c == QLatin1Char('+') ? Node::Op::Add : Node::Op::Subtract, left, right);
        }
        return left;
    }

    NodePtr product()
    {
        NodePtr left = unary();
        while (left) {
            skipBlanks();
            const QChar c = peek();
            if (c != QLatin1Char('*') && c != QLatin1Char('/'))
                break;
            ++m_pos;
            NodePtr right = unary();
            if (!right)
                return {};
            left = join(c == QLatin1Char('*') ? Node::Op::Multiply : Node::Op::Divide, left, right);
        }
        return left;
    }

    // Every recursion of the parser passes through here.
    NodePtr unary()
    {
        struct Nesting {
            int &depth;
            ~Nesting() { --depth; }
        } nesting{++m_depth};
        if (m_depth > kMaxNesting)
            return fail(QStringLiteral("the expression is nested too deeply"));
        skipBlanks();
        if (peek() == QLatin1Char('-')) {
            ++m_pos;
            NodePtr operand = unary();
            return operand ? join(Node::Op::Negate, operand) : NodePtr();
        }
        if (peek() == QLatin1Char('+')) {
            ++m_pos;
            return unary();
        }
        return primary();
    }

    NodePtr primary()
    {
        skipBlanks();
        const QChar c = peek();
        if (atEnd())
            return fail(QStringLiteral("the text ends inside an expression; ']' is missing"));
        if (c == QLatin1Char('(')) {
            ++m_pos;
            NodePtr e = sum();
            return e && expect(QLatin1Char(')')) ? e : NodePtr();
        }
        if (c == QLatin1Char('[')) {
            ++m_pos;
            return bracket();
        }
        if (isDigit(c) || (c == QLatin1Char('.') && isDigit(peek(1))))
            return number();
        if (c == QLatin1Char('\''))
            return textConstant();
        if (isNameStart(c))
            return name();
        return fail(QStringLiteral("unexpected '%1'").arg(c));
    }

    NodePtr number()
    {
        const qsizetype start = m_pos;
        while (isDigit(peek()) || peek() == QLatin1Char('.'))
            ++m_pos;
        const QString digits = m_text.mid(start, m_pos - start);
        auto n = std::make_shared<Node>();
        if (const auto d = Decimal::parse(digits)) {
            n->constant = Value::decimal(*d);
        } else {
            bool ok = false;
            const double r = digits.toDouble(&ok);
            if (!ok)
                return failAt(start, QStringLiteral("'%1' is no number").arg(digits));
            n->constant = Value::real(r);
        }
        return n;
    }

    NodePtr textConstant()
    {
        const qsizetype start = m_pos;
        QString s;
        if (!quoted(QLatin1Char('\''), s))
            return failAt(start, QStringLiteral("the quoted text is not closed"));
        auto n = std::make_shared<Node>();
        n->constant = Value::text(s);
        return n;
    }

    // Text between two `quote`s, a doubled quote standing for one.
    bool quoted(QChar quote, QString &out)
    {
        ++m_pos;
        while (!atEnd()) {
            const QChar c = m_text[m_pos++];
            if (c != quote) {
                out.append(c);
                continue;
            }
            if (peek() != quote)
                return true;
            out.append(c);
            ++m_pos;
        }
        return false;
    }

    NodePtr name()
    {
        const qsizetype start = m_pos;
        while (isNameChar(peek()))
            ++m_pos;
        const QString word = m_text.mid(start, m_pos - start);
        skipBlanks();
        if (peek() == QLatin1Char('.'))
            return field(word);
        const QString upper = word.toUpper();
        if (upper == QLatin1String("SUM") || upper == QLatin1String("AVG"))
            return aggregate(start, upper == QLatin1String("SUM") ? Aggregate::Sum : Aggregate::Avg, word);
        if (upper == QLatin1String("COUNT")) {
            if (m_aggregateDepth > 0)
                return failAt(start, QStringLiteral("COUNT inside SUM or AVG"));
            if (!expect(QLatin1Char('(')) || !expect(QLatin1Char(')')))
                return {};
            m_out.m_needsTotals = true;
            return makeNode(Node::Op::Count);
        }
        if (upper == QLatin1String("PAGE#"))
            return makeNode(Node::Op::Page);
        if (upper == QLatin1String("TOTALPAGES")) {
            if (m_aggregateDepth > 0)
                return failAt(start, QStringLiteral("TOTALPAGES inside SUM or AVG"));
            m_out.m_needsTotalPages = true;
            return makeNode(Node::Op::TotalPages);
        }
        if (upper == QLatin1String("DATE"))
            return makeNode(Node::Op::Today);
        return failAt(start, QStringLiteral("unknown name '%1'").arg(word));
    }

    NodePtr field(const QString &dataset)
    {
        ++m_pos; // the '.'
        skipBlanks();
        const qsizetype start = m_pos;
        QString column;
        if (peek() == QLatin1Char('"')) {
            if (!quoted(QLatin1Char('"'), column))
                return failAt(start, QStringLiteral("the column name is not closed"));
        } else {
            while (isNameChar(peek()))
                column.append(m_text[m_pos++]);
        }
        if (column.isEmpty())
            return failAt(start, QStringLiteral("a column name is missing after '%1.'").arg(dataset));
        const FieldRef ref{dataset, column};
        qsizetype index = -1;
        for (qsizetype i = 0; i < m_out.m_fields.size(); ++i) {
            const FieldRef &f = m_out.m_fields[i];
            if (f.dataset.compare(dataset, Qt::CaseInsensitive) == 0 &&
                f.column.compare(column, Qt::CaseInsensitive) == 0)
                index = i;
        }
        if (index < 0) {
            index = m_out.m_fields.size();
            m_out.m_fields.append(ref);
        }
        if (m_aggregateDepth == 0 && !m_out.m_rowFields.contains(index))
            m_out.m_rowFields.append(index);
        auto n = std::make_shared<Node>();
        n->op = Node::Op::Field;
        n->index = index;
        return n;
    }

    NodePtr aggregate(qsizetype start, Aggregate kind, const QString &word)
    {
        if (m_aggregateDepth > 0)
            return failAt(start, QStringLiteral("%1 inside SUM or AVG").arg(word));
        if (!expect(QLatin1Char('(')))
            return {};
        ++m_aggregateDepth;
        NodePtr argument = sum();
        --m_aggregateDepth;
        if (!argument || !expect(QLatin1Char(')')))
            return {};
        auto n = std::make_shared<Node>();
        n->op = kind == Aggregate::Sum ? Node::Op::Sum : Node::Op::Avg;
        n->index = m_out.m_aggregates.size();
        n->height = 1 + argument->height;
        n->a = argument;
        m_out.m_aggregates.append(n);
        m_out.m_needsTotals = true;
        return n;
    }

    bool expect(QChar c)
    {
        skipBlanks();
        if (peek() == c) {
            ++m_pos;
            return true;
        }
        if (atEnd())
            fail(QStringLiteral("the text ends where '%1' is expected").arg(c));
        else
            fail(QStringLiteral("'%1' expected, found '%2'").arg(c, m_text[m_pos]));
        return false;
    }

    NodePtr fail(const QString &message) { return failAt(m_pos, message); }

    NodePtr failAt(qsizetype pos, const QString &message)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("position %1: %2").arg(pos + 1).arg(message);
        return {};
    }

    void skipBlanks()
    {
        while (!atEnd() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek(qsizetype ahead = 0) const { return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : QChar(); }

    const QString &m_text;
    TextProgram &m_out;
    qsizetype m_pos = 0;
    int m_depth = 0;
    int m_aggregateDepth = 0;
    QString m_error;
};

TextProgram::TextProgram() = default;

TextProgram TextProgram::literal(const QString &text)
{
    TextProgram p;
    p.m_source = text;
    if (!text.isEmpty())
        p.m_parts.append({text, {}});
    return p;
}

std::optional<TextProgram> TextProgram::compile(const QString &text, QString *error)
{
    TextProgram p;
    p.m_source = text;
    TextParser parser(text, p);
    if (!parser.run()) {
        if (error)
            *error = parser.error();
        return std::nullopt;
    }
    return p;
}

bool TextProgram::isLiteral() const
{
    for (const Part &part : m_parts) {
        if (part.expression)
            return false;
    }
    return true;
}

qsizetype TextProgram::aggregateCount() const
{
    return m_aggregates.size();
}

Aggregate TextProgram::aggregateKind(qsizetype slot) const
{
    return m_aggregates.at(slot)->op == Node::Op::Sum ? Aggregate::Sum : Aggregate::Avg;
}

Value TextProgram::aggregateArgument(qsizetype slot, const Scope &scope) const
{
    return evaluate(*m_aggregates.at(slot)->a, scope);
}

QList<Value> TextProgram::values(const Scope &scope) const
{
    QList<Value> out;
    for (const Part &part : m_parts) {
        if (part.expression)
            out.append(evaluate(*part.expression, scope));
    }
    return out;
}

QString TextProgram::render(const Scope &scope, DisplayFormat format, const QLocale &locale,
                            const QString &undefinedText) const
{
    QString out;
    for (const Part &part : m_parts) {
        if (part.expression)
            out += formatValue(evaluate(*part.expression, scope), format, locale, undefinedText);
        else
            out += part.literal;
    }
    return out;
}

} // namespace sd::report
