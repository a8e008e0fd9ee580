#pragma once

#include "studiodesk/core/idea.h"

#include <QString>

#include <optional>

// The text form of the [DB_Server] values of Config.ini: the text's GBK bytes laid into
// a 16-byte block, encrypted with IDEA and written as 32 upper-case hex digits.
namespace sd {

// The most text one stored value holds: the GBK bytes of its one cipher block.
inline constexpr qsizetype kCredentialTextBytes = 16;

// The installation's key, made by the package at install: readable by root and the
// studio's group `studio` only. STUDIODESK_INSTALLATION_KEY_PATH names another place (the
// test suites, which must never read or make the computer's own).
inline constexpr char kInstallationKeyPath[] = "/etc/studiodesk/credential.key";
QString installationKeyPath();
// The key an installation by setup keeps beside its programs, when the computer has no
// installation key: credential.key in the program's folder.
QString programKeyPath();
// The key of a user on a computer without either (a build tree, a copied program): made
// on the first write of a value, owner-only, in $XDG_CONFIG_HOME/studiodesk (~/.config).
QString userKeyPath();

// Where the key in force came from.
enum class KeySource { Variable, VariableFile, InstallationFile, ProgramFile, UserFile, BuiltIn };

// Where the key comes from, the first that applies: STUDIODESK_CREDENTIAL_KEY, 32 hex
// digits; STUDIODESK_CREDENTIAL_KEY_FILE, a small regular file holding them (white space
// allowed before and after, nothing inside); the installation's key file; the one beside
// the program; the user's. An empty variable counts as unset; a key file that is absent is
// passed over. None of them: the built-in key, which only reads values written under it
// (credentialKeyForWriting makes the user's key before the first write). A setting or key
// file that is present but cannot be used is an error naming it and the reason, never a
// quiet fall back to another key, under which the program would read or write other values
// than the administrator meant (a user outside the group `studio` learns to ask for it).
// Neither text ever holds the key's digits.
struct CredentialKeyLoad {
    std::optional<idea::Key> key; // absent exactly when `error` says why
    QString error;
    QString warning; // a usable key file that others may read
    KeySource source = KeySource::BuiltIn;
    QString path; // the key file read, for the file sources
};

// Reads the environment's setting and the key files; changes nothing.
CredentialKeyLoad loadCredentialKey();

// What the programs call at start: loads the key, makes a usable one the key in force for
// the rest of the run, and removes both variables from the environment whatever the
// outcome, so that no program started from here (a browser, a file manager) inherits them.
CredentialKeyLoad takeCredentialKey();

// Makes `key` the key in force; std::nullopt goes back to reading the environment at each
// call (tests and programs that never took the key).
void setCredentialKey(const std::optional<idea::Key> &key);
// Where the key in force came from (loadCredentialKey's source when none was taken).
KeySource credentialKeySource();

// The key in force: the one taken at start, otherwise the environment's setting read now.
// Throws std::runtime_error with loadCredentialKey's error for a setting that cannot be
// used; the programs have refused to start by then.
idea::Key credentialKey();
// The built-in default key.
idea::Key defaultCredentialKey();

// The key values are written under: the key in force, unless that is the built-in key,
// whose values anyone can decode; then the user's key file is made (or read, when another
// program made it meanwhile) and becomes the key in force. nullopt, with `error`, when the
// file cannot be made.
std::optional<idea::Key> credentialKeyForWriting(QString &error);

// A new key from the system's random source.
idea::Key randomCredentialKey();
// Writes `key` as 32 hex digits into a new file at `path` with `mode`, never replacing
// anything there (an existing file, a link): false, with `error`, when it was not made.
// The file appears whole or not at all.
bool makeCredentialKeyFile(const QString &path, const idea::Key &key, unsigned mode, QString &error);
// The 32 upper-case hex digits of `key`.
QString credentialKeyDigits(const idea::Key &key);

// Texts of more than 16 GBK bytes are cut to their first 16 bytes.
QString encodeCredential(const QString &text, const idea::Key &key = credentialKey());
// The empty text, and any value that is not exactly 32 hex digits, decode to the empty
// text. Both cases of digit are accepted.
QString decodeCredential(const QString &hex, const idea::Key &key = credentialKey());

// Whether `hex` was evidently encoded under another key than `key`: it is 32 hex digits,
// but its decrypted block is not one encodeCredential writes (GBK text without control
// characters, then only zero bytes). What encodeCredential writes under `key` for a text
// without control characters (the settings dialog refuses those) is never taken for one.
// A wrong key decrypts to random bytes, which pass for such a block about once in 38
// values, so a single value can slip through; a whole [DB_Server] section does not. The
// empty value, and any other that is not 32 hex digits, says nothing about a key: false.
// The decrypted text is looked at here and goes nowhere else.
bool writtenUnderOtherKey(const QString &hex, const idea::Key &key = credentialKey());

// A stored value as the programs read it: under `key`, or, for a value evidently written
// under another key that the built-in key reads, under the built-in key (a Config.ini from
// before the installation had a key of its own). The next write stores it under `key`.
QString readCredential(const QString &hex, const idea::Key &key = credentialKey());
// Whether neither `key` nor the built-in key reads `hex` (see writtenUnderOtherKey).
bool readableUnderNoKnownKey(const QString &hex, const idea::Key &key = credentialKey());

} // namespace sd
