#include "studiodesk/orders/ordersave.h"

#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/schema.h"

#include <optional>
#include <utility>

namespace sd::orders {

namespace {

// Posts tried in all before a change that keeps meeting changes to the very same values
// is reported as a conflict after all; each try follows another workstation's write.
constexpr int kPostAttempts = 3;

// `change`'s values set on the row as it is stored now: it leaves out what that row
// already holds.
data::EditRow rebased(const data::EditRow &change, const data::Record &now)
{
    data::EditRow row = data::EditRow::edit(change.table(), now);
    for (const data::EditRow::Change &ch : change.changes())
        row.set(ch.column->name, ch.value);
    return row;
}

// The columns of `change` that hold something else now than when it was read, and
// something else than `change` sets.
QStringList conflictingColumns(const data::EditRow &change, const data::EditRow &overNow, const data::Record &now)
{
    // The row as read with the stored values set: its changes are what the other
    // workstation wrote. EditRow's comparison is the one the post itself relies on.
    data::EditRow elsewhere = data::EditRow::edit(change.table(), change.original());
    for (const data::EditRow::Change &ch : change.changes())
        elsewhere.set(ch.column->name, now.value(ch.column->name));
    QStringList columns;
    for (const data::EditRow::Change &ch : change.changes()) {
        if (elsewhere.isChanged(ch.column->name) && overNow.isChanged(ch.column->name))
            columns.append(ch.column->name);
    }
    return columns;
}

} // namespace

OrderPost postOrderChange(data::Database &db, const data::EditRow &change)
{
    const int dwid = change.original().integer(u"dwid");
    // Nothing to write: the order is read, so that whoever shows it shows it as it is now.
    if (!change.hasChanges()) {
        std::optional<data::Record> now = data::sp_order_select_id(db, dwid);
        if (!now)
            return {OrderPost::Outcome::Deleted, {}, {}};
        return {OrderPost::Outcome::Saved, std::move(*now), {}};
    }
    data::EditRow attempt = change;
    for (int tried = 1;; ++tried) {
        try {
            return {OrderPost::Outcome::Saved, db.post(attempt), {}};
        } catch (const data::DatabaseError &error) {
            if (error.kind() != data::DatabaseError::Kind::Conflict)
                throw;
        }
        std::optional<data::Record> now = data::sp_order_select_id(db, dwid);
        if (!now)
            return {OrderPost::Outcome::Deleted, {}, {}};
        data::EditRow overNow = rebased(attempt, *now);
        QStringList conflicts = conflictingColumns(attempt, overNow, *now);
        if (!conflicts.isEmpty() || tried == kPostAttempts)
            return {OrderPost::Outcome::Conflict, std::move(*now), std::move(conflicts)};
        attempt = std::move(overNow);
    }
}

OrderSave::OrderSave(data::Database &db, data::Record order) : m_db(db), m_base(std::move(order)) {}

OrderSave::Result OrderSave::save(const OrderEditRecord &record)
{
    Result result;
    if (m_deleted) {
        result.outcome = OrderPost::Outcome::Deleted;
        return result;
    }
    const data::EditRow change = orderEditRow(m_base, record);
    OrderPost post = postOrderChange(m_db, change);
    result.outcome = post.outcome;
    switch (post.outcome) {
    case OrderPost::Outcome::Saved:
        m_base = post.row;
        break;
    case OrderPost::Outcome::Deleted:
        m_deleted = true;
        break;
    case OrderPost::Outcome::Conflict: {
        // What the other workstation changed, in the editor's own terms (a NULL it shows
        // as empty text or 0 is no change).
        result.theirs = editRecordFromOrder(post.row);
        const data::EditRow there = orderEditRow(m_base, result.theirs);
        result.merged = result.theirs;
        for (const QString &column : editedOrderColumns()) {
            if (change.isChanged(column))
                copyEditedColumn(record, result.merged, column);
            else if (there.isChanged(column))
                result.theirChanges.append(column);
        }
        result.conflicts = std::move(post.conflicts);
        m_base = post.row;
        break;
    }
    }
    result.row = std::move(post.row);
    return result;
}

QString saveConflictCaption()
{
    return QStringLiteral("保存冲突");
}

QString saveConflictMessage(const QStringList &both, const QStringList &theirsOnly)
{
    QString text = QStringLiteral("这个订单刚被其他电脑修改过,您的修改还没有保存。");
    const QString separator = QStringLiteral("、");
    if (!both.isEmpty())
        text += QStringLiteral("\n两边都改了:%1(其他电脑的内容显示在栏目下方)。").arg(both.join(separator));
    if (!theirsOnly.isEmpty())
        text += QStringLiteral("\n只有其他电脑改的栏目已经换成它的内容:%1。").arg(theirsOnly.join(separator));
    if (both.isEmpty())
        return text + QStringLiteral("\n请核对后再按“确定”保存。");
    return text +
           QStringLiteral("\n请核对后按“确定”保存现在填写的内容,或按“%1”采用它的内容。").arg(takeTheirsCaption());
}

QString takeTheirsCaption()
{
    return QStringLiteral("载入其他电脑的修改");
}

QString theirNoteText(const QString &value)
{
    return QStringLiteral("其他电脑: ") + value;
}

QString orderDeletedCaption()
{
    return QStringLiteral("订单已删除");
}

QString orderDeletedMessage()
{
    return QStringLiteral("这个订单已经在其他电脑上删除,您的修改不能保存。\n"
                          "需要的内容请先复制出来,然后按“取消”关闭。");
}

} // namespace sd::orders
