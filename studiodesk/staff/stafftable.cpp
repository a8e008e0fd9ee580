#include "studiodesk/staff/stafftable.h"

#include "common/gbk.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/staffaccess.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/staff/ownerlogin.h"

#include <QList>

#include <algorithm>
#include <array>

namespace sd::staff {

namespace {

// Only the parity matters, so an unsigned count that wraps keeps flipping the direction.
std::uint32_t g_sortCounter = 0;

const QString kInputErrorCaption = QStringLiteral("输入错误");

bool isEmptyValue(const QVariant &v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool aEmpty = isEmptyValue(a);
    const bool bEmpty = isEmptyValue(b);
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty;
    return a == b;
}

bool isNumberColumn(int column)
{
    return column == TableDwid || column == TableAccess;
}

// Negative when `a` sorts before `b`: an empty value first, numbers by value, texts by
// their GBK bytes as the studio's other lists sort them.
int compareValues(int column, const QVariant &a, const QVariant &b)
{
    const bool aEmpty = isEmptyValue(a);
    const bool bEmpty = isEmptyValue(b);
    if (aEmpty || bEmpty)
        return int(bEmpty) - int(aEmpty);
    if (isNumberColumn(column)) {
        const int x = a.toInt();
        const int y = b.toInt();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return gbk::compare(a.toString(), b.toString());
}

} // namespace

const TableColumnInfo &tableColumn(int column)
{
    static const std::array<TableColumnInfo, kTableColumnCount> columns{{
        {QStringLiteral("dwid"), QStringLiteral("工号"), 0},
        {QStringLiteral("name"), QStringLiteral("姓名"), 20},
        {QStringLiteral("passwd"), QStringLiteral("密码"), 20},
        {QStringLiteral("access"), QStringLiteral("权限"), 0},
        {QStringLiteral("account"), QStringLiteral("银行账号"), 30},
        {QStringLiteral("address"), QStringLiteral("地址"), 20},
        {QStringLiteral("telephone"), QStringLiteral("电话号码"), 20},
    }};
    return columns.at(static_cast<std::size_t>(std::clamp(column, 0, kTableColumnCount - 1)));
}

QString passwordMask()
{
    return QStringLiteral("******");
}

EnterMove enterMove(int selectedColumn, bool eof)
{
    if (selectedColumn < kTableColumnCount - 1)
        return EnterMove::NextColumn;
    return eof ? EnterMove::FirstColumnThenAppend : EnterMove::FirstColumnThenAdvance;
}

QString SortOrder::text() const
{
    return (ascending ? QStringLiteral("%1 ASC") : QStringLiteral("%1 DESC")).arg(tableColumn(column).field);
}

std::uint32_t sortCounter()
{
    return g_sortCounter;
}

void resetSortCounter()
{
    g_sortCounter = 0;
}

SortOrder takeSortOrder(int column)
{
    const SortOrder order{column, g_sortCounter % 2 == 0};
    ++g_sortCounter;
    return order;
}

StaffTable::StaffTable(data::Database &db) : m_db(db), m_rows(data::allStaff(db))
{
    if (!m_rows.isEmpty()) {
        m_current = 0;
        m_eof = false;
    }
}

StaffTable::~StaffTable() = default;

data::Database *StaffTable::writer()
{
    if (!m_mayWrite)
        m_mayWrite = data::mayWriteStaff(m_db);
    if (*m_mayWrite)
        return &m_db;
    if (!m_owner)
        m_owner = openOwnerConnection(m_db.settings());
    return m_owner.get();
}

QVariant StaffTable::valueAt(int row, const QString &field) const
{
    if (row < 0 || row >= rowCount())
        return {};
    if (row == m_current && m_edit)
        return m_edit->value(field);
    const data::Record &record = m_rows.at(row);
    return record.isEmpty() || !record.has(field) ? QVariant() : record.value(field);
}

QString StaffTable::cellText(int row, int column) const
{
    const QVariant v = valueAt(row, tableColumn(column).field);
    if (isEmptyValue(v))
        return {};
    if (column == TablePasswd)
        return passwordMask();
    if (isNumberColumn(column))
        return QString::number(v.toInt());
    return v.toString();
}

std::uint32_t StaffTable::currentAccess() const
{
    return static_cast<std::uint32_t>(valueAt(m_current, tableColumn(TableAccess).field).toInt());
}

void StaffTable::setCursor(int row, int column)
{
    if (row == m_current && column == m_column)
        return;
    m_current = row;
    m_column = column;
    if (m_observer)
        m_observer->cursorChanged();
}

void StaffTable::beginEdit()
{
    m_edit = data::EditRow::edit(data::staffTable(), m_rows.at(m_current));
    m_state = State::Edit;
}

void StaffTable::beginInsert()
{
    const int row = rowCount();
    if (m_observer)
        m_observer->rowAboutToBeInserted(row);
    m_rows.append(data::Record());
    m_edit = data::EditRow::append(data::staffTable());
    m_state = State::Insert;
    m_eof = false;
    if (m_observer)
        m_observer->rowInserted(row);
    setCursor(row, m_column);
}

bool StaffTable::setCell(int column, const QString &text)
{
    const QString &field = tableColumn(column).field;
    QVariant value;
    if (isNumberColumn(column)) {
        const QString number = text.trimmed();
        if (!number.isEmpty()) {
            bool ok = false;
            const int n = number.toInt(&ok, 10);
            if (!ok)
                return false;
            value = n;
        }
    } else if (column == TablePasswd) {
        // Hashed at once, so the typed password is held nowhere.
        value = data::hashStaffPassword(m_db, text);
    } else if (!text.isEmpty()) {
        value = text;
    }
    // Retyping what is there changes nothing (a salted hash always differs, so only the
    // empty password can compare equal).
    if (sameValue(valueAt(m_current, field), value))
        return true;
    if (m_current < 0)
        beginInsert();
    else if (m_state == State::Browse)
        beginEdit();
    m_edit->set(field, value);
    if (m_observer)
        m_observer->rowChanged(m_current);
    return true;
}

bool StaffTable::post()
{
    if (m_state == State::Browse)
        return true;
    if (isEmptyValue(m_edit->value(u"dwid"))) {
        prompter().message(QStringLiteral("员工工号是必须填写的"), kInputErrorCaption, MessageIcon::Error);
        setCursor(m_current, TableDwid);
        return false;
    }
    if (isEmptyValue(m_edit->value(u"name"))) {
        prompter().message(QStringLiteral("员工姓名是必须填写的"), kInputErrorCaption, MessageIcon::Error);
        setCursor(m_current, TableName);
        return false;
    }
    data::Database *db = writer();
    if (db == nullptr)
        return false;
    try {
        m_rows[m_current] = data::postStaff(*db, m_db, *m_edit);
    } catch (const data::DatabaseError &e) {
        prompter().message(QStringLiteral("operation error,the information is %1").arg(e.message()),
                           QStringLiteral("error"), MessageIcon::Error);
        return false;
    }
    m_edit.reset();
    m_state = State::Browse;
    if (m_observer)
        m_observer->rowChanged(m_current);
    return true;
}

void StaffTable::dropNewRow()
{
    const int row = m_current;
    m_edit.reset();
    m_state = State::Browse;
    if (m_observer)
        m_observer->rowAboutToBeRemoved(row);
    m_rows.removeAt(row);
    if (m_observer)
        m_observer->rowRemoved(row);
    // Back on the row that was current before the append: the last one.
    m_eof = m_rows.isEmpty();
    setCursor(rowCount() - 1, m_column);
}

void StaffTable::cancel()
{
    if (m_state == State::Insert) {
        dropNewRow();
        return;
    }
    if (m_state == State::Edit) {
        m_edit.reset();
        m_state = State::Browse;
        if (m_observer)
            m_observer->rowChanged(m_current);
    }
}

bool StaffTable::leaveRow()
{
    if (m_state == State::Browse)
        return true;
    // Nothing typed: there is nothing to write, and a new row is not worth keeping.
    if (!m_edit->hasChanges()) {
        cancel();
        return true;
    }
    return post();
}

bool StaffTable::selectColumn(int column)
{
    if (column == m_column)
        return true;
    if (m_state == State::Edit && !leaveRow())
        return false;
    setCursor(m_current, column);
    return true;
}

bool StaffTable::moveTo(int row)
{
    if (row == m_current || row < 0 || row >= rowCount())
        return row == m_current;
    const bool leavingNewRow = m_state == State::Insert;
    if (!leaveRow())
        return false;
    // Dropping an untouched new row (always the last one) leaves the rows above in place.
    if (leavingNewRow && row >= rowCount())
        return false;
    m_eof = false;
    setCursor(row, m_column);
    return true;
}

bool StaffTable::append()
{
    if (!leaveRow())
        return false;
    beginInsert();
    return true;
}

void StaffTable::enter()
{
    switch (enterMove(m_column, m_eof)) {
    case EnterMove::NextColumn:
        selectColumn(m_column + 1);
        return;
    case EnterMove::FirstColumnThenAppend:
        if (selectColumn(TableDwid))
            append();
        return;
    case EnterMove::FirstColumnThenAdvance:
        if (!selectColumn(TableDwid) || !leaveRow())
            return;
        if (m_current >= rowCount() - 1)
            m_eof = true;
        else
            setCursor(m_current + 1, m_column);
        return;
    }
}

bool StaffTable::deleteCurrent()
{
    if (m_current < 0)
        return false;
    if (!prompter().question(QStringLiteral("警告,删除该记录将无法恢复,\n确认要删除吗?"), QStringLiteral("警告")))
        return false;
    if (m_state == State::Insert) {
        dropNewRow();
        return true;
    }
    data::Database *db = writer();
    if (db == nullptr)
        return false;
    m_edit.reset();
    m_state = State::Browse;
    const int row = m_current;
    db->remove(data::staffTable(), m_rows.at(row));
    if (m_observer)
        m_observer->rowAboutToBeRemoved(row);
    m_rows.removeAt(row);
    if (m_observer)
        m_observer->rowRemoved(row);
    m_eof = m_rows.isEmpty();
    // The row after the deleted one takes its place; after the last, the one before.
    setCursor(std::min(row, rowCount() - 1), m_column);
    return true;
}

void StaffTable::sortRows(const SortOrder &order)
{
    const QString &field = tableColumn(order.column).field;
    QList<int> positions(m_rows.size());
    for (int i = 0; i < rowCount(); ++i)
        positions[i] = i;
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        const int c = compareValues(order.column, valueAt(a, field), valueAt(b, field));
        return order.ascending ? c < 0 : c > 0;
    });
    data::RecordList sorted;
    sorted.reserve(m_rows.size());
    int current = -1;
    for (int i = 0; i < rowCount(); ++i) {
        sorted.append(m_rows.at(positions.at(i)));
        if (positions.at(i) == m_current)
            current = i;
    }
    m_rows = std::move(sorted);
    // The cursor stays on its row, wherever the row went.
    m_current = current;
}

bool StaffTable::sortBy(int column)
{
    if (!leaveRow())
        return false;
    const SortOrder order = takeSortOrder(column);
    m_lastSort = order;
    if (m_observer)
        m_observer->rowsAboutToBeReordered();
    sortRows(order);
    m_eof = m_rows.isEmpty();
    if (m_observer) {
        m_observer->rowsReordered();
        m_observer->cursorChanged();
    }
    return true;
}

bool StaffTable::rightsButton(const RightsEditor &editor)
{
    if (m_column != TableAccess)
        return false;
    const std::optional<std::uint32_t> mask = editor(currentAccess());
    if (!mask)
        return false;
    if (m_current < 0)
        beginInsert();
    else if (m_state == State::Browse)
        beginEdit();
    m_edit->set(u"access", static_cast<int>(*mask));
    if (m_observer)
        m_observer->rowChanged(m_current);
    if (m_state == State::Edit)
        post();
    return true;
}

} // namespace sd::staff
