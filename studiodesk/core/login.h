#pragma once

#include "studiodesk/data/record.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace sd {

// The rules of the login dialog over the staff rows read when it opened. It only answers;
// the dialog shows the answers and records a successful login in appState().
class LoginLogic final {
public:
    // Whether a password is the one of a staff number; it may throw DatabaseError.
    using PasswordCheck = std::function<bool(int dwid, const QString &password)>;

    // `staff`: the rows of t_staff (data::allStaff); they are not read again, so changes
    // made elsewhere while the dialog is open are not seen. `check` answers for the
    // password (data::checkStaffPassword, which on PostgreSQL asks the server).
    LoginLogic(data::RecordList staff, PasswordCheck check);

    // The typed staff number changed: the name to show. Leading zeros are fine ("003" is
    // staff 3). Text that is no number, or a number of no staff row, shows nothing; an
    // unknown number leaves the current row where it was.
    QString typedNumberChanged(const QString &text);
    const QString &shownName() const { return m_shownName; }

    enum class Outcome { NeedStaffNumber, WrongPassword, LoggedIn };
    // NeedStaffNumber while no name is shown (also for a staff row without a name).
    // Otherwise `password` is checked for the current row's staff number; an empty or NULL
    // stored value takes the empty password only. A DatabaseError of the check passes on.
    Outcome tryLogin(const QString &password);

    // The logged-in user, valid after tryLogin answered LoggedIn; 0 and no rights before.
    int staffDwid() const { return m_staffDwid; }
    // A copy of the row's access, or every bit for staff 3.
    std::uint32_t rights() const { return m_rights; }

private:
    data::RecordList m_staff;
    PasswordCheck m_check;
    qsizetype m_current = -1; // index into m_staff; -1 before any known number was typed
    QString m_shownName;
    int m_staffDwid = 0;
    std::uint32_t m_rights = 0;
};

} // namespace sd
