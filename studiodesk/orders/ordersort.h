#pragma once

#include "studiodesk/orders/orderrow.h"

#include <Qt>

#include <array>
#include <cstdint>
#include <vector>

namespace sd::orders {

// Shared by both order lists: the column header clicked last and the number of header
// clicks so far on either list. The count alone decides the direction, so the first
// click of a run sorts descending and every click on any header of either list flips it.
struct SortState {
    int lastColumn = 0;
    int clickCount = 0;

    // Ascending while the clicks so far are odd, descending while they are even.
    Qt::SortOrder order() const { return clickCount % 2 != 0 ? Qt::AscendingOrder : Qt::DescendingOrder; }

    // One header click on `column`: records the column and gives the order to sort in;
    // the click is counted once that order is taken.
    Qt::SortOrder click(int column)
    {
        lastColumn = column;
        const Qt::SortOrder o = order();
        ++clickCount;
        return o;
    }
};

// The sort keys of the text columns a list was sorted by, gathered once per column into
// one array indexed like the rows, each with its first bytes as a number: a later click
// on the same column reads one small array instead of every row and its key, and a row
// needs no key of its own. Kept in step by the model whenever its rows change.
class SortKeyIndex final {
public:
    struct Key {
        std::uint64_t prefix = 0; // the first eight bytes, big-endian, zero-padded
        QByteArray bytes;
    };

    void clear();
    // Row `row` of `rows` was replaced: its keys are made again.
    void refresh(const std::vector<OrderRow> &rows, std::size_t row);
    // The keys of `column` for `rows`, made now where the index has none (rows added at
    // the end since get theirs).
    const std::vector<Key> &keys(const std::vector<OrderRow> &rows, int column);

private:
    std::array<std::vector<Key>, kOrderColumnCount> m_columns;
};

// Rearranges `positions` (for each place in the list, the index into `rows` of the row
// shown there) so that the rows stand sorted by `column`: columns 0 and 7 as integers,
// the others by their GBK sort keys, which are made first where missing. Stable: rows
// that compare equal keep their present order, in either direction.
void sortPositions(std::vector<OrderRow> &rows, std::vector<int> &positions, int column, Qt::SortOrder order);
// The same with the text keys taken from (and kept in) `index`.
void sortPositions(const std::vector<OrderRow> &rows, std::vector<int> &positions, int column, Qt::SortOrder order,
                   SortKeyIndex &index);

// The same from the rows' order in `rows`.
std::vector<int> sortedPositions(std::vector<OrderRow> &rows, int column, Qt::SortOrder order);

} // namespace sd::orders
