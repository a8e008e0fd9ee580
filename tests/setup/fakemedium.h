#pragma once

#include "common/inifile.h"
#include "setup/core/installsteps.h"
#include "studiodesk/core/credential.h"
#include "studiodesk/data/connectionsettings.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace sd::test {

// A medium, an install folder, a menu and a desktop in one temporary folder. Only the
// medium exists at first: like a fresh account, the install, menu and desktop folders
// have no parents yet.
class FakeMedium final {
public:
    FakeMedium()
    {
        QDir root(m_dir.path());
        root.mkdir(QStringLiteral("medium"));
        m_folders = {root.filePath(QStringLiteral("medium")), root.filePath(QStringLiteral("opt/pebbledb")),
                     root.filePath(QStringLiteral("home/.local/share/applications/Pebblet")),
                     root.filePath(QStringLiteral("home/Desktop"))};
    }

    setup::InstallFolders &folders() { return m_folders; }
    QString root() const { return m_dir.path(); }
    QString inSource(const QString &relative) const { return QDir(m_folders.source).filePath(relative); }
    QString inInstall(const QString &relative) const { return QDir(m_folders.install).filePath(relative); }

    // A file on the medium, made with `text`.
    void put(const QString &relative, const QByteArray &text = "x", bool executable = false)
    {
        const QString path = inSource(relative);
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
    // The medium's Config.ini (client/Config.ini), naming the database as the server
    // settings dialog writes it.
    void putConfig(const data::ConnectionSettings &database)
    {
        const QString path = inSource(QStringLiteral("client/Config.ini"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        IniFile ini(path);
        const QString section = QStringLiteral("DB_Server");
        ini.writeString(section, QStringLiteral("Engine"), data::engineName(database.engine));
        ini.writeString(section, QStringLiteral("host"), encodeCredential(database.host));
        ini.writeString(section, QStringLiteral("username"), encodeCredential(database.userName));
        ini.writeString(section, QStringLiteral("password"), encodeCredential(database.password));
        ini.writeString(section, QStringLiteral("DatabaseName"), encodeCredential(database.databaseName));
        ini.writeInt(section, QStringLiteral("Port"), database.port);
    }

private:
    QTemporaryDir m_dir;
    setup::InstallFolders m_folders;
};

} // namespace sd::test
