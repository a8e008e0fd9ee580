#include "studiodesk/print/widgets/printerpickerdialog.h"

#include "studiodesk/ui/dialogframe.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sd::print {

PrinterPickerDialog::PrinterPickerDialog(SheetOutput &chosen, const QList<SheetOutput> &outputs, QWidget *owner)
    : QDialog(owner), m_chosen(chosen), m_outputs(outputs)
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
    // Each entry carries its place in `outputs`, not only its text: a printer may be named
    // like one of the others. A line parts the printers from the file and the preview.
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        if (i > 0 && outputs[i].kind != SheetOutput::Kind::Printer && outputs[i - 1].kind == SheetOutput::Kind::Printer)
            m_printerCombo->insertSeparator(m_printerCombo->count());
        m_printerCombo->addItem(outputs[i].caption(), QVariant::fromValue(i));
        m_printerCombo->setCurrentIndex(0);
        ok->setEnabled(true);
    }
    connect(m_printerCombo, &QComboBox::currentIndexChanged, this, [ok](int index) { ok->setEnabled(index >= 0); });
    connect(ok, &QPushButton::clicked, this, &PrinterPickerDialog::takeChosenOutput);
}

void PrinterPickerDialog::takeChosenOutput()
{
    m_chosen = m_outputs.value(m_printerCombo->currentData().value<qsizetype>());
    accept();
}

} // namespace sd::print
