#include "studiodesk/settings/widgets/studiosettingsdialog.h"

#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/desktop.h"
#include "studiodesk/core/printers.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/settings/configtext.h"
#include "studiodesk/settings/systemsettings.h"
#include "studiodesk/settings/widgets/picturefield.h"
#include "studiodesk/ui/dialogframe.h"
#include "studiodesk/ui/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sd {

namespace {

QLineEdit *edit(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QFrame *bevel(const QString &name, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

StudioSettingsDialog::StudioSettingsDialog(QString iniPath, AppConfig &config, QWidget *owner)
    : QDialog(owner), m_config(config), m_ini(std::move(iniPath))
{
    ui::frameDialog(*this, QStringLiteral("fmSetting"), QStringLiteral("系统设定"));

    m_pages = new QTabWidget(this);
    QTabWidget *pages = m_pages;
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto *general = new QWidget(pages);
    general->setObjectName(QStringLiteral("TabSheet1"));
    pages->addTab(general, QStringLiteral("基本"));

    m_companyNameEdit = edit(QStringLiteral("Edit1"), general);
    m_addressEdit = edit(QStringLiteral("Edit2"), general);
    m_phoneEdit = edit(QStringLiteral("Edit3"), general);
    m_webEdit = edit(QStringLiteral("Edit4"), general);
    m_faxEdit = edit(QStringLiteral("Edit6"), general);
    // Previews at about half the size the pictures print at.
    m_logoField = new PictureField(
        {QStringLiteral("Edit7"), QStringLiteral("btLogo"), QStringLiteral("btNoLogo"), QStringLiteral("imgLogo")},
        QStringLiteral("选择标志图片"), QSize(170, 34), general);
    m_bannerField = new PictureField({QStringLiteral("Edit8"), QStringLiteral("btBanner"), QStringLiteral("btNoBanner"),
                                      QStringLiteral("imgBanner")},
                                     QStringLiteral("选择横幅图片"), QSize(336, 58), general);

    m_photoRootEdit = edit(QStringLiteral("Edit5"), general);
    // A typed path could name a folder that does not exist; only the browser sets it.
    m_photoRootEdit->setEnabled(false);
    QPalette menuBar = m_photoRootEdit->palette();
    menuBar.setColor(QPalette::Disabled, QPalette::Base, menuBar.color(QPalette::Active, QPalette::Button));
    m_photoRootEdit->setPalette(menuBar);
    auto *browse = new QPushButton(QStringLiteral("..."), general);
    browse->setObjectName(QStringLiteral("btBrowse"));
    browse->setAutoDefault(false);
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);

    m_printReceiptCheck = new QCheckBox(QStringLiteral("打印收银条"), general);
    m_printReceiptCheck->setObjectName(QStringLiteral("CheckBox1"));
    m_receiptPrinterCombo = new QComboBox(general);
    m_receiptPrinterCombo->setObjectName(QStringLiteral("ComboBox2"));
    m_receiptPrinterCombo->setEditable(false);
    m_receiptPrinterCombo->setMinimumContentsLength(24);

    m_birthdayDaysSpin = new QSpinBox(general);
    m_birthdayDaysSpin->setObjectName(QStringLiteral("SpinBirthdayDays"));
    m_birthdayDaysSpin->setRange(0, kMaxBirthdayDays);
    m_birthdayDaysSpin->setSuffix(QStringLiteral(" 天"));
    m_slotHoursSpin = new QSpinBox(general);
    m_slotHoursSpin->setObjectName(QStringLiteral("seSlotHours"));
    m_slotHoursSpin->setRange(kMinSlotHours, kMaxSlotHours);
    m_slotHoursSpin->setSuffix(QStringLiteral(" 小时"));

    const ui::OkCancel buttons = ui::okCancelButtons(*this, QStringLiteral("确定"), QStringLiteral("取消"));

    auto *grid = new QGridLayout(general);
    int row = 0;
    const auto add = [&](const QString &name, const QString &caption, QWidget *field) {
        grid->addWidget(label(name, caption, general), row, 0);
        grid->addWidget(field, row, 1, 1, 2);
        ++row;
    };
    add(QStringLiteral("Label2"), QStringLiteral("公司名称"), m_companyNameEdit);
    add(QStringLiteral("Label3"), QStringLiteral("联系地址"), m_addressEdit);
    add(QStringLiteral("Label4"), QStringLiteral("联系电话"), m_phoneEdit);
    add(QStringLiteral("Label5"), QStringLiteral("公司网址"), m_webEdit);
    add(QStringLiteral("Label7"), QStringLiteral("传真号码"), m_faxEdit);
    // A picture's label stands beside its file name, above the preview.
    const auto addPicture = [&](const QString &name, const QString &caption, PictureField *field) {
        QLabel *l = label(name, caption, general);
        l->setFixedHeight(m_faxEdit->sizeHint().height());
        grid->addWidget(l, row, 0, Qt::AlignTop);
        grid->addWidget(field, row, 1, 1, 2);
        ++row;
    };
    addPicture(QStringLiteral("Label8"), QStringLiteral("标志图片"), m_logoField);
    addPicture(QStringLiteral("Label9"), QStringLiteral("横幅图片"), m_bannerField);
    grid->addWidget(bevel(QStringLiteral("Bevel1"), general), row++, 0, 1, 3);
    grid->addWidget(label(QStringLiteral("Label1"), QStringLiteral("照片目录"), general), row, 0);
    grid->addWidget(m_photoRootEdit, row, 1);
    grid->addWidget(browse, row++, 2);
    grid->addWidget(bevel(QStringLiteral("Bevel2"), general), row++, 0, 1, 3);
    grid->addWidget(m_printReceiptCheck, row++, 0, 1, 3);
    add(QStringLiteral("Label6"), QStringLiteral("POS打印机"), m_receiptPrinterCombo);
    grid->addWidget(bevel(QStringLiteral("Bevel3"), general), row++, 0, 1, 3);
    grid->addWidget(label(QStringLiteral("LabelBirthdayDays"), QStringLiteral("生日提醒"), general), row, 0);
    grid->addWidget(m_birthdayDaysSpin, row++, 1, Qt::AlignLeft);
    add(QStringLiteral("Label10"), QStringLiteral("拍摄时段"), m_slotHoursSpin);
    grid->setColumnMinimumWidth(1, 260);

    auto *backupPage = new QWidget(pages);
    backupPage->setObjectName(QStringLiteral("TabSheetBackup"));
    pages->addTab(backupPage, QStringLiteral("备份"));
    m_backupAutoCheck = new QCheckBox(QStringLiteral("启动时自动备份 (最新的备份超过一天时)"), backupPage);
    m_backupAutoCheck->setObjectName(QStringLiteral("CheckBackupAuto"));
    m_backupFolderEdit = edit(QStringLiteral("EditBackupFolder"), backupPage);
    m_backupFolderEdit->setPlaceholderText(QStringLiteral("不填: 默认的 backups 文件夹"));
    m_backupBrowse = new QPushButton(QStringLiteral("..."), backupPage);
    m_backupBrowse->setObjectName(QStringLiteral("btBackupFolder"));
    m_backupBrowse->setAutoDefault(false);
    m_backupBrowse->setFixedWidth(browse->maximumWidth());
    m_backupKeepSpin = new QSpinBox(backupPage);
    m_backupKeepSpin->setObjectName(QStringLiteral("SpinBackupKeep"));
    m_backupKeepSpin->setRange(1, kMaxBackupsKept);
    m_backupKeepSpin->setSuffix(QStringLiteral(" 份"));
    auto *backupGrid = new QGridLayout(backupPage);
    backupGrid->addWidget(m_backupAutoCheck, 0, 0, 1, 3);
    backupGrid->addWidget(label(QStringLiteral("LabelBackupFolder"), QStringLiteral("备份文件夹"), backupPage), 1, 0);
    backupGrid->addWidget(m_backupFolderEdit, 1, 1);
    backupGrid->addWidget(m_backupBrowse, 1, 2);
    backupGrid->addWidget(label(QStringLiteral("LabelBackupKeep"), QStringLiteral("保留最新的"), backupPage), 2, 0);
    backupGrid->addWidget(m_backupKeepSpin, 2, 1, Qt::AlignLeft);
    // PostgreSQL has no database file: its backups go beside Config.ini.
    auto *note = new QLabel(QStringLiteral("不填时: SQLite 备份到数据库文件旁边的 backups 文件夹, "
                                           "PostgreSQL 备份到 Config.ini 旁边的 backups 文件夹。\n"
                                           "用 dbseed --restore 从备份文件恢复到新的数据库。"),
                            backupPage);
    note->setObjectName(QStringLiteral("LabelBackupNote"));
    note->setWordWrap(true);
    backupGrid->addWidget(note, 3, 0, 1, 3);
    backupGrid->setRowStretch(4, 1);
    backupGrid->setColumnMinimumWidth(1, 260);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons.box);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_printReceiptCheck, &QCheckBox::toggled, this, [this](bool) { enablePrinterChoice(); });
    connect(browse, &QPushButton::clicked, this, &StudioSettingsDialog::browseForPhotoRoot);
    connect(m_backupAutoCheck, &QCheckBox::toggled, this, [this](bool) { enableBackupChoice(); });
    connect(m_backupBrowse, &QPushButton::clicked, this, &StudioSettingsDialog::browseForBackupFolder);
    connect(buttons.ok, &QPushButton::clicked, this, &StudioSettingsDialog::saveAndClose);

    loadSettings();
    m_companyNameEdit->setFocus(Qt::OtherFocusReason);
}

void StudioSettingsDialog::loadSettings()
{
    const settings::SystemSettings s = settings::SystemSettings::fromConfig(m_config);
    m_companyNameEdit->setText(s.name);
    m_addressEdit->setText(s.address);
    m_phoneEdit->setText(s.tel);
    m_webEdit->setText(s.web);
    m_faxEdit->setText(s.fax);
    m_logoField->setFile(s.logo);
    m_bannerField->setFile(s.banner);
    m_photoRootEdit->setText(s.picfilepath);
    const QStringList names = printers().names();
    m_receiptPrinterCombo->addItems(names);
    m_receiptPrinterCombo->setCurrentIndex(settings::preselectedPrinter(names, s.defaultPrint));
    m_printReceiptCheck->setChecked(s.isPrint);
    m_birthdayDaysSpin->setValue(s.birthdayDays);
    m_slotHoursSpin->setValue(s.slotHours);
    m_backupAutoCheck->setChecked(s.backupAuto);
    m_backupFolderEdit->setText(s.backupFolder);
    m_backupKeepSpin->setValue(s.backupKeep);
    enablePrinterChoice();
    enableBackupChoice();
}

void StudioSettingsDialog::enablePrinterChoice()
{
    m_receiptPrinterCombo->setEnabled(m_printReceiptCheck->isChecked());
}

void StudioSettingsDialog::enableBackupChoice()
{
    const bool on = m_backupAutoCheck->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{m_backupFolderEdit, m_backupBrowse, m_backupKeepSpin})
        w->setEnabled(on);
}

void StudioSettingsDialog::browseForBackupFolder()
{
    const QString shown = m_backupFolderEdit->text().trimmed();
    const std::optional<QString> chosen =
        desktop().browseForFolder(QStringLiteral("备份文件夹："), shown.isEmpty() ? QDir::currentPath() : shown, this);
    if (chosen)
        m_backupFolderEdit->setText(*chosen);
}

void StudioSettingsDialog::browseForPhotoRoot()
{
    const std::optional<QString> chosen = desktop().browseForFolder(
        QStringLiteral("路径："), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), this);
    if (chosen)
        m_photoRootEdit->setText(*chosen);
}

void StudioSettingsDialog::saveAndClose()
{
    settings::SystemSettings s;
    s.name = m_companyNameEdit->text();
    s.address = m_addressEdit->text();
    s.tel = m_phoneEdit->text();
    s.web = m_webEdit->text();
    s.fax = m_faxEdit->text();
    s.logo = m_logoField->file();
    s.banner = m_bannerField->file();
    s.picfilepath = m_photoRootEdit->text();
    // The selection counts even while the list is disabled.
    s.defaultPrint = m_receiptPrinterCombo->currentIndex() >= 0 ? m_receiptPrinterCombo->currentText() : QString();
    s.isPrint = m_printReceiptCheck->isChecked();
    s.birthdayDays = m_birthdayDaysSpin->value();
    s.slotHours = m_slotHoursSpin->value();
    s.backupAuto = m_backupAutoCheck->isChecked();
    s.backupFolder = m_backupFolderEdit->text().trimmed();
    s.backupKeep = m_backupKeepSpin->value();
    // Config.ini keeps each text in GBK within kConfigTextBytes; a text it would change
    // is refused before anything is put in force or written.
    const struct {
        const char16_t *caption; // the label beside its box
        const QString &text;
        QWidget *box;
    } texts[] = {
        {u"公司名称", s.name, m_companyNameEdit},
        {u"联系地址", s.address, m_addressEdit},
        {u"联系电话", s.tel, m_phoneEdit},
        {u"公司网址", s.web, m_webEdit},
        {u"照片目录", s.picfilepath, m_photoRootEdit},
        {u"POS打印机", s.defaultPrint, m_receiptPrinterCombo},
        {u"备份文件夹", s.backupFolder, m_backupFolderEdit},
    };
    for (const auto &t : texts) {
        const QString refused = settings::configTextRefusal(QString::fromUtf16(t.caption), t.text, kConfigTextBytes);
        if (!refused.isEmpty()) {
            prompter().message(refused, QStringLiteral("输入错误"), MessageIcon::Warning);
            m_pages->setCurrentIndex(m_pages->indexOf(t.box->parentWidget()));
            t.box->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    s.applyTo(m_config);
    if (!settings::writeSystemSettings(m_ini, m_config)) {
        // The values are in force for this run; the user must know they will not last.
        prompter().message(QStringLiteral("无法写入配置文件 %1").arg(m_ini.path()), QStringLiteral("错误"),
                           MessageIcon::Error);
    }
    accept();
}

} // namespace sd
