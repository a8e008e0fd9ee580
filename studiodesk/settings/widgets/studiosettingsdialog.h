#pragma once

#include "common/inifile.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace sd {

struct AppConfig;
class PictureField;

// Edits the studio's particulars and pictures, the photo root, the receipt printer and (on
// its second page) the automatic backup. OK
// puts the values into `config` at once and writes them to Config.ini; Cancel changes
// nothing.
class StudioSettingsDialog final : public QDialog {
    Q_OBJECT

public:
    // Opens Config.ini at `iniPath` and fills the controls from `config`, which must
    // outlive the dialog. The printers come from sd::printers().
    StudioSettingsDialog(QString iniPath, AppConfig &config, QWidget *owner = nullptr);

private:
    void loadSettings();
    void enablePrinterChoice();
    void browseForPhotoRoot();
    void enableBackupChoice();
    void browseForBackupFolder();
    void saveAndClose();

    QLineEdit *m_companyNameEdit;
    QLineEdit *m_addressEdit;
    QLineEdit *m_phoneEdit;
    QLineEdit *m_webEdit;
    QLineEdit *m_faxEdit;
    PictureField *m_logoField;
    PictureField *m_bannerField;
    QLineEdit *m_photoRootEdit; // changed only through the browse button
    QCheckBox *m_printReceiptCheck;
    QComboBox *m_receiptPrinterCombo; // installed printers
    QSpinBox *m_birthdayDaysSpin;     // the call list's days ahead
    QSpinBox *m_slotHoursSpin = nullptr;
    QTabWidget *m_pages;
    QCheckBox *m_backupAutoCheck;
    QLineEdit *m_backupFolderEdit; // empty: the default folder
    QPushButton *m_backupBrowse;
    QSpinBox *m_backupKeepSpin;

    AppConfig &m_config;
    IniFile m_ini;
};

} // namespace sd
