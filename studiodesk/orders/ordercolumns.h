#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The sixteen columns that both order lists show, in their order on screen.
namespace sd::orders {

enum OrderColumn : int {
    ColDwid = 0,
    ColPhotoFolder,
    ColBabyName,
    ColBabySex,
    ColBirthday,
    ColPaisheDate,
    ColDesigner,
    ColStageDays,
    ColLinkMan,
    ColTel,
    ColAddress,
    ColQQ,
    ColMSN,
    ColEmail,
    ColSubmitDate,
    ColRemark,
};

inline constexpr int kOrderColumnCount = 16;

// The designer's name is shown with at most this many GBK bytes.
inline constexpr qsizetype kDesignerNameBytes = 20;

// What column 1 reads when the order's photo folder exists.
inline constexpr char kPhotoFolderYes[] = "Yes";

// What a column's cells are, for an export that writes numbers and dates as such. A Date
// column shows the day, and its time when that is not midnight (valueText).
enum class ColumnKind { Text, Integer, Date };

// A column that one node's list shows after the sixteen (the call list's milestone and
// its date): per row its text and the number it sorts by, for a Date column the day's
// Julian day.
struct ExtraCell {
    QString text;
    int sortValue = 0;
};
struct ExtraColumns {
    QStringList captions;
    // By caption; a caption without one is Text.
    QList<ColumnKind> kinds;
    // One entry per listed row, in the order of the rows; each with a cell per caption.
    std::vector<std::vector<ExtraCell>> rows;
};

QString orderColumnCaption(int column);
// The width in pixels a column starts with, and the least the order number's column is
// given: that column grows to its widest number, which it never cuts short.
int orderColumnWidth(int column);

ColumnKind orderColumnKind(int column);

// The order number and the day count sort as integers, every other column as text.
constexpr bool sortsAsInteger(int column)
{
    return column == ColDwid || column == ColStageDays;
}

} // namespace sd::orders
