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

} // namespace sd
