#pragma once

#include <QDialog>
#include <QStringList>

namespace sd::print {

// The list of the printers installed on the workstation, with their number. It chooses
// and stores nothing; what is typed into the list is dropped with the window.
class PrinterListDialog final : public QDialog {
    Q_OBJECT
public:
    PrinterListDialog(const QStringList &printers, QWidget *owner = nullptr);
};

} // namespace sd::print
