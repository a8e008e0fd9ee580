#include "studiodesk/app/treeloadingdialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace sd {

TreeLoadingDialog::TreeLoadingDialog(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmLoad"));
    setWindowTitle(QStringLiteral("加载程序"));
    Label1 = new QLabel(QStringLiteral("正在装载系统所需的文件,请等待......"), this);
    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    btCancel = new QPushButton(QStringLiteral("取消"), this);
    btCancel->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lbInfo);
    layout->addWidget(ProgressBar1);
    layout->addWidget(btCancel, 0, Qt::AlignHCenter);
    setMinimumWidth(380);
}

void TreeLoadingDialog::showProgress(const QString &info, int percent)
{
    lbInfo->setText(info);
    ProgressBar1->setValue(percent);
    repaint();
}

} // namespace sd
