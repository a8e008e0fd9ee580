#include "studiodesk/orders/widgets/orderlistmodel.h"

#include "studiodesk/core/appconfig.h"
#include "studiodesk/orders/orderdrag.h"
#include "studiodesk/orders/ordersort.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QPalette>

#include <algorithm>
#include <numeric>

namespace sd::orders {

namespace {

QColor fromRgb(std::uint32_t rgb)
{
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

} // namespace

OrderListModel::OrderListModel(QList<QIcon> images, QObject *parent)
    : QAbstractTableModel(parent), m_images(std::move(images))
{
}

int OrderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_positions.size());
}

int OrderListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kOrderColumnCount + extraCount();
}

const ExtraCell *OrderListModel::extraCell(std::size_t stored, int column) const
{
    if (stored >= m_extra.size() || column < 0)
        return nullptr;
    const std::vector<ExtraCell> &cells = m_extra[stored];
    return static_cast<std::size_t>(column) < cells.size() ? &cells[static_cast<std::size_t>(column)] : nullptr;
}

void OrderListModel::setExtraCaptions(const QStringList &captions)
{
    if (captions == m_extraCaptions)
        return;
    if (!m_extraCaptions.isEmpty()) {
        beginRemoveColumns({}, kOrderColumnCount, kOrderColumnCount + extraCount() - 1);
        m_extraCaptions.clear();
        endRemoveColumns();
    }
    if (!captions.isEmpty()) {
        beginInsertColumns({}, kOrderColumnCount, kOrderColumnCount + static_cast<int>(captions.size()) - 1);
        m_extraCaptions = captions;
        endInsertColumns();
    }
}

RowShade OrderListModel::shadeOf(int stageDays, int position)
{
    const AppConfig &config = appConfig();
    return rowShade(stageDays, position, config.warning_date1, config.warning_date2);
}

QColor OrderListModel::shadeColour(RowShade shade)
{
    switch (shade) {
    case RowShade::White:
        return fromRgb(kWhiteRgb);
    case RowShade::Band:
        return QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
    case RowShade::Warning:
        return fromRgb(kWarningRgb);
    case RowShade::Overdue:
        return fromRgb(kOverdueRgb);
    }
    return fromRgb(kWhiteRgb);
}

QVariant OrderListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const OrderRow &row = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() >= kOrderColumnCount) {
            const ExtraCell *cell =
                extraCell(static_cast<std::size_t>(m_positions[static_cast<std::size_t>(index.row())]),
                          index.column() - kOrderColumnCount);
            return cell ? cell->text : QString();
        }
        return row.texts.at(static_cast<std::size_t>(index.column()));
    case Qt::DecorationRole:
        if (index.column() == ColDwid && row.icon >= 0 && row.icon < m_images.size()) {
            return m_images.at(row.icon);
        }
        return {};
    case Qt::BackgroundRole:
        return shadeColour(shadeOf(row.stageDays, index.row()));
    case DwidRole:
        return row.dwid;
    default:
        return {};
    }
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section >= kOrderColumnCount && section < columnCount()) {
        return m_extraCaptions.at(section - kOrderColumnCount);
    }
    return orderColumnCaption(section);
}

Qt::ItemFlags OrderListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

QStringList OrderListModel::mimeTypes() const
{
    return {QString::fromLatin1(kOrderMimeType)};
}

QMimeData *OrderListModel::mimeData(const QModelIndexList &indexes) const
{
    // A selected row arrives once per column; each order travels once, in list order.
    QList<int> positions;
    for (const QModelIndex &i : indexes) {
        if (i.isValid() && i.row() < rowCount()) {
            positions.append(i.row());
        }
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    if (positions.isEmpty()) {
        return nullptr;
    }
    QList<int> dwids;
    dwids.reserve(positions.size());
    for (const int p : positions) {
        dwids.append(at(p).dwid);
    }
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kOrderMimeType), encodeOrderDrag(dwids));
    return mime;
}

Qt::DropActions OrderListModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

void OrderListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount()) {
        return;
    }
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> before = m_positions;
    if (column < kOrderColumnCount) {
        sortPositions(m_rows, m_positions, column, order, m_keys);
    } else {
        // Stable in either direction, as the sixteen columns sort.
        const auto value = [this, column](int stored) {
            const ExtraCell *cell = extraCell(static_cast<std::size_t>(stored), column - kOrderColumnCount);
            return cell ? cell->sortValue : 0;
        };
        std::stable_sort(m_positions.begin(), m_positions.end(), [&](int a, int b) {
            return order == Qt::AscendingOrder ? value(a) < value(b) : value(b) < value(a);
        });
    }

    const QModelIndexList persistent = persistentIndexList();
    if (!persistent.isEmpty()) {
        // Where each stored row stands now, to carry selections and the current row along.
        std::vector<int> placeOf(m_rows.size());
        for (std::size_t p = 0; p < m_positions.size(); ++p) {
            placeOf[static_cast<std::size_t>(m_positions[p])] = static_cast<int>(p);
        }
        QModelIndexList moved;
        moved.reserve(persistent.size());
        for (const QModelIndex &i : persistent) {
            const int stored = before[static_cast<std::size_t>(i.row())];
            moved.append(index(placeOf[static_cast<std::size_t>(stored)], i.column()));
        }
        changePersistentIndexList(persistent, moved);
    }
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool OrderListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) {
        return false;
    }
    beginRemoveRows({}, row, row + count - 1);
    std::vector<bool> removed(m_rows.size(), false);
    for (int p = row; p < row + count; ++p) {
        removed[static_cast<std::size_t>(m_positions[static_cast<std::size_t>(p)])] = true;
    }
    compact(removed);
    endRemoveRows();
    return true;
}

void OrderListModel::compact(const std::vector<bool> &removed)
{
    std::vector<OrderRow> kept;
    std::vector<std::vector<ExtraCell>> keptExtra;
    kept.reserve(m_rows.size());
    for (const int stored : m_positions) {
        const auto s = static_cast<std::size_t>(stored);
        if (!removed[s]) {
            kept.push_back(std::move(m_rows[s]));
            if (!m_extra.empty()) {
                keptExtra.push_back(s < m_extra.size() ? std::move(m_extra[s]) : std::vector<ExtraCell>());
            }
        }
    }
    m_rows.swap(kept);
    m_extra.swap(keptExtra);
    m_keys.clear();
    m_positions.resize(m_rows.size());
    std::iota(m_positions.begin(), m_positions.end(), 0);
}

ColumnKind OrderListModel::columnKind(int column) const
{
    if (column < kOrderColumnCount)
        return orderColumnKind(column);
    return m_extraKinds.value(column - kOrderColumnCount, ColumnKind::Text);
}

const ExtraCell *OrderListModel::extraCellAt(int position, int column) const
{
    if (position < 0 || position >= rowCount())
        return nullptr;
    return extraCell(static_cast<std::size_t>(m_positions[static_cast<std::size_t>(position)]),
                     column - kOrderColumnCount);
}

const OrderRow &OrderListModel::orderRow(int position) const
{
    Q_ASSERT(position >= 0 && position < rowCount());
    return at(position);
}

int OrderListModel::positionOf(int dwid) const
{
    for (int p = 0; p < rowCount(); ++p) {
        if (at(p).dwid == dwid) {
            return p;
        }
    }
    return -1;
}

qsizetype OrderListModel::longestText(int column, int first, int last) const
{
    if (column < 0 || column >= kOrderColumnCount) {
        return 0;
    }
    const auto c = static_cast<std::size_t>(column);
    qsizetype longest = 0;
    for (int p = std::max(first, 0); p <= std::min(last, rowCount() - 1); ++p) {
        longest = std::max(longest, at(p).texts.view(c).size());
    }
    return longest;
}

void OrderListModel::appendRow(OrderRow row)
{
    const int position = rowCount();
    beginInsertRows({}, position, position);
    m_rows.push_back(std::move(row));
    m_positions.push_back(static_cast<int>(m_rows.size() - 1));
    endInsertRows();
}

void OrderListModel::appendRows(std::vector<OrderRow> rows, std::vector<std::vector<ExtraCell>> extra)
{
    if (rows.empty())
        return;
    const int position = rowCount();
    beginInsertRows({}, position, position + static_cast<int>(rows.size()) - 1);
    if (!extra.empty()) {
        m_extra.resize(m_rows.size());
        extra.resize(rows.size());
        m_extra.insert(m_extra.end(), std::make_move_iterator(extra.begin()), std::make_move_iterator(extra.end()));
    }
    for (OrderRow &row : rows) {
        m_positions.push_back(static_cast<int>(m_rows.size()));
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
}

void OrderListModel::setRows(std::vector<OrderRow> rows, ExtraColumns extra)
{
    clear();
    setExtraCaptions(extra.captions);
    m_extraKinds = extra.kinds;
    if (rows.empty()) {
        return;
    }
    m_extra = std::move(extra.rows);
    // One insertion rather than a reset: a reset would also reset the header and lose
    // the column widths the user has set.
    beginInsertRows({}, 0, static_cast<int>(rows.size()) - 1);
    m_rows = std::move(rows);
    m_keys.clear();
    m_positions.resize(m_rows.size());
    std::iota(m_positions.begin(), m_positions.end(), 0);
    endInsertRows();
}

void OrderListModel::replaceRow(int position, OrderRow row)
{
    if (position < 0 || position >= rowCount()) {
        return;
    }
    const auto stored = static_cast<std::size_t>(m_positions[static_cast<std::size_t>(position)]);
    m_rows[stored] = std::move(row);
    m_keys.refresh(m_rows, stored);
    Q_EMIT dataChanged(index(position, 0), index(position, columnCount() - 1));
}

void OrderListModel::setRowIcon(int position, int icon)
{
    if (position < 0 || position >= rowCount()) {
        return;
    }
    m_rows[static_cast<std::size_t>(m_positions[static_cast<std::size_t>(position)])].icon = icon;
    Q_EMIT dataChanged(index(position, 0), index(position, 0), {Qt::DecorationRole});
}

void OrderListModel::clear()
{
    m_extra = {};
    if (m_positions.empty()) {
        return;
    }
    beginRemoveRows({}, 0, rowCount() - 1);
    // Emptied to the last byte: a cleared list of many rows would keep their room.
    m_rows = {};
    m_keys.clear();
    m_positions = {};
    endRemoveRows();
}

} // namespace sd::orders
