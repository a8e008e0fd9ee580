#pragma once

#include "studiodesk/data/record.h"

#include <QString>

#include <array>
#include <vector>

// What the staff chooser shows and how its column titles sort it, without any window.
namespace sd::staff {

enum StaffColumn : int {
    ColStaffDwid = 0,
    ColStaffName,
    ColStaffSex,
    ColStaffTelephone,
    ColStaffMobile,
    ColStaffEmail,
};

inline constexpr int kStaffColumnCount = 6;

QString staffColumnCaption(int column);
// Widths in pixels.
int staffColumnWidth(int column);

// One line of the chooser: the staff number it returns and the six texts it shows.
struct StaffRow {
    int dwid = 0;
    std::array<QString, kStaffColumnCount> texts;
};

// A row of t_staff as the chooser shows it.
StaffRow staffRow(const data::Record &staff);
std::vector<StaffRow> staffRows(const data::RecordList &staff);

// The chooser's sort state: the column title clicked last and the number of clicks so
// far. The count alone decides the direction, so the first click sorts descending and
// every further click, on any title, flips it.
class StaffSort final {
public:
    int column() const { return m_column; }
    int counter() const { return m_counter; }
    bool ascending() const { return m_counter % 2 != 0; }

    // Negative when `a` stands before `b` in the present column and direction. The number
    // and the name both sort by staff number; the other columns by their GBK bytes with
    // ASCII letters taken without case.
    int compare(const StaffRow &a, const StaffRow &b) const;

    // A click on the title of `column`: it becomes the sort column, `rows` are sorted
    // with compare() (rows that compare equal keep their places), and then the click is
    // counted. Gives for each place in the list the index in `rows` of the row now there.
    std::vector<int> click(int column, const std::vector<StaffRow> &rows);

private:
    int m_column = 0;
    int m_counter = 0;
};

} // namespace sd::staff
