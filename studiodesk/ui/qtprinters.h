#pragma once

#include "studiodesk/core/printers.h"

namespace sd {

// The printers the platform's print service (CUPS on Linux) knows.
class QtPrinters final : public Printers {
public:
    QStringList names() const override;
    QString defaultName() const override;
};

} // namespace sd
