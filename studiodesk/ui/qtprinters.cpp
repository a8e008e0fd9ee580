#include "studiodesk/ui/qtprinters.h"

#include <QPrinterInfo>

namespace sd {

QStringList QtPrinters::names() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString QtPrinters::defaultName() const
{
    return QPrinterInfo::defaultPrinterName();
}

} // namespace sd
