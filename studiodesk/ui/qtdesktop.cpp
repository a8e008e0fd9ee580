#include "studiodesk/ui/qtdesktop.h"

#include "common/widgets/filedialog.h"

#include <QDesktopServices>
#include <QDir>

namespace sd {

void QtDesktop::openUrl(const QUrl &url)
{
    // A scheme without a registered program simply opens nothing.
    QDesktopServices::openUrl(url);
}

void QtDesktop::openFolder(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::optional<QString> QtDesktop::browseForFolder(const QString &title, const QString &startDir, QWidget *owner)
{
    const QString chosen = chooseFolder(owner, title, startDir);
    if (chosen.isEmpty())
        return std::nullopt;
    // No closing separator, except for the root itself.
    return QDir::toNativeSeparators(QDir::cleanPath(chosen));
}

} // namespace sd
