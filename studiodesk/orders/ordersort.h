#pragma once

#include "orders/orderrow.h"

#include <Qt>

#include <vector>

namespace sd::orders {

// Shared by both order lists: the column header clicked last and the number of header
// clicks so far on either list. The count alone decides the direction, so the first
// click of a run sorts descending and every click on any header of either list flips it.
struct SortState {
    int SortColumn = 0;
    int SortClicks = 0;

    // Ascending while the clicks so far are odd, descending while they are even.
    Qt::SortOrder order() const { return SortClicks % 2 != 0 ? Qt::AscendingOrder : Qt::DescendingOrder; }

    // One header click on `column`: records the column and gives the order to sort in;
    // the click is counted once that order is taken.
    Qt::SortOrder click(int column)
    {
        SortColumn = column;
        const Qt::SortOrder o = order();
        ++SortClicks;
        return o;
    }
};

// Rearranges `positions` (for each place in the list, the index into `rows` of the row
// shown there) so that the rows stand sorted by `column`: columns 0 and 7 as integers,
// the others by their GBK sort keys, which are made first where missing. Stable: rows
// that compare equal keep their present order, in either direction.
void sortPositions(std::vector<OrderRow> &rows, std::vector<int> &positions, int column, Qt::SortOrder order);

// The same from the rows' order in `rows`.
std::vector<int> sortedPositions(std::vector<OrderRow> &rows, int column, Qt::SortOrder order);

} // namespace sd::orders
