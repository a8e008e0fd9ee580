#include "orders/ordersort.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace sd::orders {

namespace {

// The keys are gathered into one contiguous array first: the comparisons then touch
// the small entries and the key bytes, not the rows, which are large and scattered.
struct IntEntry {
    int key;
    int place;
};

struct TextEntry {
    const char *data;
    qsizetype size;
    int place;
};

int compareText(const TextEntry &a, const TextEntry &b)
{
    const qsizetype common = std::min(a.size, b.size);
    const int r = common == 0 ? 0 : std::memcmp(a.data, b.data, static_cast<std::size_t>(common));
    if (r != 0) {
        return r;
    }
    return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
}

// Equal keys fall back to the present place, which makes std::sort stable.
template<typename Entry, typename Compare>
void sortEntries(std::vector<Entry> &entries, Qt::SortOrder order, Compare compare)
{
    if (order == Qt::AscendingOrder) {
        std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
            const int c = compare(a, b);
            return c < 0 || (c == 0 && a.place < b.place);
        });
    } else {
        std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
            const int c = compare(b, a);
            return c < 0 || (c == 0 && a.place < b.place);
        });
    }
}

template<typename Entry> void applyOrder(const std::vector<Entry> &entries, std::vector<int> &positions)
{
    std::vector<int> sorted;
    sorted.reserve(positions.size());
    for (const Entry &e : entries) {
        sorted.push_back(positions[static_cast<std::size_t>(e.place)]);
    }
    positions.swap(sorted);
}

} // namespace

void sortPositions(std::vector<OrderRow> &rows, std::vector<int> &positions, int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kOrderColumnCount || positions.size() < 2) {
        return;
    }
    const auto count = static_cast<int>(positions.size());
    if (sortsAsInteger(column)) {
        std::vector<IntEntry> entries;
        entries.reserve(positions.size());
        for (int place = 0; place < count; ++place) {
            const OrderRow &row = rows[static_cast<std::size_t>(positions[static_cast<std::size_t>(place)])];
            entries.push_back({column == ColDwid ? row.dwid : row.stageDays, place});
        }
        sortEntries(entries, order,
                    [](const IntEntry &a, const IntEntry &b) { return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0); });
        applyOrder(entries, positions);
        return;
    }
    std::vector<TextEntry> entries;
    entries.reserve(positions.size());
    for (int place = 0; place < count; ++place) {
        OrderRow &row = rows[static_cast<std::size_t>(positions[static_cast<std::size_t>(place)])];
        const QByteArray &bytes = row.sortKey(column).bytes();
        entries.push_back({bytes.constData(), bytes.size(), place});
    }
    sortEntries(entries, order, compareText);
    applyOrder(entries, positions);
}

std::vector<int> sortedPositions(std::vector<OrderRow> &rows, int column, Qt::SortOrder order)
{
    std::vector<int> positions(rows.size());
    std::iota(positions.begin(), positions.end(), 0);
    sortPositions(rows, positions, column, order);
    return positions;
}

} // namespace sd::orders
