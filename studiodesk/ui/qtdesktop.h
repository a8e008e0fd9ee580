#pragma once

#include "studiodesk/core/desktop.h"

namespace sd {

// The desktop of the windowed program: links and folders go to the desktop's own
// handlers (xdg-open on Linux), the folder browser is our FileDialog.
class QtDesktop final : public Desktop {
public:
    void openUrl(const QUrl &url) override;
    void openFolder(const QString &path) override;
    std::optional<QString> browseForFolder(const QString &title, const QString &startDir, QWidget *owner) override;
};

} // namespace sd
