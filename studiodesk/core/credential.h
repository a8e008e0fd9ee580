#pragma once

#include "studiodesk/core/idea.h"

#include <QString>

#include <optional>

// The text form of the [DB_Server] values of Config.ini: the text's GBK bytes laid into
// a 16-byte block, encrypted with IDEA and written as 32 upper-case hex digits.
namespace sd {

// The most text one stored value holds: the GBK bytes of its one cipher block.
inline constexpr qsizetype kCredentialTextBytes = 16;

// What the environment says about the key: STUDIODESK_CREDENTIAL_KEY, 32 hex digits, or
// else STUDIODESK_CREDENTIAL_KEY_FILE, a small regular file holding them (white space
// allowed before and after, nothing inside). Neither set (an empty variable counts as
// unset): the built-in default. A setting that is present but cannot be used is an error
// naming the variable or file and the reason, never a quiet fall back to the built-in key,
// under which the program would read or write other values than the administrator meant.
// Neither text ever holds the key's digits.
struct CredentialKeyLoad {
    std::optional<idea::Key> key; // absent exactly when `error` says why
    QString error;
    QString warning; // a usable key file that others may read
};

// Reads the environment's setting; changes nothing.
CredentialKeyLoad loadCredentialKey();

// What the programs call at start: loads the key, makes a usable one the key in force for
// the rest of the run, and removes both variables from the environment whatever the
// outcome, so that no program started from here (a browser, a file manager) inherits them.
CredentialKeyLoad takeCredentialKey();

// Makes `key` the key in force; std::nullopt goes back to reading the environment at each
// call (tests and programs that never took the key).
void setCredentialKey(const std::optional<idea::Key> &key);

// The key in force: the one taken at start, otherwise the environment's setting read now.
// Throws std::runtime_error with loadCredentialKey's error for a setting that cannot be
// used; the programs have refused to start by then.
idea::Key credentialKey();
// The built-in default key.
idea::Key defaultCredentialKey();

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

} // namespace sd
