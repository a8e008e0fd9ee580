#include "qtdesktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>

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
    const QString chosen = QFileDialog::getExistingDirectory(owner, title, startDir, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return std::nullopt;
    // No closing separator, except for the root itself.
    return QDir::toNativeSeparators(QDir::cleanPath(chosen));
}

} // namespace sd
