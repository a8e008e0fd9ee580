#include "setup/core/shortcut.h"

#include "common/privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

bool writeShortcut(const ShortcutEntry &entry, const QString &shortcutPath)
{
    const QFileInfo targetInfo(entry.target);
    const bool program = targetInfo.isExecutable() && !targetInfo.isDir();
    QString text = QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Name=%1\n").arg(plain(QFileInfo(shortcutPath).completeBaseName()));
    text += QStringLiteral("Comment=%1\n").arg(plain(entry.description));
    if (program) {
        QStringList command{execArgument(entry.target)};
        for (const QString &argument : entry.arguments)
            command.append(execArgument(argument));
        text += QStringLiteral("Type=Application\n");
        text += QStringLiteral("Exec=%1\n").arg(plain(command.join(QLatin1Char(' '))));
        text += QStringLiteral("Path=%1\n").arg(plain(entry.workingFolder));
        text += QStringLiteral("Terminal=%1\n").arg(entry.terminal ? QStringLiteral("true") : QStringLiteral("false"));
    } else {
        text += QStringLiteral("Type=Link\n");
        text += QStringLiteral("URL=%1\n").arg(QUrl::fromLocalFile(entry.target).toString(QUrl::FullyEncoded));
    }
    // A fresh account has no applications or desktop folder yet.
    if (!QDir().mkpath(QFileInfo(shortcutPath).absolutePath()))
        return false;
    // A link at the name (a desktop folder is the user's own, but root may be installing)
    // is refused, never followed.
    QString error;
    if (!replaceFile(shortcutPath, text.toUtf8(), error, 0755U))
        return false;
    // Desktops start only entries marked executable.
    QFile::setPermissions(shortcutPath, QFile::permissions(shortcutPath) | QFile::ExeOwner | QFile::ExeUser);
    return true;
}

} // namespace sd::setup
