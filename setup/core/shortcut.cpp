#include "setup/core/shortcut.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace sd::setup {

namespace {

// A value of the Exec key: quoted, with the characters the key reserves escaped.
QString execArgument(const QString &path)
{
    QString quoted = path;
    for (const QChar c : {QLatin1Char('\\'), QLatin1Char('"'), QLatin1Char('`'), QLatin1Char('$')})
        quoted.replace(c, QStringLiteral("\\") + c);
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Line breaks would start a new key.
QString plain(QString value)
{
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return value;
}

} // namespace

bool writeShortcut(const QString &target, const QString &shortcutPath, const QString &workingFolder,
                   const QString &description)
{
    const QFileInfo targetInfo(target);
    const bool program = targetInfo.isExecutable() && !targetInfo.isDir();
    QString text = QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Name=%1\n").arg(plain(QFileInfo(shortcutPath).completeBaseName()));
    text += QStringLiteral("Comment=%1\n").arg(plain(description));
    if (program) {
        text += QStringLiteral("Type=Application\n");
        text += QStringLiteral("Exec=%1\n").arg(plain(execArgument(target)));
        text += QStringLiteral("Path=%1\n").arg(plain(workingFolder));
        text += QStringLiteral("Terminal=false\n");
    } else {
        text += QStringLiteral("Type=Link\n");
        text += QStringLiteral("URL=%1\n").arg(QUrl::fromLocalFile(target).toString(QUrl::FullyEncoded));
    }
    QSaveFile file(shortcutPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    if (!file.commit())
        return false;
    // Desktops start only entries marked executable.
    QFile::setPermissions(shortcutPath, QFile::permissions(shortcutPath) | QFile::ExeOwner | QFile::ExeUser);
    return true;
}

} // namespace sd::setup
