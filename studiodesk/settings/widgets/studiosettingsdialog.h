#pragma once

#include "common/inifile.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace sd {

struct AppConfig;

// Edits the studio's particulars, the photo root and the receipt printer. OK puts the
// values into `config` at once and writes them to Config.ini; Cancel changes nothing.
class StudioSettingsDialog final : public QDialog {
    Q_OBJECT

public:
    // Opens Config.ini at `iniPath` and fills the controls from `config`, which must
    // outlive the dialog. The printers come from sd::printers().
    StudioSettingsDialog(QString iniPath, AppConfig &config, QWidget *owner = nullptr);

    QTabWidget *PageControl1;
    QWidget *TabSheet1; // "基本"
    QLabel *Label2;
    QLineEdit *Edit1; // company name
    QLabel *Label3;
    QLineEdit *Edit2; // address
    QLabel *Label4;
    QLineEdit *Edit3; // telephone
    QLabel *Label5;
    QLineEdit *Edit4; // web address
    QFrame *Bevel1;
    QLabel *Label1;
    QLineEdit *Edit5; // photo root, changed only through btBrowse
    QPushButton *btBrowse;
    QFrame *Bevel2;
    QCheckBox *CheckBox1;
    QLabel *Label6;
    QComboBox *ComboBox2; // installed printers
    QPushButton *btOk;
    QPushButton *btCancel;

private:
    void FormCreate();
    void CheckBox1Click();
    void btBrowseClick();
    void btOkClick();

    AppConfig &m_config;
    IniFile m_ini;
};

} // namespace sd
