#include "studiodesk/settings/widgets/serversettingsdialog.h"

#include "common/inifile.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/core/terminate.h"
#include "studiodesk/ui/dialogframe.h"
#include "studiodesk/ui/named.h"
#include "studiodesk/ui/screencentre.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace sd {

using settings::ServerSettings;

namespace {

// Each encoded value holds 16 GBK bytes. Limiting the boxes to 16 characters stops Latin
// text where it would overflow; a Chinese character takes two bytes, so OK refuses a value
// that is still too long (or has a character GBK lacks) rather than cut it.
constexpr int kCredentialChars = static_cast<int>(settings::kServerValueBytes);

QLineEdit *credentialEdit(const QString &name, bool masked, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(kCredentialChars);
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    // Addresses and account names are Latin text.
    QFont font = edit->font();
    font.setStyleHint(QFont::SansSerif);
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
    edit->setFont(font);
    return edit;
}

} // namespace

ServerSettingsDialog::ServerSettingsDialog(QString iniPath, QWidget *owner)
    : QDialog(owner), m_iniPath(std::move(iniPath))
{
    ui::frameDialog(*this, QStringLiteral("fmSetup"), QStringLiteral("设置"));
    // At start-up its owner, the main window, is still hidden.
    centreOnScreenWhenShown(*this);

    m_hostEdit = credentialEdit(QStringLiteral("Edit1"), false, this);
    m_databaseNameEdit = credentialEdit(QStringLiteral("Edit2"), false, this);
    m_userNameEdit = credentialEdit(QStringLiteral("Edit3"), false, this);
    m_passwordEdit = credentialEdit(QStringLiteral("Edit4"), true, this);
    auto *rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Bevel1"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    m_setupPasswordEdit = credentialEdit(QStringLiteral("Edit5"), true, this);

    m_engineCombo = new QComboBox(this);
    m_engineCombo->setObjectName(QStringLiteral("cbEngine"));
    m_engineCombo->addItem(QStringLiteral("SQLite"), data::engineName(data::Engine::Sqlite));
    m_engineCombo->addItem(QStringLiteral("PostgreSQL"), data::engineName(data::Engine::PostgreSql));
    m_portSpin = new QSpinBox(this);
    m_portSpin->setObjectName(QStringLiteral("edPort"));
    m_portSpin->setRange(1, 65535);
    m_portSpin->setValue(data::kDefaultPostgresPort);

    auto *grid = new QGridLayout;
    int row = 0;
    const auto add = [&](const QString &name, const QString &caption, QWidget *field) {
        grid->addWidget(label(name, caption, this), row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    add(QStringLiteral("lbEngine"), QStringLiteral("数据库类型"), m_engineCombo);
    add(QStringLiteral("Label1"), QStringLiteral("IP地址"), m_hostEdit);
    add(QStringLiteral("lbPort"), QStringLiteral("端口"), m_portSpin);
    add(QStringLiteral("Label2"), QStringLiteral("数据库名称"), m_databaseNameEdit);
    add(QStringLiteral("Label3"), QStringLiteral("用户名"), m_userNameEdit);
    add(QStringLiteral("Label4"), QStringLiteral("密码"), m_passwordEdit);
    grid->addWidget(rule, row++, 0, 1, 2);
    add(QStringLiteral("Label5"), QStringLiteral("设置密码"), m_setupPasswordEdit);

    const ui::OkCancel buttons = ui::okCancelButtons(*this, QStringLiteral("确定"), QStringLiteral("取消"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons.box);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The port only means something to PostgreSQL; it is still written either way.
    connect(m_engineCombo, &QComboBox::currentIndexChanged, this, [this](int) {
        m_portSpin->setEnabled(m_engineCombo->currentData().toString() != data::engineName(data::Engine::Sqlite));
    });
    connect(buttons.ok, &QPushButton::clicked, this, &ServerSettingsDialog::saveAndClose);
}

bool ServerSettingsDialog::askGuard()
{
    if (!m_guardPassed) {
        askPasswordAndLoad();
        m_guardPassed = true;
    }
    return true;
}

void ServerSettingsDialog::setVisible(bool visible)
{
    if (visible)
        askGuard();
    QDialog::setVisible(visible);
}

void ServerSettingsDialog::askPasswordAndLoad()
{
    const IniFile ini(m_iniPath);
    const QString guard = ServerSettings::readSetupPassword(ini);
    const std::optional<QString> typed =
        prompter().textInput(QStringLiteral("输入密码"), QStringLiteral("初始密码为空码"), QString(), true);
    if (!typed)
        terminateProgram(0);
    if (!settings::setupPasswordAccepts(guard, *typed)) {
        // A guard stored under another key is refused like any other, never waived: the key
        // is the environment's, so anyone could make the guard unreadable by starting the
        // program with a key of their own. Deleting the section takes write access to
        // Config.ini, which is what the guard leaves to the administrator anyway.
        QString text = QStringLiteral("密码错误,系统即将退出");
        if (serverValuesUnderOtherKey(ini).contains(QStringLiteral("SetupPassword")))
            text += QStringLiteral("\n\n") + otherKeyHint(m_iniPath);
        prompter().message(text, QStringLiteral("密码错误"), MessageIcon::Error);
        terminateProgram(0);
    }
    showSettings(ServerSettings::read(ini));
}

void ServerSettingsDialog::showSettings(const ServerSettings &s)
{
    m_hostEdit->setText(s.host);
    m_databaseNameEdit->setText(s.databaseName);
    m_userNameEdit->setText(s.userName);
    m_passwordEdit->setText(s.password);
    m_setupPasswordEdit->setText(s.setupPassword);
    m_engineCombo->setCurrentIndex(m_engineCombo->findData(data::engineName(s.engine)));
    m_portSpin->setValue(s.port);
    m_portSpin->setEnabled(s.engine != data::Engine::Sqlite);
}

ServerSettings ServerSettingsDialog::shownSettings() const
{
    ServerSettings s;
    s.host = m_hostEdit->text();
    s.databaseName = m_databaseNameEdit->text();
    s.userName = m_userNameEdit->text();
    s.password = m_passwordEdit->text();
    s.setupPassword = m_setupPasswordEdit->text();
    s.engine = data::engineFromName(m_engineCombo->currentData().toString()).value_or(data::Engine::Sqlite);
    s.port = m_portSpin->value();
    return s;
}

QLineEdit *ServerSettingsDialog::editOf(ServerSettings::Field field) const
{
    switch (field) {
    case ServerSettings::Field::Host:
        return m_hostEdit;
    case ServerSettings::Field::DatabaseName:
        return m_databaseNameEdit;
    case ServerSettings::Field::UserName:
        return m_userNameEdit;
    case ServerSettings::Field::Password:
        return m_passwordEdit;
    case ServerSettings::Field::SetupPassword:
        return m_setupPasswordEdit;
    }
    return m_hostEdit;
}

void ServerSettingsDialog::saveAndClose()
{
    const ServerSettings shown = shownSettings();
    // Config.ini would keep something else than what was typed; nothing is written and the
    // box in question gets the focus, so the user corrects it here.
    if (const std::optional<ServerSettings::Refusal> refused = shown.refusal()) {
        prompter().message(refused->message, QStringLiteral("输入错误"), MessageIcon::Warning);
        editOf(refused->field)->setFocus(Qt::OtherFocusReason);
        return;
    }
    IniFile ini(m_iniPath);
    if (!shown.save(ini)) {
        // Saying nothing would leave the user believing the settings were kept.
        QString text = QStringLiteral("无法写入配置文件 %1").arg(m_iniPath);
        if (!ini.error().isEmpty())
            text += QStringLiteral("\n") + ini.error();
        prompter().message(text, QStringLiteral("错误"), MessageIcon::Error);
        return;
    }
    accept();
}

} // namespace sd
