#include "setup/widgets/exitsetupdialog.h"

#include "studiodesk/ui/dialogframe.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sd::setup {

ExitSetupDialog::ExitSetupDialog(QWidget *owner) : QDialog(owner)
{
    ui::frameDialog(*this, QStringLiteral("fmExitSetup"), QStringLiteral("退出设置程序"));
    auto *text = new QLabel(QStringLiteral("设置没有完成.你如果现在退出设置程序,程序将不被安装.\n"
                                           "你可稍候运行设置程序,完成安装.\n"
                                           "单击继续可以继续安装程序.单击退出设置程序,则退出\n"
                                           "设置程序."),
                            this);
    auto *buttons = new QDialogButtonBox(this);
    // Going on is the safe answer: it is the default, and the close button gives it too.
    QPushButton *goOn =
        ui::addButton(*buttons, QStringLiteral("btContinue"), QStringLiteral("继续(&C)"), QDialogButtonBox::RejectRole);
    goOn->setDefault(true);
    ui::addButton(*buttons, QStringLiteral("btExit"), QStringLiteral("退出设置程序(&E)"), QDialogButtonBox::AcceptRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    goOn->setFocus();
}

} // namespace sd::setup
