#include "studiodesk/print/widgets/printeroutput.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace sd::print {

PrinterFactory &printerFactory()
{
    static PrinterFactory factory = [](const QString &name) {
        const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    };
    return factory;
}

} // namespace sd::print
