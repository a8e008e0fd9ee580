#pragma once

#include "studiodesk/core/idea.h"

#include <QString>

// The text form of the [DB_Server] values of Config.ini: the text's GBK bytes laid into
// a 16-byte block, encrypted with IDEA and written as 32 upper-case hex digits.
namespace sd {

// The key in force: the setting named by the environment (STUDIODESK_CREDENTIAL_KEY,
// 32 hex digits, or STUDIODESK_CREDENTIAL_KEY_FILE, a file holding them), otherwise
// the built-in default. A setting that is present but malformed falls back to the
// default; nothing about the key is ever printed.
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
