#include "studiodesk/app/treeloadingdialog.h"

#include "studiodesk/ui/dialogframe.h"
#include "studiodesk/ui/named.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace sd {

TreeLoadingDialog::TreeLoadingDialog(QWidget *owner) : QDialog(owner)
{
    ui::frameDialog(*this, QStringLiteral("fmLoad"), QStringLiteral("加载程序"), ui::Sizing::Resizable);
    m_infoLabel = label(QStringLiteral("lbInfo"), QString(), this);
    m_progressBar = named<QProgressBar>(QStringLiteral("ProgressBar1"), this);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    // Loading cannot be stopped: Cancel is shown, never enabled.
    auto *buttons = new QDialogButtonBox(this);
    buttons->setCenterButtons(true);
    ui::addButton(*buttons, QStringLiteral("btCancel"), QStringLiteral("取消"), QDialogButtonBox::RejectRole)
        ->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("正在装载系统所需的文件,请等待......"), this));
    layout->addWidget(m_infoLabel);
    layout->addWidget(m_progressBar);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}

void TreeLoadingDialog::showProgress(const QString &info, int percent)
{
    // A tree of thousands of folders loads in a moment: painted for every folder, the
    // window would take longer than the loading. A few frames a second show it moving.
    // The label and the bar are set only for those frames too: the bar repaints itself at
    // once whenever its value changes.
    if (!m_sincePainted.isValid() || m_sincePainted.elapsed() >= kPaintEveryMs) {
        m_infoLabel->setText(info);
        m_progressBar->setValue(percent);
        repaint();
        m_sincePainted.start();
    }
}

} // namespace sd
