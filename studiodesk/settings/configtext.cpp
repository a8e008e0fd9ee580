#include "studiodesk/settings/configtext.h"

#include "common/gbk.h"

#include <algorithm>

namespace sd::settings {

QString configTextRefusal(const QString &field, const QString &text, qsizetype maxBytes, TextEcho echo)
{
    const bool control =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c == QChar(0x7F); });
    if (control)
        return QStringLiteral("%1不能含有换行符等控制字符").arg(field);

    const QString lost = gbk::firstUnencodable(text);
    if (!lost.isEmpty()) {
        if (echo == TextEcho::Masked)
            return QStringLiteral("%1中有无法保存到配置文件的字符，请删除或换用其他字符").arg(field);
        return QStringLiteral("%1中的字符“%2”无法保存到配置文件，请删除或换用其他字符").arg(field, lost);
    }

    const qsizetype bytes = gbk::byteLength(text);
    if (bytes > maxBytes)
        return QStringLiteral("%1最多%2个字节（中文字符占2个字节），现在是%3个字节")
            .arg(field)
            .arg(maxBytes)
            .arg(bytes);
    return {};
}

} // namespace sd::settings
