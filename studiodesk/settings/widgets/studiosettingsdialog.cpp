#include "studiodesk/settings/widgets/studiosettingsdialog.h"

#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/desktop.h"
#include "studiodesk/core/printers.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/settings/systemsettings.h"
#include "studiodesk/ui/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    setObjectName(QStringLiteral("fmSetting"));
    setWindowTitle(QStringLiteral("系统设定"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("基本"));

    Label2 = label(QStringLiteral("Label2"), QStringLiteral("公司名称"), TabSheet1);
    Edit1 = edit(QStringLiteral("Edit1"), TabSheet1);
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("联系地址"), TabSheet1);
    Edit2 = edit(QStringLiteral("Edit2"), TabSheet1);
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("联系电话"), TabSheet1);
    Edit3 = edit(QStringLiteral("Edit3"), TabSheet1);
    Label5 = label(QStringLiteral("Label5"), QStringLiteral("公司网址"), TabSheet1);
    Edit4 = edit(QStringLiteral("Edit4"), TabSheet1);
    Bevel1 = bevel(QStringLiteral("Bevel1"), TabSheet1);

    Label1 = label(QStringLiteral("Label1"), QStringLiteral("照片目录"), TabSheet1);
    Edit5 = edit(QStringLiteral("Edit5"), TabSheet1);
    // A typed path could name a folder that does not exist; only the browser sets it.
    Edit5->setEnabled(false);
    QPalette menuBar = Edit5->palette();
    menuBar.setColor(QPalette::Disabled, QPalette::Base, menuBar.color(QPalette::Active, QPalette::Button));
    Edit5->setPalette(menuBar);
    btBrowse = new QPushButton(QStringLiteral("..."), TabSheet1);
    btBrowse->setObjectName(QStringLiteral("btBrowse"));
    btBrowse->setAutoDefault(false);
    btBrowse->setFixedWidth(btBrowse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    Bevel2 = bevel(QStringLiteral("Bevel2"), TabSheet1);

    CheckBox1 = new QCheckBox(QStringLiteral("打印收银条"), TabSheet1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label6 = label(QStringLiteral("Label6"), QStringLiteral("POS打印机"), TabSheet1);
    ComboBox2 = new QComboBox(TabSheet1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(false);
    ComboBox2->setMinimumContentsLength(24);

    btOk = new QPushButton(QStringLiteral("确定"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("取消"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);

    auto *grid = new QGridLayout(TabSheet1);
    int row = 0;
    const auto add = [&](QWidget *l, QWidget *field) {
        grid->addWidget(l, row, 0);
        grid->addWidget(field, row, 1, 1, 2);
        ++row;
    };
    add(Label2, Edit1);
    add(Label3, Edit2);
    add(Label4, Edit3);
    add(Label5, Edit4);
    grid->addWidget(Bevel1, row++, 0, 1, 3);
    grid->addWidget(Label1, row, 0);
    grid->addWidget(Edit5, row, 1);
    grid->addWidget(btBrowse, row++, 2);
    grid->addWidget(Bevel2, row++, 0, 1, 3);
    grid->addWidget(CheckBox1, row++, 0, 1, 3);
    add(Label6, ComboBox2);
    grid->setColumnMinimumWidth(1, 260);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool) { CheckBox1Click(); });
    connect(btBrowse, &QPushButton::clicked, this, &StudioSettingsDialog::btBrowseClick);
    connect(btOk, &QPushButton::clicked, this, &StudioSettingsDialog::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    FormCreate();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void StudioSettingsDialog::FormCreate()
{
    const settings::SystemSettings s = settings::SystemSettings::fromConfig(m_config);
    Edit1->setText(s.name);
    Edit2->setText(s.address);
    Edit3->setText(s.tel);
    Edit4->setText(s.web);
    Edit5->setText(s.picfilepath);
    const QStringList names = printers().names();
    ComboBox2->addItems(names);
    ComboBox2->setCurrentIndex(settings::preselectedPrinter(names, s.defaultPrint));
    CheckBox1->setChecked(s.isPrint);
    CheckBox1Click();
}

void StudioSettingsDialog::CheckBox1Click()
{
    ComboBox2->setEnabled(CheckBox1->isChecked());
}

void StudioSettingsDialog::btBrowseClick()
{
    const std::optional<QString> chosen = desktop().browseForFolder(
        QStringLiteral("路径："), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), this);
    if (chosen)
        Edit5->setText(*chosen);
}

void StudioSettingsDialog::btOkClick()
{
    settings::SystemSettings s;
    s.name = Edit1->text();
    s.address = Edit2->text();
    s.tel = Edit3->text();
    s.web = Edit4->text();
    s.picfilepath = Edit5->text();
    // The selection counts even while the list is disabled.
    s.defaultPrint = ComboBox2->currentIndex() >= 0 ? ComboBox2->currentText() : QString();
    s.isPrint = CheckBox1->isChecked();
    s.applyTo(m_config);
    if (!settings::writeSystemSettings(m_ini, m_config)) {
        // The values are in force for this run; the user must know they will not last.
        prompter().message(QStringLiteral("无法写入配置文件 %1").arg(m_ini.path()), QStringLiteral("错误"),
                           MessageIcon::Error);
    }
    accept();
}

} // namespace sd
