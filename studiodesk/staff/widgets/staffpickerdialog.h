#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/staff/staffchooser.h"

#include <QDialog>

#include <optional>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace sd::staff {

// The staff chooser: a modal list of t_staff from which the user picks one member.
class StaffPickerDialog final : public QDialog {
    Q_OBJECT
public:
    // `staffDwid` receives the chosen number on OK with a row selected, and is left as it
    // is otherwise.
    StaffPickerDialog(data::Database &db, int &staffDwid, QWidget *owner = nullptr);

    // The number OK returned; nullopt before OK, after Cancel and after OK without a
    // selected row.
    std::optional<int> chosen() const { return m_chosen; }

    // The staff number of the first selected row in display order; nullopt when none is
    // selected.
    std::optional<int> selectedDwid() const;

private:
    void fillList(data::Database &db);
    void sortByColumn(int column);
    void enableOkForSelection();
    void acceptSelectedStaff();

    QTreeWidget *m_staffList = nullptr;
    QPushButton *m_okButton = nullptr;
    int &m_staffDwid;
    std::optional<int> m_chosen;
    // The rows in display order, beside the list's items.
    std::vector<StaffRow> m_rows;
    StaffSort m_sort;
};

// Shows the chooser modally: the chosen number, or nullopt for Cancel and for OK without a
// selected row.
std::optional<int> chooseStaff(data::Database &db, QWidget *owner);

} // namespace sd::staff
