#pragma once

#include "studiodesk/core/login.h"
#include "studiodesk/core/loginthrottle.h"

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace sd {

namespace data {
class Database;
}

// The login at start-up. It closes with Accepted only after a successful login, which
// it has then recorded in appState() (staffDwid and rights); the caller adds the grant
// for staff 1 itself. Cancel, by the button or Escape, always closes with Rejected; the
// window's close box is refused after a failed OK until Cancel or a successful OK.
// After three wrong passwords OK stays disabled for a wait that grows with each one
// (LoginThrottle), and a line above the buttons counts its seconds down.
class LoginDialog final : public QDialog {
    Q_OBJECT

public:
    // Reads every staff row now; later changes to t_staff are not seen. `clock` times the
    // waits after wrong passwords.
    LoginDialog(data::Database &db, QWidget *owner, LoginThrottle::Clock clock = LoginThrottle::steadyClock());

    // The logged-in user, also written to appState(); 0 and no rights until then.
    int staffDwid() const { return m_logic.staffDwid(); }
    std::uint32_t rights() const { return m_logic.rights(); }

    // Refused while the close permission is cleared (the close box comes here too).
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showStaffName(const QString &typedNumber);
    void logIn();
    // OK and the countdown line as the wait before the next attempt stands now.
    void showWait();
    // Cancel and Escape close the dialog whatever the close permission.
    void cancel();

    LoginLogic m_logic;
    LoginThrottle m_throttle;
    bool m_closeAllowed = true;
    QLineEdit *m_staffNumberEdit = nullptr;
    QLabel *m_staffNameLabel = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QLabel *m_waitLabel = nullptr;
    QPushButton *m_okButton = nullptr;
    QTimer *m_waitTimer = nullptr;
};

} // namespace sd
