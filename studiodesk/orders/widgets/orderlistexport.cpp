#include "studiodesk/orders/widgets/orderlistexport.h"

#include "studiodesk/orders/widgets/orderlistmodel.h"
#include "studiodesk/orders/widgets/orderlistview.h"
#include "studiodesk/ui/tableexport.h"

#include <QHeaderView>

namespace sd::orders {

sheet::Cell shownCell(ColumnKind kind, QStringView text, const QLocale &locale)
{
    if (text.isEmpty())
        return {};
    if (kind == ColumnKind::Date) {
        // The day, then a space and the time when the list wrote one (see valueText).
        const qsizetype space = text.indexOf(QLatin1Char(' '));
        const QDate day =
            locale.toDate(space < 0 ? text.toString() : text.left(space).toString(), QLocale::ShortFormat);
        if (day.isValid() && space < 0)
            return sheet::Cell::date(day);
        if (day.isValid()) {
            const QTime time = locale.toTime(text.mid(space + 1).toString(), QLocale::ShortFormat);
            if (time.isValid())
                return sheet::Cell::dateTime(QDateTime(day, time));
        }
    }
    return sheet::Cell::text(text.toString());
}

OrderListRows::OrderListRows(const OrderListView &list) : m_model(list.orderModel())
{
    const QHeaderView *header = list.header();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (column < 0 || header->isSectionHidden(column))
            continue;
        m_columns.append(column);
        m_kinds.append(m_model.columnKind(column));
        m_table.columns.append({m_model.headerData(column, Qt::Horizontal).toString(), header->sectionSize(column)});
    }
}

qsizetype OrderListRows::count() const
{
    return m_model.rowCount();
}

void OrderListRows::cells(qsizetype row, QList<sheet::Cell> &out) const
{
    const int position = static_cast<int>(row);
    const OrderRow &order = m_model.orderRow(position);
    out.clear();
    out.reserve(m_columns.size());
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const int column = m_columns.at(i);
        const ColumnKind kind = m_kinds.at(i);
        if (column == ColDwid) {
            out.append(sheet::Cell::integer(order.dwid));
        } else if (column == ColStageDays) {
            out.append(sheet::Cell::integer(order.stageDays));
        } else if (column < kOrderColumnCount) {
            out.append(shownCell(kind, order.texts.view(static_cast<std::size_t>(column)), m_locale));
        } else if (const ExtraCell *cell = m_model.extraCellAt(position, column); cell == nullptr) {
            out.append(sheet::Cell());
        } else if (kind == ColumnKind::Date) {
            // The day it sorts by, which is the day it shows.
            out.append(sheet::Cell::date(QDate::fromJulianDay(cell->sortValue)));
        } else if (kind == ColumnKind::Integer) {
            out.append(sheet::Cell::integer(cell->sortValue));
        } else {
            out.append(cell->text.isEmpty() ? sheet::Cell() : sheet::Cell::text(cell->text));
        }
    }
}

bool exportOrderList(const OrderListView &list, QWidget *parent, const QString &suggestedName)
{
    const OrderListRows rows(list);
    return ui::exportTable(parent, rows.table(), rows, suggestedName);
}

} // namespace sd::orders
