#pragma once

#include "setup/core/installsteps.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace sd::test {

// A medium, an install folder, a menu and a desktop in one temporary folder.
class FakeMedium final {
public:
    FakeMedium()
    {
        QDir root(m_dir.path());
        for (const char *sub : {"medium", "menu-parent", "desktop"})
            root.mkdir(QString::fromLatin1(sub));
        m_folders = {root.filePath(QStringLiteral("medium")), root.filePath(QStringLiteral("opt/pebbledb")),
                     root.filePath(QStringLiteral("menu-parent/Pebblet")), root.filePath(QStringLiteral("desktop"))};
        root.mkdir(QStringLiteral("opt"));
    }

    setup::InstallFolders &folders() { return m_folders; }
    QString root() const { return m_dir.path(); }

    // A file on the medium, made with `text`.
    void put(const QString &relative, const QByteArray &text = "x", bool executable = false)
    {
        const QString path = QDir(m_folders.source).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }
    // The ordinary server files and a client folder holding `clientFiles`.
    void putStandard(const QStringList &clientFiles)
    {
        put(QStringLiteral("dbseed"), "#!/bin/sh\n", true);
        put(QStringLiteral("pebbledb.bak"), "{}");
        for (const QString &name : clientFiles)
            put(QStringLiteral("client/") + name);
    }

private:
    QTemporaryDir m_dir;
    setup::InstallFolders m_folders;
};

} // namespace sd::test
