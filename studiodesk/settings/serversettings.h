#pragma once

#include "studiodesk/core/credential.h"
#include "studiodesk/data/connectionsettings.h"

#include <QString>

#include <optional>

namespace sd {
class IniFile;
}

namespace sd::settings {

// The most text one [DB_Server] value holds.
inline constexpr qsizetype kServerValueBytes = kCredentialTextBytes;

// The [DB_Server] section of Config.ini as the server settings dialog edits it: the five
// encoded values, decoded, and the two plain keys that choose the engine.
struct ServerSettings {
    QString host;
    QString databaseName;
    QString userName;
    QString password;
    QString setupPassword; // guards the dialog; empty is the empty password

    data::Engine engine = data::Engine::Sqlite;
    int port = data::kDefaultPostgresPort;

    // The decoded SetupPassword alone, read before anything else is shown.
    static QString readSetupPassword(const IniFile &ini);
    // Every value; missing or undecodable ones read as empty text.
    static ServerSettings read(const IniFile &ini);

    // The five texts in the order the dialog shows them.
    enum class Field { Host, DatabaseName, UserName, Password, SetupPassword };
    struct Refusal {
        Field field;
        QString message; // names the field's caption and the limit
    };
    // The first text, in the dialog's order, that its encoded value cannot hold as typed:
    // over 16 GBK bytes, or with a character GBK lacks (save() would cut it or store '?').
    // The passwords' messages never repeat their characters. nullopt when all fit.
    std::optional<Refusal> refusal() const;

    // Writes DatabaseName, host, username, password and SetupPassword, in this order,
    // each as its encoded 32 hex digits (so texts over 16 GBK bytes keep their first 16,
    // which refusal() tells beforehand, and an empty text is stored encoded, not empty),
    // then Engine and Port in plain
    // text. The lower-case key names replace UserName and Password, since names match
    // without regard to case. False when the file could not be written; keys written
    // before the failure stay written.
    bool save(IniFile &ini) const;
};

// The guard's check: the typed text must equal the stored password exactly.
bool setupPasswordAccepts(const QString &stored, const QString &typed);

} // namespace sd::settings
