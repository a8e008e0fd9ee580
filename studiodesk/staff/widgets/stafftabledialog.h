#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/staff/stafftable.h"

#include <QDialog>

#include <memory>

class QModelIndex;
class QPushButton;
class QTableView;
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

    QTableView *DBGrid1 = nullptr;
    QWidget *Panel1 = nullptr;
    QPushButton *btDelete = nullptr;
    QPushButton *btClose = nullptr;
    // The "..." of the access cell: shown on that cell while it is the selected one.
    QToolButton *btRights = nullptr;

    StaffTable &table() { return *m_table; }

    // Handlers.
    void DBGrid1Enter(); // Enter in the grid or in a cell editor
    void DBGrid1TitleClick(int column);
    void DBGrid1EditButtonClick(); // the "..." of a cell
    void btDeleteClick();
    void btCloseClick();
    void Panel1Resize();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class StaffGrid;
    friend class StaffGridModel;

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
    bool m_syncing = false;
};

} // namespace sd::staff
