#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/staff/stafftable.h"

#include <QDialog>

#include <memory>

class QModelIndex;
class QToolButton;

namespace sd::staff {

class StaffGrid;
class StaffGridDelegate;
class StaffGridModel;

// "员工信息": the staff rows in an editable grid, written row by row as they are edited.
// The rules live in StaffTable; the window keeps the grid's cursor in step with it.
class StaffTableDialog final : public QDialog {
    Q_OBJECT

public:
    explicit StaffTableDialog(data::Database &db, QWidget *owner = nullptr);
    ~StaffTableDialog() override;

    StaffTable &table() { return *m_table; }

private:
    friend class StaffGrid;
    friend class StaffGridDelegate;
    friend class StaffGridModel;

    // Enter in the grid or in a cell editor: the table's Enter rule.
    void advanceOnEnter();
    void sortByColumn(int column);
    // The "..." of the access cell: the rights editor on the current row's mask.
    void editCurrentRights();
    void deleteCurrentRow();

    // Moves the table's cursor to `index` (posting what leaving demands); false when the
    // table refused and the grid must stay.
    bool mayMoveTo(const QModelIndex &index);
    // The grid's cursor arrived somewhere by a way mayMoveTo did not see.
    void gridCurrentChanged(const QModelIndex &current);
    // Puts the grid's cursor where the table's is.
    void syncCursor();
    void placeRightsButton();
    void setColumnWidths();

    std::unique_ptr<StaffTable> m_table;
    StaffGrid *m_grid = nullptr;
    StaffGridModel *m_model = nullptr;
    StaffGridDelegate *m_delegate = nullptr;
    // The "..." of the access cell: shown on that cell while it is the selected one.
    QToolButton *m_rightsButton = nullptr;
    bool m_syncing = false;
};

} // namespace sd::staff
