#include "studiodesk/print/widgets/printerpickerdialog.h"

#include "studiodesk/ui/dialogframe.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sd::print {

PrinterPickerDialog::PrinterPickerDialog(QString &printerName, const QStringList &printers, QWidget *owner)
    : QDialog(owner), m_printerName(printerName)
{
    ui::frameDialog(*this, QStringLiteral("fmSelectPrint"), QStringLiteral("选择打印机"));

    auto *caption = new QLabel(QStringLiteral("当前可供选择的打印机"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    m_printerCombo = new QComboBox(this);
    m_printerCombo->setObjectName(QStringLiteral("ComboBox2"));
    m_printerCombo->setMinimumWidth(260);
    const ui::OkCancel buttons = ui::okCancelButtons(*this, QStringLiteral("确定"), QStringLiteral("取消"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_printerCombo);
    layout->addWidget(buttons.box);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QPushButton *ok = buttons.ok;
    ok->setEnabled(false);
    for (const QString &name : printers) {
        m_printerCombo->addItem(name);
        m_printerCombo->setCurrentIndex(0);
        ok->setEnabled(true);
    }
    connect(m_printerCombo, &QComboBox::currentIndexChanged, this, [ok](int index) { ok->setEnabled(index >= 0); });
    connect(ok, &QPushButton::clicked, this, &PrinterPickerDialog::takeChosenPrinter);
}

void PrinterPickerDialog::takeChosenPrinter()
{
    m_printerName = m_printerCombo->currentText();
    accept();
}

} // namespace sd::print
