#include "studiodesk/print/widgets/printerpickerdialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sd::print {

PrinterPickerDialog::PrinterPickerDialog(QString &printerName, const QStringList &printers, QWidget *owner)
    : QDialog(owner), m_printerName(printerName)
{
    setObjectName(QStringLiteral("fmSelectPrint"));
    setWindowTitle(QStringLiteral("选择打印机"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    setFont(font);

    Label1 = new QLabel(QStringLiteral("当前可供选择的打印机"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setMinimumWidth(260);
    btOk = new QPushButton(QStringLiteral("确定"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("取消"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ComboBox2);
    layout->addLayout(buttons);

    btOk->setEnabled(false);
    for (const QString &name : printers) {
        ComboBox2->addItem(name);
        ComboBox2->setCurrentIndex(0);
        btOk->setEnabled(true);
    }
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this](int index) { btOk->setEnabled(index >= 0); });
    connect(btOk, &QPushButton::clicked, this, &PrinterPickerDialog::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PrinterPickerDialog::btOkClick()
{
    m_printerName = ComboBox2->currentText();
    accept();
}

} // namespace sd::print
