#pragma once

#include "studiodesk/settings/serversettings.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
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

    QLabel *Label1;
    QLineEdit *Edit1; // server address
    QLabel *Label2;
    QLineEdit *Edit2; // database name
    QLabel *Label3;
    QLineEdit *Edit3; // login name
    QLabel *Label4;
    QLineEdit *Edit4; // login password
    QFrame *Bevel1;
    QLabel *Label5;
    QLineEdit *Edit5; // guarding password
    QLabel *lbEngine;
    QComboBox *cbEngine;
    QLabel *lbPort;
    QSpinBox *edPort;
    QPushButton *btOk;
    QPushButton *btCancel;

private:
    void FormCreate();
    void btOkClick();
    void btCancelClick();
    void fill(const settings::ServerSettings &s);
    settings::ServerSettings collect() const;

    QString m_iniPath;
    bool m_guardPassed = false;
};

} // namespace sd
