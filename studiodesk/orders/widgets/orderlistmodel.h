#pragma once

#include "studiodesk/orders/orderrow.h"
#include "studiodesk/orders/ordersort.h"
#include "studiodesk/orders/rowshade.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QList>

#include <vector>

namespace sd::orders {

// The rows of one order list. Rows are stored once and shown through a list of
// positions, so a sort moves integers, not rows; the colours are worked out from a row's
// present position only when it is painted.
class OrderListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    // The order number of the row, as an int.
    static constexpr int DwidRole = Qt::UserRole;

    // `images` is the main window's image list; a row's icon indexes into it.
    explicit OrderListModel(QList<QIcon> images, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    // Stable; see sortPositions. Selections follow their rows.
    void sort(int column, Qt::SortOrder order) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // What the cells of `column` are: the sixteen's by their definition, the extra
    // columns' as their fill gave them.
    ColumnKind columnKind(int column) const;
    // The extra column's cell (the first after the sixteen is kOrderColumnCount) of the
    // row at `position`; null when the row has none.
    const ExtraCell *extraCellAt(int position, int column) const;

    const OrderRow &orderRow(int position) const;
    int dwidAt(int position) const { return orderRow(position).dwid; }
    // The position of the first row of that order, or -1.
    int positionOf(int dwid) const;
    // The most characters `column` shows in the rows at positions `first` to `last`.
    qsizetype longestText(int column, int first, int last) const;

    // One row at the end, unsorted.
    void appendRow(OrderRow row);
    // Rows at the end, unsorted, in one insertion, with their cells of the columns after
    // the sixteen (none: empty cells).
    void appendRows(std::vector<OrderRow> rows, std::vector<std::vector<ExtraCell>> extra = {});
    // Replaces the whole list in one insertion; `extra` gives the columns after the
    // sixteen, a cell per row (a row appended later shows them empty). Columns that stay
    // keep their widths.
    void setRows(std::vector<OrderRow> rows, ExtraColumns extra = {});
    void replaceRow(int position, OrderRow row);
    // Changes only the row's icon (an index into the image list).
    void setRowIcon(int position, int icon);
    // Empties the list; the columns stay.
    void clear();

    // The background a row at `position` with `stageDays` gets under the present
    // warning thresholds of sd::appConfig().
    static RowShade shadeOf(int stageDays, int position);
    // White, the palette's Button colour (what the styles paint scroll bars with), and
    // the two warning colours.
    static QColor shadeColour(RowShade shade);

private:
    const OrderRow &at(int position) const
    {
        return m_rows[static_cast<std::size_t>(m_positions[static_cast<std::size_t>(position)])];
    }
    // Drops the rows marked, keeping the others in their present order.
    void compact(const std::vector<bool> &removed);
    int extraCount() const { return static_cast<int>(m_extraCaptions.size()); }
    // The cell of extra column `column` (0 the first after the sixteen) of stored row `stored`.
    const ExtraCell *extraCell(std::size_t stored, int column) const;
    void setExtraCaptions(const QStringList &captions);

    QList<QIcon> m_images;
    std::vector<OrderRow> m_rows;
    // For each position in the list, the index of its row in m_rows.
    std::vector<int> m_positions;
    // The keys of the columns sorted by so far, indexed like m_rows: emptied when rows are set
    // or removed, refreshed for a replaced row, made for appended rows when next asked for.
    SortKeyIndex m_keys;
    QStringList m_extraCaptions;
    QList<ColumnKind> m_extraKinds;
    // Indexed like m_rows.
    std::vector<std::vector<ExtraCell>> m_extra;
};

} // namespace sd::orders
