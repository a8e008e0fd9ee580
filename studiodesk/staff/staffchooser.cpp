#include "studiodesk/staff/staffchooser.h"

#include "common/gbk.h"

#include <algorithm>
#include <numeric>

namespace sd::staff {

namespace {

struct ColumnInfo {
    const char16_t *caption;
    int width;
};

constexpr std::array<ColumnInfo, kStaffColumnCount> kColumns = {{
    {u"工号", 60},
    {u"姓名", 100},
    {u"性别", 100},
    {u"联系电话", 100},
    {u"移动电话", 100},
    {u"电子邮件", 150},
}};

bool validColumn(int column)
{
    return column >= 0 && column < kStaffColumnCount;
}

} // namespace

QString staffColumnCaption(int column)
{
    return validColumn(column) ? QString::fromUtf16(kColumns[static_cast<std::size_t>(column)].caption) : QString();
}

int staffColumnWidth(int column)
{
    return validColumn(column) ? kColumns[static_cast<std::size_t>(column)].width : 0;
}

StaffRow staffRow(const data::Record &staff)
{
    StaffRow row;
    row.dwid = staff.integer(u"dwid");
    row.texts = {QString::number(row.dwid), staff.text(u"name"),        staff.text(u"sex"),
                 staff.text(u"telephone"),  staff.text(u"mobilephone"), staff.text(u"email")};
    return row;
}

std::vector<StaffRow> staffRows(const data::RecordList &staff)
{
    std::vector<StaffRow> rows;
    rows.reserve(static_cast<std::size_t>(staff.size()));
    for (const data::Record &r : staff)
        rows.push_back(staffRow(r));
    return rows;
}

int StaffSort::compare(const StaffRow &a, const StaffRow &b) const
{
    int c = 0;
    if (m_column == ColStaffDwid || m_column == ColStaffName || !validColumn(m_column)) {
        c = a.dwid < b.dwid ? -1 : (a.dwid > b.dwid ? 1 : 0);
    } else {
        const auto i = static_cast<std::size_t>(m_column);
        const int r = gbk::compare(a.texts[i], b.texts[i]);
        c = r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    return ascending() ? c : -c;
}

std::vector<int> StaffSort::click(int column, const std::vector<StaffRow> &rows)
{
    m_column = column;
    std::vector<int> positions(rows.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        return compare(rows[static_cast<std::size_t>(a)], rows[static_cast<std::size_t>(b)]) < 0;
    });
    ++m_counter;
    return positions;
}

} // namespace sd::staff
