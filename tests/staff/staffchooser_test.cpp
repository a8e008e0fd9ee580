#include "studiodesk/staff/staffchooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sd::staff;

namespace {

StaffRow row(int dwid, const char16_t *name, const char16_t *sex, const char16_t *tel, const char16_t *mobile,
             const char16_t *email)
{
    StaffRow r;
    r.dwid = dwid;
    r.texts = {QString::number(dwid),   QString::fromUtf16(name),   QString::fromUtf16(sex),
               QString::fromUtf16(tel), QString::fromUtf16(mobile), QString::fromUtf16(email)};
    return r;
}

// Names run against the numbers, so a name sort by text would give another order. In
// GBK 男 (C4D0) comes before 女 (C5AE), in Unicode after it. The e-mails differ in case
// only where a case-sensitive compare would reorder them.
const std::vector<StaffRow> &listed()
{
    static const std::vector<StaffRow> rows = {
        row(1, u"赵", u"女", u"0571", u"139", u"bob@x"),
        row(3, u"钱", u"男", u"0571", u"138", u"Alice@x"),
        row(7, u"孙", u"女", u"010", u"137", u"carol@x"),
        row(12, u"李", u"", u"0571", u"", u"Bob@y"),
    };
    return rows;
}

struct SortCase {
    const char *name;
    std::vector<int> clicks;
    std::vector<int> dwids; // in display order after the last click
};

class StaffSortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(StaffSortTest, TitleClicksOrderTheRows)
{
    const SortCase &c = GetParam();
    StaffSort sort;
    std::vector<StaffRow> rows = listed();
    for (int column : c.clicks) {
        const std::vector<int> order = sort.click(column, rows);
        std::vector<StaffRow> sorted;
        sorted.reserve(order.size());
        for (int from : order)
            sorted.push_back(rows.at(static_cast<std::size_t>(from)));
        rows = sorted;
    }
    std::vector<int> dwids;
    dwids.reserve(rows.size());
    for (const StaffRow &r : rows)
        dwids.push_back(r.dwid);
    EXPECT_EQ(dwids, c.dwids);
    EXPECT_EQ(sort.column(), c.clicks.back());
    EXPECT_EQ(sort.counter(), static_cast<int>(c.clicks.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, StaffSortTest,
    ::testing::Values(SortCase{"NumberFirstClickDescends", {0}, {12, 7, 3, 1}},
                      SortCase{"NameSortsByNumberDescendingFirst", {1}, {12, 7, 3, 1}},
                      SortCase{"NameSecondClickAscends", {1, 1}, {1, 3, 7, 12}},
                      // Sex ascending after a descending number sort: GBK byte order, empty first, equal
                      // texts keep the places the previous sort gave them (7 before 1).
                      SortCase{"SexInGbkOrderStable", {0, 2}, {12, 3, 7, 1}},
                      // Telephone descending: ties 12, 3, 1 keep their places from the listing order.
                      SortCase{"TelephoneTiesKeepPlaces", {3}, {1, 3, 12, 7}},
                      SortCase{"EmailFirstClickDescends", {5}, {7, 12, 1, 3}},
                      // E-mail descending, then mobile ascending: the direction follows the count of
                      // clicks, not the column.
                      SortCase{"EmailThenMobileFlipsDirection", {5, 4}, {12, 7, 3, 1}},
                      SortCase{"EmailIgnoresAsciiCase", {5, 5}, {3, 1, 12, 7}},
                      SortCase{"ThirdClickDescendsAgain", {5, 5, 1}, {12, 7, 3, 1}}),
    [](const ::testing::TestParamInfo<SortCase> &param) { return std::string(param.param.name); });

TEST(StaffSort, ComparisonFollowsTheCounterBeforeTheFirstClick)
{
    // A fresh state compares by number, descending: the state the first click sorts with.
    const StaffSort sort;
    EXPECT_GT(sort.compare(listed()[0], listed()[1]), 0);
    EXPECT_EQ(sort.compare(listed()[1], listed()[1]), 0);
}

} // namespace
