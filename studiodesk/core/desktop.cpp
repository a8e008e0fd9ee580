#include "studiodesk/core/desktop.h"

namespace sd {

namespace {

class SilentDesktop final : public Desktop {
public:
    void openUrl(const QUrl &) override {}
    void openFolder(const QString &) override {}
    std::optional<QString> browseForFolder(const QString &, const QString &, QWidget *) override
    {
        return std::nullopt;
    }
};

SilentDesktop g_silent;
Desktop *g_desktop = &g_silent;

} // namespace

Desktop &desktop()
{
    return *g_desktop;
}

void setDesktop(Desktop *d)
{
    g_desktop = d ? d : &g_silent;
}

} // namespace sd
