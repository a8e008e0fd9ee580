#pragma once

#include "data/database.h"

#include <QDialog>

#include <optional>

namespace sd::staff {

// The staff chooser: a modal list of t_staff from which the user picks one member.
class TfmSelectStaff final : public QDialog {
    Q_OBJECT
public:
    // `staffDwid` receives the chosen number on OK with a row selected, and is left as it
    // is otherwise.
    TfmSelectStaff(data::Database &db, int &staffDwid, QWidget *owner = nullptr);
};

// Shows the chooser modally: the chosen number, or nullopt for Cancel and for OK without a
// selected row.
std::optional<int> chooseStaff(data::Database &db, QWidget *owner);

} // namespace sd::staff
