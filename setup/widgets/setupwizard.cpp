#include "setup/widgets/setupwizard.h"

#include "setup/widgets/exitsetupdialog.h"
#include "setup/widgets/wizardart.h"

#include "common/widgets/filedialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace sd::setup {

namespace {

// The pictures' sizes; the pages, and so the window, take theirs from them.
constexpr int kBannerWidth = 472;
constexpr int kBannerHeight = 61;
constexpr int kSideWidth = 164;
constexpr int kSideHeight = 249;

QLabel *text(const QString &line, QWidget *parent, bool bold = false)
{
    auto *label = new QLabel(line, parent);
    label->setWordWrap(true);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

const char kLicence[] = "Pebblet儿童摄影行业管理软件 最终用户许可协议\n\n"
                        "一、本软件的使用权授予安装它的影楼,供其在自己的电脑上管理订单、员工和报表。\n"
                        "二、影楼的数据归影楼所有。软件不向任何第三方发送数据,影楼可以随时备份和迁移自己的数据。\n"
                        "三、未经许可,不得复制、出售或向他人分发本软件。\n"
                        "四、本软件按现状提供。因使用本软件造成的间接损失,软件作者不承担责任;请定期备份数据库。\n"
                        "五、接受本协议后方可安装。如果你不同意其中任何条款,请选择“否”退出安装。\n";

} // namespace

SetupWizard::SetupWizard(InstallFolders folders, ProgramRunner runner)
    : m_folders(std::move(folders)), m_runner(std::move(runner))
{
    setObjectName(QStringLiteral("fmSetupWizard"));
    setWindowTitle(QStringLiteral("Pebblet儿童摄影管理管理安装软件"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    confirmExit = [](QWidget *owner) { return ExitSetupDialog(owner).exec() == QDialog::Accepted; };
    browseFolder = [](QWidget *owner, const QString &current) {
        return chooseFolder(owner, QStringLiteral("安装路径："), current);
    };
    openDocument = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    for (QWidget *page : {welcomePage(), licencePage(), folderPage(), typePage(), installPage(), finishPage()})
        m_pages->addWidget(page);

    m_backButton = new QPushButton(QStringLiteral("<上一步(&B)"), this);
    m_backButton->setObjectName(QStringLiteral("btBack"));
    m_nextButton = new QPushButton(QStringLiteral("下一步(&N)>"), this);
    m_nextButton->setObjectName(QStringLiteral("btNext"));
    m_nextButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("btCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 6, 8, 8);
    buttons->addStretch(1);
    buttons->addWidget(m_backButton);
    buttons->addWidget(m_nextButton);
    buttons->addSpacing(8);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pages);
    layout->addWidget(separator(this));
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_nextButton, &QPushButton::clicked, this, &SetupWizard::goForward);
    connect(m_backButton, &QPushButton::clicked, this, &SetupWizard::goBack);
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_clientCheck, &QCheckBox::toggled, this, &SetupWizard::updateNext);
    connect(m_serverCheck, &QCheckBox::toggled, this, &SetupWizard::updateNext);
    showPage(0);
}

QWidget *SetupWizard::sidePage(QWidget *body)
{
    auto *page = new QWidget(this);
    auto *picture = new QLabel(page);
    picture->setPixmap(art::sidePicture(kSideWidth, kSideHeight));
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    layout->addWidget(body, 1);
    return page;
}

QWidget *SetupWizard::bannerPage(const QString &title, const QString &subtitle, QWidget *body)
{
    auto *page = new QWidget(this);
    auto *banner = new QLabel(page);
    banner->setFixedHeight(kBannerHeight);
    banner->setPixmap(art::bannerPicture(kBannerWidth, kBannerHeight));
    auto *titles = new QVBoxLayout(banner);
    titles->setContentsMargins(16, 8, 90, 8);
    titles->addWidget(text(title, banner, true));
    auto *sub = text(subtitle, banner);
    sub->setContentsMargins(12, 0, 0, 0);
    titles->addWidget(sub);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(banner);
    layout->addWidget(separator(page));
    layout->addWidget(body, 1);
    return page;
}

QWidget *SetupWizard::welcomePage()
{
    auto *body = new QWidget(this);
    auto *l = new QVBoxLayout(body);
    l->addWidget(text(QStringLiteral("欢迎安装Pebblet儿童摄影行业管理软件"), body, true));
    l->addWidget(text(QStringLiteral("强烈建议你在运行设置程序前退出所有的Windows程序."), body));
    l->addWidget(text(QStringLiteral("单击取消退出设置程序,然后关闭你所运行的所有程序."), body));
    l->addWidget(text(QStringLiteral("单击下一步继续设置程序."), body));
    l->addStretch(1);
    l->addWidget(text(QStringLiteral("警告:本程序受著作权法保护。"), body));
    l->addWidget(text(QStringLiteral("未经授权擅自复制或传播本程序的全部或部分,"), body));
    l->addWidget(text(QStringLiteral("将依法承担民事责任,情节严重的将被追究刑事责任。"), body));
    return sidePage(body);
}

QWidget *SetupWizard::licencePage()
{
    auto *body = new QWidget(this);
    auto *l = new QVBoxLayout(body);
    l->addWidget(text(QStringLiteral("按PAGEDOWN阅读协议的其它部分"), body));
    auto *licence = new QPlainTextEdit(QString::fromUtf8(kLicence), body);
    licence->setObjectName(QStringLiteral("moLicence"));
    licence->setReadOnly(true);
    licence->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // It scrolls: it takes the room the page has left and asks for none.
    licence->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    l->addWidget(licence, 1);
    l->addWidget(text(QStringLiteral("你是否接受前面的许可协议种的所有条款?如果你选择了否,"), body));
    l->addWidget(text(QStringLiteral("设置程序将关闭.如果要安装,你必须接受此协议."), body));
    return bannerPage(QStringLiteral("许可证协议"), QStringLiteral("在安装该软件前，请阅读下面的许可协议"), body);
}

QWidget *SetupWizard::folderPage()
{
    auto *body = new QWidget(this);
    auto *l = new QVBoxLayout(body);
    l->addWidget(text(QStringLiteral("单击下一步,安装到这个文件夹."), body));
    l->addWidget(text(QStringLiteral("单击浏览或选择另外的文件夹,则会安装到你所指定文件夹中."), body));
    l->addWidget(text(QStringLiteral("如果你选择不安装,单击取消退出设置程序"), body));
    auto *group = new QGroupBox(QStringLiteral("目标文件夹"), body);
    m_folderEdit = new QLineEdit(m_folders.install, group);
    m_folderEdit->setObjectName(QStringLiteral("edPath"));
    auto *browse = new QPushButton(QStringLiteral("浏览(&B)..."), group);
    browse->setObjectName(QStringLiteral("btBrowse"));
    auto *row = new QHBoxLayout(group);
    row->addWidget(m_folderEdit, 1);
    row->addWidget(browse);
    connect(browse, &QPushButton::clicked, this, &SetupWizard::chooseInstallFolder);
    connect(m_folderEdit, &QLineEdit::textChanged, this, [this](const QString &path) { m_folders.install = path; });
    l->addWidget(group);
    l->addStretch(1);
    return bannerPage(QStringLiteral("选择安装位置"), QStringLiteral("选择该软件的安装文件夹"), body);
}

QWidget *SetupWizard::typePage()
{
    auto *body = new QWidget(this);
    auto *grid = new QGridLayout(body);
    grid->addWidget(text(QStringLiteral("选择一个安装类型"), body), 0, 0, 1, 3);
    m_clientCheck = new QCheckBox(QStringLiteral("客户端程序安装(&C)"), body);
    m_clientCheck->setObjectName(QStringLiteral("cbClient"));
    m_clientCheck->setChecked(true);
    m_serverCheck = new QCheckBox(QStringLiteral("服务器端程序安装(&S)"), body);
    m_serverCheck->setObjectName(QStringLiteral("cbServer"));
    m_serverCheck->setChecked(true);
    auto icon = [body](const QPixmap &pixmap) {
        auto *label = new QLabel(body);
        label->setPixmap(pixmap);
        return label;
    };
    grid->addWidget(icon(art::clientIcon()), 1, 0, 2, 1);
    grid->addWidget(m_clientCheck, 1, 1);
    grid->addWidget(text(QStringLiteral("仅客户端程序安装在这台电脑上"), body), 2, 1);
    grid->addWidget(icon(art::serverIcon()), 3, 0, 2, 1);
    grid->addWidget(m_serverCheck, 3, 1);
    grid->addWidget(text(QStringLiteral("将数据库安装到这台电脑上，其中一个网络只能有一个\n数据库服务器"), body), 4, 1);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    return bannerPage(QStringLiteral("安装类型"), QStringLiteral("选择最适合自己需要的安装类型。"), body);
}

QWidget *SetupWizard::installPage()
{
    auto *steps = new QWidget(this);
    auto *l = new QVBoxLayout(steps);
    m_stepLabel = text(QStringLiteral("输出目录:%1").arg(QDir::toNativeSeparators(m_folders.install)), steps);
    m_stepLabel->setObjectName(QStringLiteral("lbStep"));
    m_progressBar = new QProgressBar(steps);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_stepList = new QListWidget(steps);
    m_stepList->setObjectName(QStringLiteral("lbSteps"));
    m_stepList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    l->addWidget(m_stepLabel);
    l->addWidget(m_progressBar);
    l->addWidget(m_stepList, 1);

    m_installViews = new QStackedWidget(this);
    m_installViews->addWidget(passwordView(m_installViews));
    m_installViews->addWidget(steps);
    m_installViews->setCurrentIndex(1);
    return bannerPage(QStringLiteral("正在安装"), QStringLiteral("儿童摄影管理软件正在安装,请等待..."), m_installViews);
}

QWidget *SetupWizard::passwordView(QWidget *parent)
{
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("PasswordView"));
    m_passwordEdit = new QLineEdit(view);
    m_passwordEdit->setObjectName(QStringLiteral("edAdminPsw"));
    m_confirmEdit = new QLineEdit(view);
    m_confirmEdit->setObjectName(QStringLiteral("edAdminPsw2"));
    for (QLineEdit *edit : {m_passwordEdit, m_confirmEdit}) {
        edit->setEchoMode(QLineEdit::Password);
        // A warning holds for the boxes as they were when it was given.
        connect(edit, &QLineEdit::textEdited, this, [this] {
            m_emptyAccepted = false;
            m_passwordWarning->hide();
        });
    }
    connect(m_passwordEdit, &QLineEdit::returnPressed, m_confirmEdit, qOverload<>(&QWidget::setFocus));
    connect(m_confirmEdit, &QLineEdit::returnPressed, this, &SetupWizard::goForward);
    m_passwordWarning = text(QString(), view);
    m_passwordWarning->setObjectName(QStringLiteral("lbPswWarning"));
    m_passwordWarning->setStyleSheet(QStringLiteral("color: #b00020;"));
    // It takes the page's width as it is; a long warning must not widen the fixed window.
    m_passwordWarning->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_passwordWarning->hide();

    auto *passwordLabel = new QLabel(QStringLiteral("密码(&P):"), view);
    passwordLabel->setBuddy(m_passwordEdit);
    auto *confirmLabel = new QLabel(QStringLiteral("确认密码(&R):"), view);
    confirmLabel->setBuddy(m_confirmEdit);
    auto *grid = new QGridLayout(view);
    grid->addWidget(text(QStringLiteral("新数据库里工号 1(店长)和 3(系统管理员)的初始密码,"
                                        "登录后可以在人员管理里修改:"),
                         view),
                    0, 0, 1, 2);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(m_passwordEdit, 1, 1);
    grid->addWidget(confirmLabel, 2, 0);
    grid->addWidget(m_confirmEdit, 2, 1);
    grid->addWidget(m_passwordWarning, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    return view;
}

QWidget *SetupWizard::finishPage()
{
    auto *body = new QWidget(this);
    auto *l = new QVBoxLayout(body);
    l->addWidget(text(QStringLiteral("设置程序已经在你的计算机上完成了安装."), body, true));
    l->addWidget(text(QStringLiteral("强烈建议你在运行这个程序之前,先阅读一下程序\n自带自述文件."), body));
    m_openManualCheck = new QCheckBox(QStringLiteral("启动自述文件"), body);
    m_openManualCheck->setObjectName(QStringLiteral("cbManual"));
    m_openManualCheck->setChecked(true);
    l->addWidget(m_openManualCheck);
    l->addStretch(1);
    l->addWidget(text(QStringLiteral("单击结束完成设置."), body));
    return sidePage(body);
}

void SetupWizard::showPage(int index)
{
    m_page = index;
    m_pages->setCurrentIndex(index);
    switch (index) {
    case 0:
        m_backButton->setEnabled(false);
        m_nextButton->setText(QStringLiteral("下一步(&N)>"));
        m_cancelButton->setText(QStringLiteral("取消"));
        break;
    case 1:
        m_backButton->setEnabled(true);
        m_nextButton->setText(QStringLiteral("是(&Y)"));
        m_cancelButton->setText(QStringLiteral("否(&N)"));
        break;
    case 2:
        m_backButton->setEnabled(true);
        m_nextButton->setText(QStringLiteral("下一步(&N)>"));
        m_nextButton->setEnabled(true);
        m_cancelButton->setText(QStringLiteral("取消"));
        m_cancelButton->setEnabled(true);
        break;
    case 3:
        // Back from the password of page 4 too, which renamed the buttons.
        m_backButton->setEnabled(true);
        m_nextButton->setText(QStringLiteral("下一步(&N)>"));
        updateNext();
        break;
    case 4:
        if (m_serverCheck->isChecked()) {
            askAdminPassword();
            break;
        }
        install();
        break;
    case 5:
        m_backButton->setEnabled(false);
        m_nextButton->setText(QStringLiteral("完成(&F)"));
        m_nextButton->setEnabled(true);
        m_cancelButton->setEnabled(false);
        break;
    default:
        break;
    }
}

void SetupWizard::updateNext()
{
    if (m_page == 3)
        m_nextButton->setEnabled(m_clientCheck->isChecked() || m_serverCheck->isChecked());
}

void SetupWizard::askAdminPassword()
{
    m_asking = true;
    m_emptyAccepted = false;
    m_passwordWarning->hide();
    m_installViews->setCurrentIndex(0);
    m_backButton->setEnabled(true);
    m_nextButton->setText(QStringLiteral("安装(&I)"));
    m_nextButton->setEnabled(true);
    m_passwordEdit->setFocus();
}

bool SetupWizard::acceptAdminPassword()
{
    const auto warn = [this](const QString &line) {
        m_passwordWarning->setText(line);
        m_passwordWarning->show();
    };
    if (m_passwordEdit->text() != m_confirmEdit->text()) {
        m_emptyAccepted = false;
        warn(QStringLiteral("两次输入的密码不一样, 请重新输入。"));
        return false;
    }
    if (m_passwordEdit->text().isEmpty() && !m_emptyAccepted) {
        m_emptyAccepted = true;
        warn(QStringLiteral("没有设定密码: 工号 1 和 3 不用密码就能登录, 谁都可以打开和修改影楼的数据。"
                            "一定要这样, 请再按一次“安装”, 并在安装后尽快在人员管理里设定密码。"));
        return false;
    }
    return true;
}

void SetupWizard::goForward()
{
    if (m_page == 4) {
        if (m_asking && acceptAdminPassword())
            install();
        return;
    }
    if (m_page == 5) {
        if (m_openManualCheck->isChecked())
            openDocument(QDir(m_folders.source).absoluteFilePath(QString::fromUtf8(kManualName)));
        m_page = 6; // past the end: closing no longer asks
        close();
        return;
    }
    showPage(m_page + 1);
}

void SetupWizard::goBack()
{
    m_asking = false;
    m_installViews->setCurrentIndex(1);
    showPage(std::max(0, m_page - 1));
}

void SetupWizard::chooseInstallFolder()
{
    const QString picked = browseFolder(this, m_folders.install);
    if (!picked.isEmpty())
        m_folderEdit->setText(picked);
}

void SetupWizard::install()
{
    m_asking = false;
    m_installViews->setCurrentIndex(1);
    m_backButton->setEnabled(false);
    m_nextButton->setEnabled(false);
    m_running = true;
    // The password goes to dbseed and is kept nowhere else.
    const QString adminPassword = m_passwordEdit->text();
    m_passwordEdit->clear();
    m_confirmEdit->clear();
    InstallSteps steps(m_folders, *this, m_runner);
    if (m_serverCheck->isChecked())
        steps.serverPart(adminPassword);
    if (m_clientCheck->isChecked() && !m_exitRequested)
        steps.clientPart();
    m_running = false;
    if (m_exitRequested) {
        m_page = 6;
        close();
        return;
    }
    showPage(5);
}

void SetupWizard::closeEvent(QCloseEvent *event)
{
    if (m_page >= 5) {
        event->accept();
        return;
    }
    if (!confirmExit(this)) {
        event->ignore();
        return;
    }
    if (m_running) {
        // The steps under way run to their end; the window closes when they return.
        m_exitRequested = true;
        event->ignore();
        return;
    }
    event->accept();
}

void SetupWizard::showStep(const QString &line)
{
    m_stepLabel->setText(line);
}

void SetupWizard::addToList(const QString &line)
{
    m_stepList->addItem(line);
    m_stepList->scrollToBottom();
}

void SetupWizard::addProgress(int amount)
{
    m_progressBar->setValue(std::min(m_progressBar->maximum(), m_progressBar->value() + amount));
}

void SetupWizard::setProgress(int value)
{
    m_progressBar->setValue(value);
}

void SetupWizard::processEvents()
{
    QApplication::processEvents();
}

} // namespace sd::setup
