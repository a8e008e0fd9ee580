#include "common/sheet/table.h"

#include <algorithm>

namespace sd::sheet {

Cell Cell::text(QString text)
{
    Cell c;
    c.m_kind = CellKind::Text;
    c.m_text = std::move(text);
    return c;
}

Cell Cell::integer(qint64 value)
{
    Cell c;
    c.m_kind = CellKind::Integer;
    c.m_number = value;
    return c;
}

Cell Cell::amount(qint64 hundredths)
{
    Cell c;
    c.m_kind = CellKind::Amount;
    c.m_number = hundredths;
    return c;
}

Cell Cell::date(QDate day)
{
    Cell c;
    if (day.isValid()) {
        c.m_kind = CellKind::Date;
        c.m_when = QDateTime(day, QTime(0, 0));
    }
    return c;
}

Cell Cell::dateTime(const QDateTime &when)
{
    Cell c;
    if (when.isValid()) {
        c.m_kind = CellKind::DateTime;
        // The wall-clock reading as shown, whatever zone it was read in.
        c.m_when = QDateTime(when.date(), when.time());
    }
    return c;
}

QString amountText(qint64 hundredths)
{
    // In unsigned arithmetic, so that the most negative amount is no overflow.
    const bool negative = hundredths < 0;
    const quint64 size = negative ? 0 - static_cast<quint64>(hundredths) : static_cast<quint64>(hundredths);
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(size / 100)
        .arg(size % 100, 2, 10, QLatin1Char('0'));
}

namespace {

// A spreadsheet program opening a CSV file takes a field beginning with = + - or @ (or a
// tab or carriage return before one) for a formula, and a formula can call out of the
// program; a customer's name or note is outside input. Such a field gets a leading
// apostrophe, which makes it text. Numbers such as +86 139-1234-5678 or -5 cannot call
// anything and stay as they are.
bool readsAsFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first != u'=' && first != u'+' && first != u'-' && first != u'@' && first != u'\t' && first != u'\r')
        return false;
    return !std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u' ' || c == u'+' || c == u'-' || c == u'(' || c == u')' || c == u'.';
    });
}

} // namespace

QString csvField(const Cell &cell)
{
    QString text;
    switch (cell.kind()) {
    case CellKind::Empty:
        return {};
    case CellKind::Integer:
        return QString::number(cell.number());
    case CellKind::Amount:
        return amountText(cell.number());
    case CellKind::Date:
        return cell.day().toString(QStringLiteral("yyyy-MM-dd"));
    case CellKind::DateTime:
        return cell.day().toString(QStringLiteral("yyyy-MM-dd ")) +
               cell.time().toString(cell.time().second() == 0 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
    case CellKind::Text:
        text = cell.textValue();
        if (readsAsFormula(text))
            text.prepend(QLatin1Char('\''));
        break;
    }
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString csvLine(const QList<Cell> &cells)
{
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        line += csvField(cells.at(i));
    }
    line += QStringLiteral("\r\n");
    return line;
}

} // namespace sd::sheet
