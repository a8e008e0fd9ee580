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
    auto *body = new QWidget(this);
    auto *l = new QVBoxLayout(body);
    m_stepLabel = text(QStringLiteral("输出目录:%1").arg(QDir::toNativeSeparators(m_folders.install)), body);
    m_stepLabel->setObjectName(QStringLiteral("lbStep"));
    m_progressBar = new QProgressBar(body);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_stepList = new QListWidget(body);
    m_stepList->setObjectName(QStringLiteral("lbSteps"));
    m_stepList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    l->addWidget(m_stepLabel);
    l->addWidget(m_progressBar);
    l->addWidget(m_stepList, 1);
    return bannerPage(QStringLiteral("正在安装"), QStringLiteral("儿童摄影管理软件正在安装,请等待..."), body);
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
        updateNext();
        break;
    case 4:
        m_backButton->setEnabled(false);
        m_nextButton->setEnabled(false);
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

void SetupWizard::goForward()
{
    if (m_page == 5) {
        if (m_openManualCheck->isChecked())
            openDocument(QDir::current().absoluteFilePath(QString::fromUtf8(kManualName)));
        m_page = 6; // past the end: closing no longer asks
        close();
        return;
    }
    showPage(m_page + 1);
}

void SetupWizard::goBack()
{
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
    m_running = true;
    InstallSteps steps(m_folders, *this, m_runner);
    if (m_serverCheck->isChecked())
        steps.serverPart();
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
