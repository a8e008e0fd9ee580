#include "studiodesk/settings/widgets/serversettingsdialog.h"

#include "common/inifile.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/core/terminate.h"
#include "studiodesk/ui/named.h"
#include "studiodesk/ui/screencentre.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace sd {

using settings::ServerSettings;

namespace {

// Each encoded value holds 16 GBK bytes; longer texts are cut when saved. Limiting the
// boxes to 16 characters keeps Latin text from being cut behind the user's back; wider
// characters are still cut silently at 16 bytes.
constexpr int kCredentialChars = 16;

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
    setObjectName(QStringLiteral("fmSetup"));
    setWindowTitle(QStringLiteral("设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // At start-up its owner, the main window, is still hidden.
    centreOnScreenWhenShown(*this);

    Label1 = label(QStringLiteral("Label1"), QStringLiteral("IP地址"), this);
    Edit1 = credentialEdit(QStringLiteral("Edit1"), false, this);
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("数据库名称"), this);
    Edit2 = credentialEdit(QStringLiteral("Edit2"), false, this);
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("用户名"), this);
    Edit3 = credentialEdit(QStringLiteral("Edit3"), false, this);
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("密码"), this);
    Edit4 = credentialEdit(QStringLiteral("Edit4"), true, this);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Label5 = label(QStringLiteral("Label5"), QStringLiteral("设置密码"), this);
    Edit5 = credentialEdit(QStringLiteral("Edit5"), true, this);

    lbEngine = label(QStringLiteral("lbEngine"), QStringLiteral("数据库类型"), this);
    cbEngine = new QComboBox(this);
    cbEngine->setObjectName(QStringLiteral("cbEngine"));
    cbEngine->addItem(QStringLiteral("SQLite"), data::engineName(data::Engine::Sqlite));
    cbEngine->addItem(QStringLiteral("PostgreSQL"), data::engineName(data::Engine::PostgreSql));
    lbPort = label(QStringLiteral("lbPort"), QStringLiteral("端口"), this);
    edPort = new QSpinBox(this);
    edPort->setObjectName(QStringLiteral("edPort"));
    edPort->setRange(1, 65535);
    edPort->setValue(data::kDefaultPostgresPort);

    btOk = new QPushButton(QStringLiteral("确定"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("取消"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);

    auto *grid = new QGridLayout;
    int row = 0;
    const auto add = [&](QWidget *l, QWidget *field) {
        grid->addWidget(l, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    add(lbEngine, cbEngine);
    add(Label1, Edit1);
    add(lbPort, edPort);
    add(Label2, Edit2);
    add(Label3, Edit3);
    add(Label4, Edit4);
    grid->addWidget(Bevel1, row++, 0, 1, 2);
    add(Label5, Edit5);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The port only means something to PostgreSQL; it is still written either way.
    connect(cbEngine, &QComboBox::currentIndexChanged, this, [this](int) {
        edPort->setEnabled(cbEngine->currentData().toString() != data::engineName(data::Engine::Sqlite));
    });
    connect(btOk, &QPushButton::clicked, this, &ServerSettingsDialog::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &ServerSettingsDialog::btCancelClick);
}

bool ServerSettingsDialog::askGuard()
{
    if (!m_guardPassed) {
        FormCreate();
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

void ServerSettingsDialog::FormCreate()
{
    const IniFile ini(m_iniPath);
    const QString guard = ServerSettings::readSetupPassword(ini);
    const std::optional<QString> typed =
        prompter().textInput(QStringLiteral("输入密码"), QStringLiteral("初始密码为空码"), QString(), false);
    if (!typed)
        terminateProgram(0);
    if (!settings::setupPasswordAccepts(guard, *typed)) {
        prompter().message(QStringLiteral("密码错误,系统即将退出"), QStringLiteral("密码错误"), MessageIcon::Error);
        terminateProgram(0);
    }
    fill(ServerSettings::read(ini));
}

void ServerSettingsDialog::fill(const ServerSettings &s)
{
    Edit1->setText(s.host);
    Edit2->setText(s.databaseName);
    Edit3->setText(s.userName);
    Edit4->setText(s.password);
    Edit5->setText(s.setupPassword);
    cbEngine->setCurrentIndex(cbEngine->findData(data::engineName(s.engine)));
    edPort->setValue(s.port);
    edPort->setEnabled(s.engine != data::Engine::Sqlite);
}

ServerSettings ServerSettingsDialog::collect() const
{
    ServerSettings s;
    s.host = Edit1->text();
    s.databaseName = Edit2->text();
    s.userName = Edit3->text();
    s.password = Edit4->text();
    s.setupPassword = Edit5->text();
    s.engine = data::engineFromName(cbEngine->currentData().toString()).value_or(data::Engine::Sqlite);
    s.port = edPort->value();
    return s;
}

void ServerSettingsDialog::btOkClick()
{
    IniFile ini(m_iniPath);
    if (!collect().save(ini)) {
        // Saying nothing would leave the user believing the settings were kept.
        prompter().message(QStringLiteral("无法写入配置文件 %1").arg(m_iniPath), QStringLiteral("错误"),
                           MessageIcon::Error);
        return;
    }
    accept();
}

void ServerSettingsDialog::btCancelClick()
{
    reject();
}

} // namespace sd
