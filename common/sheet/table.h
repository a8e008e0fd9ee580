#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// A table as a spreadsheet file holds it: a heading (title and the lines under it),
// captioned columns with their widths on screen, and rows of typed cells.
namespace sd::sheet {

enum class CellKind { Empty, Text, Integer, Amount, Date, DateTime };

// One value with its type, so that a file writes a number as a number and a day as a
// date, never as the text a window shows.
class Cell final {
public:
    Cell() = default;
    static Cell text(QString text);
    static Cell integer(qint64 value);
    // An amount in hundredths (fen): exact, and always written with two decimals.
    static Cell amount(qint64 hundredths);
    // An invalid day or time gives an empty cell.
    static Cell date(QDate day);
    static Cell dateTime(const QDateTime &when);

    CellKind kind() const { return m_kind; }
    const QString &textValue() const { return m_text; }
    // The integer, or the amount's hundredths.
    qint64 number() const { return m_number; }
    QDate day() const { return m_when.date(); }
    QTime time() const { return m_when.time(); }

    bool operator==(const Cell &) const = default;

private:
    CellKind m_kind = CellKind::Empty;
    QString m_text;
    qint64 m_number = 0;
    QDateTime m_when;
};

struct Column {
    QString caption;
    int width = 0; // in pixels, as the window shows it
};

struct Table {
    // Above the column captions; empty for a list, which has neither.
    QString title;
    QStringList notes; // a report's period
    QList<Column> columns;
};

// The rows of a table, asked for one at a time, so that a long list is written without
// a copy of all its cells.
class Rows {
public:
    virtual ~Rows() = default;
    virtual qsizetype count() const = 0;
    // The cells of row `row` (0 to count() - 1), one per column.
    virtual void cells(qsizetype row, QList<Cell> &out) const = 0;
};

// Rows that are all at hand.
class RowList final : public Rows {
public:
    RowList() = default;
    explicit RowList(std::vector<QList<Cell>> rows) : m_rows(std::move(rows)) {}
    void append(QList<Cell> row) { m_rows.push_back(std::move(row)); }
    qsizetype count() const override { return static_cast<qsizetype>(m_rows.size()); }
    void cells(qsizetype row, QList<Cell> &out) const override { out = m_rows.at(static_cast<std::size_t>(row)); }

private:
    std::vector<QList<Cell>> m_rows;
};

// "-12.30": hundredths with two decimals and no group separators.
QString amountText(qint64 hundredths);

// One CSV field as RFC 4180 writes it: quoted when it holds a comma, a quote or a line
// break, its quotes doubled. Amounts with two decimals, days as 2026-05-02 and times as
// 2026-05-02 14:30 (with seconds when they are not zero), which spreadsheets read as dates
// whatever their language.
QString csvField(const Cell &cell);
// The fields of one line, joined with commas, closed with CR LF.
QString csvLine(const QList<Cell> &cells);

} // namespace sd::sheet
