#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/record.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The staff table's rules without its window: the seven columns, the grid's cursor (row,
// column and the end-of-table flag), editing one row at a time and posting it, the two
// required fields, the delete question and the title-click sort.
namespace sd::staff {

enum TableColumn : int {
    TableDwid = 0,
    TableName,
    TablePasswd,
    TableAccess,
    TableAccount,
    TableAddress,
    TableTelephone,
};

inline constexpr int kTableColumnCount = 7;

struct TableColumnInfo {
    QString field; // the t_staff column behind the grid column
    QString title;
    int widthChars; // 0: the grid's default
};

// Grid column `column` (0 … 6).
const TableColumnInfo &tableColumn(int column);

// What the password column shows for a staff member who has a password. Neither the
// password nor its hash is ever shown; an empty cell means "no password".
QString passwordMask();

// What Enter does, decided from the selected grid column and the end-of-table flag.
enum class EnterMove {
    NextColumn,             // not on the last column
    FirstColumnThenAppend,  // on the last column, already past the last row
    FirstColumnThenAdvance, // on the last column otherwise
};
EnterMove enterMove(int selectedColumn, bool eof);

// A title click's order: the column and its direction as "<field> ASC" / "<field> DESC".
struct SortOrder {
    int column = TableDwid;
    bool ascending = true;
    QString text() const;
};

// The sort counter lives for the whole run of the program and is shared by every opening
// of the staff table and all its columns: an even count sorts ascending, an odd one
// descending.
std::uint32_t sortCounter();
void resetSortCounter(); // for tests
// Takes the counter for a click on `column`'s title, then counts the click.
SortOrder takeSortOrder(int column);

// The rows of t_staff as the grid edits them. At most one row is being changed at a time
// (the current one); it is written when the user leaves it, or leaves a column of an
// existing row. Messages and the delete question go through prompter().
class StaffTable final {
public:
    enum class State { Browse, Edit, Insert };

    // What the grid must redraw. Every call is made from within one of the table's own
    // operations, the "about to" ones before the rows change.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void rowAboutToBeInserted(int row) = 0;
        virtual void rowInserted(int row) = 0;
        virtual void rowAboutToBeRemoved(int row) = 0;
        virtual void rowRemoved(int row) = 0;
        virtual void rowsAboutToBeReordered() = 0;
        virtual void rowsReordered() = 0;
        virtual void rowChanged(int row) = 0;
        virtual void cursorChanged() = 0;
    };

    // Reads every row of t_staff, in the order the server returns them. Where `db` may not
    // write t_staff (the workstations' role on PostgreSQL), the first write asks for the
    // database owner's role and password and writes through that connection until the
    // table is closed.
    explicit StaffTable(data::Database &db);
    ~StaffTable();

    void setObserver(Observer *observer) { m_observer = observer; }

    int rowCount() const { return int(m_rows.size()); }
    int currentRow() const { return m_current; } // -1 while there is no row
    int selectedColumn() const { return m_column; }
    bool isEof() const { return m_eof; }
    State state() const { return m_state; }

    // The text the grid shows in a cell (the password as the mask).
    QString cellText(int row, int column) const;
    // The current row's rights mask, 0 when empty or when there is no row.
    std::uint32_t currentAccess() const;

    // Types `text` into `column` of the current row, which starts editing it (or a new row
    // when there is none). Numbers must be whole numbers; empty text clears the value. The
    // password column takes the new password in plain text and keeps only its hash; the
    // empty password means none. False when the text is no valid value (nothing changes).
    bool setCell(int column, const QString &text);

    // Selects another column. Leaving a column of an existing row being edited posts it;
    // false when that post was refused (the cursor is where the refusal put it).
    bool selectColumn(int column);
    // Makes `row` current, posting the row being left (a new row nobody typed into is
    // dropped instead). False when the post was refused and the cursor stayed.
    bool moveTo(int row);
    // Enter in the grid: enterMove() carried out.
    void enter();
    // Appends an empty row after posting the current one; it is posted when left.
    bool append();
    // Checks and writes the current row; true when nothing is pending afterwards. A
    // missing staff number or name is reported and selects its column; a refusal by the
    // database is reported with its text. Either way the row stays in editing.
    bool post();
    // Drops the changes of the current row; a new row disappears.
    void cancel();
    // Asks, then deletes the current row from t_staff at once. False when nothing was
    // deleted (No, or no row).
    bool deleteCurrent();
    // A click on `column`'s title: posts the current row, then sorts the rows shown (the
    // database is not touched) with takeSortOrder(). False when the post was refused; the
    // click is not counted then.
    bool sortBy(int column);
    const std::optional<SortOrder> &lastSort() const { return m_lastSort; }

    // The rights editor: `editor` gets the current mask and answers the new one, or
    // nullopt when cancelled. Acts only while the access column is selected. An existing
    // row is posted at once; a new row only takes the value. True when the mask was taken.
    using RightsEditor = std::function<std::optional<std::uint32_t>(std::uint32_t)>;
    bool rightsButton(const RightsEditor &editor);

private:
    QVariant valueAt(int row, const QString &field) const;
    void beginEdit();
    void beginInsert();
    bool leaveRow();
    void dropNewRow();
    void setCursor(int row, int column);
    void sortRows(const SortOrder &order);
    // The connection that may write t_staff; nullptr when the owner's was not given.
    data::Database *writer();

    data::Database &m_db;
    std::optional<bool> m_mayWrite;
    std::unique_ptr<data::Database> m_owner;
    data::RecordList m_rows; // a new row is an empty Record at the end
    std::optional<data::EditRow> m_edit;
    State m_state = State::Browse;
    int m_current = -1;
    int m_column = TableDwid;
    bool m_eof = true;
    std::optional<SortOrder> m_lastSort;
    Observer *m_observer = nullptr;
};

} // namespace sd::staff
