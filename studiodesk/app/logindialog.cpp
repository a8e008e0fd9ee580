#include "studiodesk/app/logindialog.h"

#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/ui/artwork.h"
#include "studiodesk/ui/named.h"
#include "studiodesk/ui/screencentre.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace sd {

LoginDialog::LoginDialog(data::Database &db, QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmLogin"));
    setWindowTitle(QStringLiteral("用户登录"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Its owner, the main window, is still hidden.
    centreOnScreenWhenShown(*this);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(artwork::loginPicture());
    Image1->setFixedSize(63, 54);
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("请输入用户名工号和密码"), this);

    Label1 = label(QStringLiteral("Label1"), QStringLiteral("工号"), this);
    edID = new QLineEdit(this);
    edID->setObjectName(QStringLiteral("edID"));
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("用户名"), this);
    lbName = label(QStringLiteral("lbName"), QString(), this);
    QPalette blue = lbName->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    lbName->setPalette(blue);
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("密码"), this);
    edPsw = new QLineEdit(this);
    edPsw->setObjectName(QStringLiteral("edPsw"));
    edPsw->setEchoMode(QLineEdit::Password);

    btOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addWidget(Label4, 1);

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(edID, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(lbName, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(edPsw, 2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(edID, &QLineEdit::textChanged, this, &LoginDialog::edIDChange);
    connect(btOk, &QPushButton::clicked, this, &LoginDialog::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &LoginDialog::btCancelClick);

    FormCreate(db);
}

void LoginDialog::FormCreate(data::Database &db)
{
    lbName->clear();
    m_logic = LoginLogic(data::allStaff(db));
    m_closeAllowed = true;
    edID->setFocus();
}

void LoginDialog::edIDChange(const QString &text)
{
    lbName->setText(m_logic.typedNumberChanged(text));
}

void LoginDialog::btOkClick()
{
    switch (m_logic.tryLogin(edPsw->text())) {
    case LoginLogic::Outcome::NeedStaffNumber:
        prompter().message(QStringLiteral("请输入正确的工号，然后按确定"), QStringLiteral("输入错误"),
                           MessageIcon::Error);
        edID->setFocus();
        m_closeAllowed = false;
        return;
    case LoginLogic::Outcome::WrongPassword:
        prompter().message(QStringLiteral("对不起，密码不正确，请重新输入"), QStringLiteral("密码错误"),
                           MessageIcon::Error);
        edPsw->clear();
        edPsw->setFocus();
        m_closeAllowed = false;
        return;
    case LoginLogic::Outcome::LoggedIn:
        appState().staffDwid = m_logic.staffDwid();
        appState().rights = m_logic.rights();
        m_closeAllowed = true;
        accept();
        return;
    }
}

void LoginDialog::btCancelClick()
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
        btCancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace sd
