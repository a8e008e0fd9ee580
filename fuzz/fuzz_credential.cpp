// decodeCredential on whatever a Config.ini may hold, and the way back from encodeCredential.
#include "fuzz/fuzzcheck.h"
#include "studiodesk/core/credential.h"

#include "common/gbk.h"

namespace {

bool plainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const sd::idea::Key key = sd::defaultCredentialKey();
    const QString text = sd::fuzz::utf8(data, size);

    // Any value at all: never more than the 16 bytes a block holds.
    const QString decoded = sd::decodeCredential(text, key);
    SD_FUZZ_CHECK(sd::gbk::byteLength(decoded) <= 16 || decoded.contains(QChar::ReplacementCharacter), text);

    // The same bytes as the 32 hex digits of a block: decrypts to any 16 bytes, which must
    // still decode to some text.
    if (size >= 16) {
        const QString hex = QString::fromLatin1(sd::fuzz::bytes(data, 16).toHex());
        (void)sd::decodeCredential(hex, key);
        (void)sd::decodeCredential(hex.toUpper(), key);
    }

    // Printable ASCII of up to 16 characters goes there and back unchanged; longer texts
    // come back as their first 16 bytes.
    if (plainAscii(text)) {
        const QString back = sd::decodeCredential(sd::encodeCredential(text, key), key);
        SD_FUZZ_CHECK(back == text.left(16), text);
    }
    return 0;
}
