#include "studiodesk/folders/folderrecord.h"

namespace sd::folders {

FolderRecord fromRow(const data::Record &row)
{
    FolderRecord r;
    r.type = row.integer(u"type");
    r.dwid = row.integer(u"dwid");
    r.folder_name = row.text(u"folder_name");
    r.remark = row.text(u"remark");
    r.status = row.integer(u"status");
    r.selectedindex = row.integer(u"selectedindex");
    r.imageindex = row.integer(u"imageindex");
    return r;
}

namespace {

FolderRecord fixedFolder(int dwid, const QString &caption)
{
    FolderRecord r;
    r.type = kFixedFolderType;
    r.dwid = dwid;
    r.folder_name = caption;
    r.status = 8;
    r.selectedindex = kFixedFolderImage;
    r.imageindex = kFixedFolderImage;
    return r;
}

} // namespace

FolderRecord fixedOrdersFolder()
{
    return fixedFolder(kOrdersFolderDwid, QStringLiteral("订单管理"));
}

FolderRecord fixedOverdueFolder()
{
    return fixedFolder(kOverdueFolderDwid, QStringLiteral("超期警告"));
}

FolderRecord fixedCallListFolder(int days)
{
    return fixedFolder(kCallListFolderDwid, QStringLiteral("生日提醒 (%1天)").arg(days));
}

} // namespace sd::folders
