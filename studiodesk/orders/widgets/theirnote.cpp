#include "studiodesk/orders/widgets/theirnote.h"

#include <QLabel>
#include <QPalette>

namespace sd::orders {

QLabel *newTheirNote(const QString &objectName, QWidget *parent)
{
    auto *note = new QLabel(parent);
    note->setObjectName(objectName);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, theirNoteColour());
    note->setPalette(palette);
    note->hide();
    return note;
}

QColor theirNoteColour()
{
    // A dark red: it must catch the eye on every style's background.
    return {0xb0, 0x00, 0x00};
}

} // namespace sd::orders
