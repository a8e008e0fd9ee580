#pragma once

#include "common/sheet/table.h"
#include "studiodesk/orders/ordercolumns.h"

#include <QLocale>
#include <QString>
#include <QStringView>

class QWidget;

namespace sd::orders {

class OrderListView;
class OrderListModel;

// The typed cell of a text a list shows in a column of `kind`: a Date column's text read
// back as the list wrote it (the locale's short date, and its short time when there is
// one), text when it is no date (a value the database holds in another form).
sheet::Cell shownCell(ColumnKind kind, QStringView text, const QLocale &locale = QLocale());

// The list as it is shown: the columns in sight in their order on screen, with their
// captions and present widths (a hidden column stays out), and the rows in their present
// order.
class OrderListRows final : public sheet::Rows {
public:
    explicit OrderListRows(const OrderListView &list);

    const sheet::Table &table() const { return m_table; }
    qsizetype count() const override;
    void cells(qsizetype row, QList<sheet::Cell> &out) const override;

private:
    const OrderListModel &m_model;
    // The model's columns in the order they are written.
    QList<int> m_columns;
    QList<ColumnKind> m_kinds;
    sheet::Table m_table;
    QLocale m_locale;
};

// Asks for a file and exports the list to it (ui::exportTable); true when written.
bool exportOrderList(const OrderListView &list, QWidget *parent, const QString &suggestedName);

} // namespace sd::orders
