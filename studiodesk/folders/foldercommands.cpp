#include "studiodesk/folders/foldercommands.h"

#include "common/gbk.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/statements.h"

#include <utility>

namespace sd::folders {

namespace {

const QString kError = QStringLiteral("错误");

Notice error(const QString &text)
{
    return {text, kError, MessageIcon::Error};
}

// The text's refusal when it exceeds the width of `column` in t_folder.
std::optional<Notice> tooLong(QStringView column, const QString &text)
{
    const data::Column &c = *data::folderTable().column(column);
    const qsizetype bytes = gbk::byteLength(text);
    if (bytes <= c.width)
        return std::nullopt;
    return error(QStringLiteral("“%1”最多只能有%2个字节(%3个汉字),现在有%4个字节,没有保存。")
                     .arg(c.label())
                     .arg(c.width)
                     .arg(c.width / 2)
                     .arg(bytes));
}

StoreResult store(data::Database &db, int dwid, const QString &folderName, const QString *remark)
{
    if (std::optional<Notice> refused = widthRefusal(folderName, remark ? *remark : QString()))
        return {StoreOutcome::TooLong, std::move(refused)};
    const std::optional<data::Record> row = openFolderRow(db, dwid);
    if (!row)
        return {StoreOutcome::RowMissing, rowMissingNotice()};
    data::EditRow edit = data::EditRow::edit(data::folderTable(), *row);
    edit.set(u"folder_name", folderName);
    if (remark)
        edit.set(u"remark", *remark);
    db.post(edit);
    return {StoreOutcome::Stored, std::nullopt};
}

} // namespace

void show(const Notice &notice)
{
    prompter().message(notice.text, notice.caption, notice.icon);
}

QString newFolderName(const QStringList &captionsInTreeOrder)
{
    const QStringList taken = captionsInTreeOrder.mid(1);
    // With k captions at most k numbers are taken, so one of 1 … k+1 is always free.
    for (qsizetype n = 1;; ++n) {
        const QString name = QStringLiteral("新建文件夹%1").arg(n);
        if (!taken.contains(name, Qt::CaseSensitive))
            return name;
    }
}

std::optional<Notice> addRefusal(const FolderRecord &target)
{
    if (!allowsSubFolder(target.type))
        return error(QStringLiteral("不能在根目录上建立文件夹"));
    return std::nullopt;
}

std::optional<Notice> deleteRefusal(const FolderRecord &target, bool hasChildNodes)
{
    if (hasChildNodes)
        return notEmptyNotice();
    if (!canBeDeleted(target.type))
        return error(QStringLiteral("您不能删除系统文件夹"));
    return std::nullopt;
}

std::optional<Notice> propertiesRefusal(const FolderRecord &target)
{
    if (!hasProperties(target.type))
        return Notice{QStringLiteral("该目录没有属性"), QStringLiteral("注意"), MessageIcon::Information};
    return std::nullopt;
}

std::optional<Notice> widthRefusal(const QString &folderName, const QString &remark)
{
    if (std::optional<Notice> refused = tooLong(u"folder_name", folderName))
        return refused;
    return tooLong(u"remark", remark);
}

Notice notEmptyNotice()
{
    return error(QStringLiteral("不能删除非空的文件夹"));
}

Notice rowMissingNotice()
{
    // An error caption over the information icon, as the studio has always seen it.
    return {QStringLiteral("不能修改该属性"), kError, MessageIcon::Information};
}

QString deleteQuestion()
{
    return QStringLiteral("通常情况下，不建议删除文件夹，确认要删除吗？");
}

QString deleteQuestionCaption()
{
    return QStringLiteral("确认");
}

std::optional<data::Record> openFolderRow(data::Database &db, int dwid)
{
    return data::folderById(db, dwid);
}

FolderRecord appendNewFolder(data::Database &db, const FolderRecord &target, const QString &name)
{
    // symbol, area and remark are left to the column defaults; symbol must come back 0,
    // or the folder would be missing from the tree at the next start.
    data::EditRow row = data::EditRow::append(data::folderTable());
    row.set(u"parent_dwid", target.dwid);
    row.set(u"folder_name", name);
    row.set(u"status", target.status);
    row.set(u"selectedindex", kNewFolderSelectedImage);
    row.set(u"imageindex", kNewFolderImage);
    row.set(u"type", kUserFolderType);
    return fromRow(db.post(row));
}

DeleteResult deleteFolder(data::Database &db, const FolderRecord &target, bool hasChildNodes,
                          const std::function<bool()> &confirm)
{
    if (std::optional<Notice> refused = deleteRefusal(target, hasChildNodes))
        return {false, std::move(refused)};
    const std::optional<data::Record> row = openFolderRow(db, target.dwid);
    if (!row)
        return {};
    // The tree knows only the sub-folders it loaded; the database also knows the orders.
    if (data::sp_folder_can_delete(db, target.dwid) != 0)
        return {false, notEmptyNotice()};
    if (!confirm())
        return {};
    data::EditRow edit = data::EditRow::edit(data::folderTable(), *row);
    edit.set(u"symbol", kDeletedFolderSymbol);
    db.post(edit);
    return {true, std::nullopt};
}

StoreResult storeFolderProperties(data::Database &db, const FolderRecord &record)
{
    return store(db, record.dwid, record.folder_name, &record.remark);
}

StoreResult storeFolderName(data::Database &db, int dwid, const QString &folderName)
{
    return store(db, dwid, folderName, nullptr);
}

} // namespace sd::folders
