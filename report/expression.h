#pragma once

#include "report/format.h"
#include "report/value.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

#include <memory>
#include <optional>

namespace sd::report {

// A column of a report's query named in a text: [Q."amount"].
struct FieldRef {
    QString dataset;
    QString column;
    bool operator==(const FieldRef &) const = default;
};

enum class Aggregate { Sum, Avg };

// What a text asks of the report while it is evaluated. Indexes are those of the text's own
// fields() and aggregate slots.
class Scope {
public:
    virtual ~Scope() = default;
    virtual Value field(qsizetype index) const = 0;
    virtual Value aggregate(qsizetype slot) const = 0;
    virtual std::int64_t rowCount() const = 0;
    virtual int pageNumber() const = 0;
    virtual int totalPages() const = 0;
    virtual QDate today() const = 0;
};

// A box's text, compiled: literal parts and the expressions in square brackets.
//
//   [Q."f"]            column f of the current row of query Q (also Q.f)
//   + - * / ( )        arithmetic; 100.0 is a number, 'abc' a text
//   [ e ]              brackets nest inside an expression: [[Q."a"]+ [Q."b"]]
//   SUM(e) AVG(e)      over all data rows of the report; not nested in one another
//   COUNT()            the number of data rows
//   PAGE#  TOTALPAGES  the page number from 1, the number of pages
//   DATE               today's date
//
// Names are matched regardless of case. A text without brackets is a literal.
class TextProgram final {
public:
    TextProgram();
    // A text printed as it is, brackets and all.
    static TextProgram literal(const QString &text);
    // nullopt for a bad text, with a message that names the position (counted from 1).
    static std::optional<TextProgram> compile(const QString &text, QString *error = nullptr);

    const QString &source() const { return m_source; }
    bool isLiteral() const;

    // The distinct columns named, in order of first appearance.
    const QList<FieldRef> &fields() const { return m_fields; }
    // The fields named outside SUM and AVG: what the text needs of the current row itself.
    const QList<qsizetype> &rowFields() const { return m_rowFields; }

    qsizetype aggregateCount() const;
    Aggregate aggregateKind(qsizetype slot) const;
    // The value the aggregate in `slot` takes from the row in `scope`.
    Value aggregateArgument(qsizetype slot, const Scope &scope) const;

    // True when the text can only be printed once the report is complete: it names
    // TOTALPAGES, or (for `totals`) SUM, AVG or COUNT.
    bool needsTotalPages() const { return m_needsTotalPages; }
    bool needsTotals() const { return m_needsTotals; }

    // The value of each bracketed part, in order.
    QList<Value> values(const Scope &scope) const;
    // The printed text: literal parts as they are, each expression in `format`.
    QString render(const Scope &scope, DisplayFormat format, const QLocale &locale = QLocale(),
                   const QString &undefinedText = {}) const;

    struct Node;

private:
    friend class TextParser;
    struct Part {
        QString literal;
        std::shared_ptr<const Node> expression; // null for a literal part
    };
    QString m_source;
    QList<Part> m_parts;
    QList<FieldRef> m_fields;
    QList<qsizetype> m_rowFields;
    QList<std::shared_ptr<const Node>> m_aggregates;
    bool m_needsTotalPages = false;
    bool m_needsTotals = false;
};

} // namespace sd::report
