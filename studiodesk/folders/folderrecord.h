#pragma once

#include "studiodesk/data/record.h"

#include <QString>

namespace sd::folders {

// What a tree node keeps of its t_folder row, for as long as the node exists.
struct FolderRecord {
    int type = 0;
    int dwid = 0;
    QString folder_name;
    QString remark;
    int status = 0;
    int selectedindex = 0;
    int imageindex = 0;

    friend bool operator==(const FolderRecord &, const FolderRecord &) = default;
};

// A t_folder row; NULL columns read as 0 or empty text.
FolderRecord fromRow(const data::Record &row);

// Folder kinds as stored in `type`.
inline constexpr int kFixedFolderType = 6;   // the top folders the client builds itself
inline constexpr int kSystemFolderType = 10; // the work-flow stages shipped with the database
inline constexpr int kUserFolderType = 30;   // folders the studio makes

// Folder numbers of the fixed top folders; the stored folders hang below 3.
inline constexpr int kOrdersFolderDwid = 3;
inline constexpr int kOverdueFolderDwid = 4;
inline constexpr int kCallListFolderDwid = 5;

// Picture numbers of the main window's image list.
inline constexpr int kFixedFolderImage = 4;
inline constexpr int kNewFolderImage = 8;
inline constexpr int kNewFolderSelectedImage = 5;

// "订单管理", "超期警告" and "生日提醒 (N天)", the call list of the next `days` days; never
// stored.
FolderRecord fixedOrdersFolder();
FolderRecord fixedOverdueFolder();
FolderRecord fixedCallListFolder(int days);

// What the commands allow on a folder of a given type.
constexpr bool listsOrders(int type)
{
    return type == kFixedFolderType || type == kSystemFolderType || type == kUserFolderType;
}
constexpr bool acceptsOrderDrop(int type)
{
    return type == kSystemFolderType || type == kUserFolderType;
}
constexpr bool hasProperties(int type)
{
    return type >= kUserFolderType;
}
constexpr bool canBeDeleted(int type)
{
    return type >= kUserFolderType;
}
constexpr bool allowsSubFolder(int type)
{
    return type != kFixedFolderType;
}

} // namespace sd::folders
