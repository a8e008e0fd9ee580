#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace sd::orders {

// Under a field, what another workstation stored in it: hidden until a save meets that
// change. Its text can be selected, so that part of a long one can be copied.
QLabel *newTheirNote(const QString &objectName, QWidget *parent);

// The colour of those notes, which also marks the tab of a page that shows one.
QColor theirNoteColour();

} // namespace sd::orders
