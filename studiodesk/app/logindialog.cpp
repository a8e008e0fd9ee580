#include "studiodesk/app/logindialog.h"

#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/command.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/data/staffaccess.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/ui/artwork.h"
#include "studiodesk/ui/dialogframe.h"
#include "studiodesk/ui/named.h"
#include "studiodesk/ui/screencentre.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace sd {

LoginDialog::LoginDialog(data::Database &db, QWidget *owner, LoginThrottle::Clock clock)
    : QDialog(owner),
      m_logic(data::allStaff(db),
              [&db](int dwid, const QString &password) { return data::checkStaffPassword(db, dwid, password); }),
      m_throttle(std::move(clock))
{
    ui::frameDialog(*this, QStringLiteral("fmLogin"), QStringLiteral("用户登录"));
    // Its owner, the main window, is still hidden.
    centreOnScreenWhenShown(*this);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    const QPixmap pixmap = artwork::loginPicture();
    picture->setPixmap(pixmap);
    picture->setFixedSize(pixmap.size());
    QLabel *prompt = label(QStringLiteral("Label4"), QStringLiteral("请输入用户名工号和密码"), this);

    m_staffNumberEdit = named<QLineEdit>(QStringLiteral("edID"), this);
    m_staffNameLabel = label(QStringLiteral("lbName"), QString(), this);
    QPalette blue = m_staffNameLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_staffNameLabel->setPalette(blue);
    m_passwordEdit = named<QLineEdit>(QStringLiteral("edPsw"), this);
    m_passwordEdit->setEchoMode(QLineEdit::Password);

    m_waitLabel = label(QStringLiteral("lbWait"), QString(), this);
    QPalette red = m_waitLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_waitLabel->setPalette(red);
    m_waitLabel->hide();
    // Ticks only while a wait runs; a few times a second, so the count never lags a second.
    m_waitTimer = new QTimer(this);
    m_waitTimer->setObjectName(QStringLiteral("tmWait"));
    m_waitTimer->setInterval(200);
    connect(m_waitTimer, &QTimer::timeout, this, &LoginDialog::showWait);

    const ui::OkCancel buttons = ui::okCancelButtons(*this, QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)"));
    // Cancel closes even after a failed OK, which reject() refuses.
    disconnect(buttons.box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons.box, &QDialogButtonBox::rejected, this, &LoginDialog::cancel);
    connect(buttons.ok, &QPushButton::clicked, this, &LoginDialog::logIn);
    m_okButton = buttons.ok;

    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(prompt, 1);

    auto *grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("Label1"), QStringLiteral("工号"), this), 0, 0);
    grid->addWidget(m_staffNumberEdit, 0, 1);
    grid->addWidget(label(QStringLiteral("Label2"), QStringLiteral("用户名"), this), 1, 0);
    grid->addWidget(m_staffNameLabel, 1, 1);
    grid->addWidget(label(QStringLiteral("Label3"), QStringLiteral("密码"), this), 2, 0);
    grid->addWidget(m_passwordEdit, 2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addWidget(m_waitLabel);
    layout->addWidget(buttons.box);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_staffNumberEdit, &QLineEdit::textChanged, this, &LoginDialog::showStaffName);
    m_staffNumberEdit->setFocus();
}

void LoginDialog::showStaffName(const QString &typedNumber)
{
    m_staffNameLabel->setText(m_logic.typedNumberChanged(typedNumber));
}

void LoginDialog::logIn()
{
    // OK is disabled while a wait runs; this holds should anything else come here then.
    if (m_throttle.secondsLeft() > 0)
        return;
    std::optional<LoginLogic::Outcome> outcome;
    m_closeAllowed = false;
    if (!runCommand([&] { outcome = m_logic.tryLogin(m_passwordEdit->text()); }))
        return;
    switch (*outcome) {
    case LoginLogic::Outcome::NeedStaffNumber:
        prompter().message(QStringLiteral("请输入正确的工号，然后按确定"), QStringLiteral("输入错误"),
                           MessageIcon::Error);
        m_staffNumberEdit->setFocus();
        m_closeAllowed = false;
        return;
    case LoginLogic::Outcome::WrongPassword:
        m_throttle.failed();
        showWait();
        prompter().message(QStringLiteral("对不起，密码不正确，请重新输入"), QStringLiteral("密码错误"),
                           MessageIcon::Error);
        m_passwordEdit->clear();
        m_passwordEdit->setFocus();
        m_closeAllowed = false;
        return;
    case LoginLogic::Outcome::LoggedIn:
        m_throttle.succeeded();
        appState().staffDwid = m_logic.staffDwid();
        appState().rights = m_logic.rights();
        m_closeAllowed = true;
        accept();
        return;
    }
}

void LoginDialog::showWait()
{
    const int seconds = m_throttle.secondsLeft();
    m_okButton->setEnabled(seconds == 0);
    m_waitLabel->setVisible(seconds > 0);
    if (seconds > 0) {
        m_waitLabel->setText(QStringLiteral("登录失败次数太多, 请等 %1 秒再试").arg(seconds));
        if (!m_waitTimer->isActive())
            m_waitTimer->start();
    } else {
        m_waitLabel->clear();
        m_waitTimer->stop();
    }
}

void LoginDialog::cancel()
{
    m_closeAllowed = true;
    reject();
}

void LoginDialog::reject()
{
    if (m_closeAllowed)
        QDialog::reject();
}

void LoginDialog::closeEvent(QCloseEvent *event)
{
    if (!m_closeAllowed) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void LoginDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is the Cancel button's key, so it closes even after a failed OK.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace sd
