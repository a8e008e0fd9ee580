#include "studiodesk/core/printers.h"

namespace sd {

namespace {

class NoPrinters final : public Printers {
public:
    QStringList names() const override { return {}; }
    QString defaultName() const override { return {}; }
};

NoPrinters g_none;
Printers *g_printers = &g_none;

} // namespace

Printers &printers()
{
    return *g_printers;
}

void setPrinters(Printers *p)
{
    g_printers = p ? p : &g_none;
}

} // namespace sd
