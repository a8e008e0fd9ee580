#include "studiodesk/orders/widgets/numbercolumnfit.h"

#include "studiodesk/orders/ordercolumns.h"
#include "studiodesk/orders/widgets/orderlistmodel.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>

namespace sd::orders {

namespace {

// The widest text of `digits` decimal digits in `metrics`.
QString widestNumber(const QFontMetrics &metrics, qsizetype digits)
{
    QChar widest(u'0');
    for (char16_t d = u'1'; d <= u'9'; ++d) {
        if (metrics.horizontalAdvance(QChar(d)) > metrics.horizontalAdvance(widest)) {
            widest = QChar(d);
        }
    }
    return QString(digits, widest);
}

} // namespace

NumberColumnFit::NumberColumnFit(QTreeView &view, const OrderListModel &model)
    : QObject(&view), m_view(view), m_model(model)
{
    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { fit(first, last); });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (topLeft.column() <= ColDwid) {
                    fit(topLeft.row(), bottomRight.row());
                }
            });
    view.installEventFilter(this);
}

int NumberColumnFit::cellWidth(const QTreeView &view, qsizetype digits)
{
    // The option the delegate sizes a cell of the column with.
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.font = view.font();
    option.fontMetrics = QFontMetrics(option.font);
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.text = widestNumber(option.fontMetrics, digits);
    option.decorationSize = view.iconSize();
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
}

bool NumberColumnFit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_view && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)) {
        fit(0, m_model.rowCount() - 1);
    }
    return QObject::eventFilter(watched, event);
}

void NumberColumnFit::fit(int first, int last)
{
    const qsizetype digits = m_model.longestText(ColDwid, first, last);
    if (digits == 0) {
        return;
    }
    const int needed = cellWidth(m_view, digits);
    QHeaderView *header = m_view.header();
    if (header->sectionSize(ColDwid) < needed) {
        header->resizeSection(ColDwid, needed);
    }
}

} // namespace sd::orders
