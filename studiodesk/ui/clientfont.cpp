#include "studiodesk/ui/clientfont.h"

#include <QApplication>
#include <QStringList>

namespace sd::ui {

QFont clientFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Droid Sans Fallback"), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    return font;
}

void useClientFont()
{
    QApplication::setFont(clientFont());
}

} // namespace sd::ui
