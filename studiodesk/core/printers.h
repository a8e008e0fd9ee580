#pragma once

#include <QString>
#include <QStringList>

namespace sd {

// The printers installed on the workstation, as the platform's printer service names
// them. The windowed program installs the real list; tests install their own.
class Printers {
public:
    virtual ~Printers() = default;
    // Every installed printer, in the order the platform lists them.
    virtual QStringList names() const = 0;
    // The platform's default printer; empty when there is none.
    virtual QString defaultName() const = 0;
};

// The printers in force; until some are installed the list is empty.
Printers &printers();
// Installs `p` (not owned; nullptr restores the empty default).
void setPrinters(Printers *p);

} // namespace sd
