#pragma once

#include "studiodesk/print/workorderoutput.h"

#include <QDialog>
#include <QList>

class QComboBox;

namespace sd::print {

// The work order's chooser of where its sheets go: OK copies the chosen entry into the
// caller's buffer.
class PrinterPickerDialog final : public QDialog {
    Q_OBJECT
public:
    // `outputs` as sheetOutputs() lists them.
    PrinterPickerDialog(SheetOutput &chosen, const QList<SheetOutput> &outputs, QWidget *owner = nullptr);

private:
    void takeChosenOutput();

    QComboBox *m_printerCombo;
    SheetOutput &m_chosen;
    QList<SheetOutput> m_outputs;
};

} // namespace sd::print
