#include "setup/widgets/exitsetupdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sd::setup {

ExitSetupDialog::ExitSetupDialog(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmExitSetup"));
    setWindowTitle(QStringLiteral("退出设置程序"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *text = new QLabel(QStringLiteral("设置没有完成.你如果现在退出设置程序,程序将不被安装.\n"
                                           "你可稍候运行设置程序,完成安装.\n"
                                           "单击继续可以继续安装程序.单击退出设置程序,则退出\n"
                                           "设置程序."),
                            this);
    btContinue = new QPushButton(QStringLiteral("继续(&C)"), this);
    btContinue->setObjectName(QStringLiteral("btContinue"));
    btContinue->setDefault(true);
    btExit = new QPushButton(QStringLiteral("退出设置程序(&E)"), this);
    btExit->setObjectName(QStringLiteral("btExit"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btContinue);
    buttons->addWidget(btExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(btContinue, &QPushButton::clicked, this, &QDialog::reject);
    connect(btExit, &QPushButton::clicked, this, &QDialog::accept);
    btContinue->setFocus();
}

} // namespace sd::setup
