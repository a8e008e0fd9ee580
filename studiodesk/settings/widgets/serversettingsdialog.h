#pragma once

#include "studiodesk/settings/serversettings.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace sd {

// Edits the [DB_Server] section of Config.ini. New values take effect at the next start;
// the running connection is not touched.
class ServerSettingsDialog final : public QDialog {
    Q_OBJECT

public:
    // Builds the controls; nothing is read until askGuard().
    ServerSettingsDialog(QString iniPath, QWidget *owner = nullptr);

    // Asks for the guarding password and, when it matches, fills the boxes from
    // Config.ini. A cancelled or wrong answer ends the program (terminateProgram(0)) and
    // does not come back, so this only ever returns true. Showing the dialog asks first
    // if this has not been called yet, so the guard cannot be skipped.
    bool askGuard();

    void setVisible(bool visible) override;

private:
    void askPasswordAndLoad();
    void saveAndClose();
    void showSettings(const settings::ServerSettings &s);
    settings::ServerSettings shownSettings() const;
    QLineEdit *editOf(settings::ServerSettings::Field field) const;

    QLineEdit *m_hostEdit;
    QLineEdit *m_databaseNameEdit;
    QLineEdit *m_userNameEdit;
    QLineEdit *m_passwordEdit;
    QLineEdit *m_setupPasswordEdit; // guards this dialog
    QComboBox *m_engineCombo;
    QSpinBox *m_portSpin;

    QString m_iniPath;
    bool m_guardPassed = false;
};

} // namespace sd
