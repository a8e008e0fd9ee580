#pragma once

#include <QString>

// What Config.ini can keep of a typed value exactly as it was typed. The file is GBK and
// every value has a byte limit, so a character GBK lacks would come back as '?', and a
// longer value would come back cut; the settings dialogs refuse such a value instead.
namespace sd::settings {

// Whether the refusal may repeat the character it is about: not for a password.
enum class TextEcho { Shown, Masked };

// Why `text` cannot be kept in a value of at most `maxBytes` GBK bytes, as a message that
// names `field` (the caption the dialog shows beside it) and the limit; the empty text
// when it can. A line break or other control character is refused too: the file would
// not hold it.
QString configTextRefusal(const QString &field, const QString &text, qsizetype maxBytes,
                          TextEcho echo = TextEcho::Shown);

} // namespace sd::settings
