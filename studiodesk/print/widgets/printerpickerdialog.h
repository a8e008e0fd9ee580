#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;

namespace sd::print {

// The printer chooser of the work order: OK copies the chosen name into the caller's
// buffer. With no printer installed only Cancel closes it.
class PrinterPickerDialog final : public QDialog {
    Q_OBJECT
public:
    // `printers` in the order the system lists them.
    PrinterPickerDialog(QString &printerName, const QStringList &printers, QWidget *owner = nullptr);

private:
    void takeChosenPrinter();

    QComboBox *m_printerCombo;
    QString &m_printerName;
};

} // namespace sd::print
