#include "studiodesk/orders/ordersort.h"

#include <algorithm>
#include <cstdint>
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

// The first eight key bytes ride along as one big-endian number: most comparisons are
// settled by it without touching the key itself.
struct TextEntry {
    std::uint64_t prefix;
    const char *data;
    qsizetype size;
    int place;
};

constexpr qsizetype kPrefixBytes = 8;

std::uint64_t prefixOf(const char *data, qsizetype size)
{
    std::uint64_t prefix = 0;
    const qsizetype n = std::min(size, kPrefixBytes);
    for (qsizetype i = 0; i < kPrefixBytes; ++i) {
        prefix = (prefix << 8) | (i < n ? static_cast<unsigned char>(data[i]) : 0u);
    }
    return prefix;
}

struct CompareText {
    int operator()(const TextEntry &a, const TextEntry &b) const
    {
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix ? -1 : 1;
        }
        // Equal prefixes: the bytes after them decide, then the length (a prefix sorts first).
        const qsizetype common = std::min(a.size, b.size);
        if (common > kPrefixBytes) {
            const int r = std::memcmp(a.data + kPrefixBytes, b.data + kPrefixBytes,
                                      static_cast<std::size_t>(common - kPrefixBytes));
            if (r != 0) {
                return r;
            }
        }
        return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
    }
};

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

bool sortIntegers(const std::vector<OrderRow> &rows, std::vector<int> &positions, int column, Qt::SortOrder order)
{
    if (!sortsAsInteger(column)) {
        return false;
    }
    const auto count = static_cast<int>(positions.size());
    {
        std::vector<IntEntry> entries;
        entries.reserve(positions.size());
        for (int place = 0; place < count; ++place) {
            const OrderRow &row = rows[static_cast<std::size_t>(positions[static_cast<std::size_t>(place)])];
            entries.push_back({column == ColDwid ? row.dwid : row.stageDays, place});
        }
        sortEntries(entries, order,
                    [](const IntEntry &a, const IntEntry &b) { return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0); });
        applyOrder(entries, positions);
    }
    return true;
}

} // namespace

void SortKeyIndex::clear()
{
    for (std::vector<Key> &column : m_columns) {
        column = {};
    }
}

namespace {

SortKeyIndex::Key indexKey(const OrderRow &row, int column)
{
    QByteArray bytes = row.keyOf(column).bytes();
    const std::uint64_t prefix = prefixOf(bytes.constData(), bytes.size());
    return {prefix, std::move(bytes)};
}

} // namespace

void SortKeyIndex::refresh(const std::vector<OrderRow> &rows, std::size_t row)
{
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        if (row < m_columns[c].size()) {
            m_columns[c][row] = indexKey(rows.at(row), static_cast<int>(c));
        }
    }
}

const std::vector<SortKeyIndex::Key> &SortKeyIndex::keys(const std::vector<OrderRow> &rows, int column)
{
    std::vector<Key> &keys = m_columns.at(static_cast<std::size_t>(column));
    if (keys.size() > rows.size()) {
        keys.clear();
    }
    keys.reserve(rows.size());
    for (std::size_t r = keys.size(); r < rows.size(); ++r) {
        keys.push_back(indexKey(rows[r], column));
    }
    return keys;
}

void sortPositions(const std::vector<OrderRow> &rows, std::vector<int> &positions, int column, Qt::SortOrder order,
                   SortKeyIndex &index)
{
    if (column < 0 || column >= kOrderColumnCount || positions.size() < 2 ||
        sortIntegers(rows, positions, column, order)) {
        return;
    }
    const std::vector<SortKeyIndex::Key> &keys = index.keys(rows, column);
    std::vector<TextEntry> entries;
    entries.reserve(positions.size());
    const auto count = static_cast<int>(positions.size());
    for (int place = 0; place < count; ++place) {
        const SortKeyIndex::Key &key = keys[static_cast<std::size_t>(positions[static_cast<std::size_t>(place)])];
        entries.push_back({key.prefix, key.bytes.constData(), key.bytes.size(), place});
    }
    sortEntries(entries, order, CompareText());
    applyOrder(entries, positions);
}

void sortPositions(std::vector<OrderRow> &rows, std::vector<int> &positions, int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kOrderColumnCount || positions.size() < 2 ||
        sortIntegers(rows, positions, column, order)) {
        return;
    }
    const auto count = static_cast<int>(positions.size());
    std::vector<TextEntry> entries;
    entries.reserve(positions.size());
    for (int place = 0; place < count; ++place) {
        OrderRow &row = rows[static_cast<std::size_t>(positions[static_cast<std::size_t>(place)])];
        const QByteArray &bytes = row.sortKey(column).bytes();
        entries.push_back({prefixOf(bytes.constData(), bytes.size()), bytes.constData(), bytes.size(), place});
    }
    sortEntries(entries, order, CompareText());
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
