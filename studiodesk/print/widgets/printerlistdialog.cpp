#include "studiodesk/print/widgets/printerlistdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QVBoxLayout>

namespace sd::print {

PrinterListDialog::PrinterListDialog(const QStringList &printers, QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmPrintSetup"));
    setWindowTitle(QStringLiteral("选择打印机"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(325, 88);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    Memo->setFont(font);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (const QString &name : printers)
        Memo->appendPlainText(name);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        auto *panel = new QLabel(status);
        panel->setFixedWidth(180);
        status->addWidget(panel);
        StatusPanels.append(panel);
    }
    StatusPanels.at(0)->setText(QStringLiteral("总共%1台打印机").arg(printers.size()));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Memo, 1);
    layout->addWidget(status);
}

} // namespace sd::print
