#pragma once

#include <QString>

#include <functional>
#include <memory>

class QPrinter;

namespace sd::print {

// Makes the printer a work order goes to: the installed printer of that name, or the
// system's default printer for an empty name. Replaceable, so that tests print to PDF.
using PrinterFactory = std::function<std::unique_ptr<QPrinter>(const QString &printerName)>;
PrinterFactory &printerFactory();

} // namespace sd::print
