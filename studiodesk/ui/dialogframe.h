#pragma once

#include <QDialogButtonBox>
#include <QString>

class QDialog;
class QPushButton;

namespace sd::ui {

enum class Sizing { Fixed, Resizable };

// The frame every dialog of the client opens in: its object name (the form's old name,
// by which it is found), its title, and a title bar with a close button and nothing else.
// A fixed dialog shows no size grip; its layout fixes its size (QLayout::SetFixedSize).
void frameDialog(QDialog &dialog, const QString &objectName, const QString &title, Sizing sizing = Sizing::Fixed);

// A button of a dialog's button row, with its object name. An accepting button is the
// caller's to connect (its check decides whether the dialog closes); a rejecting one
// closes the dialog through the box, like the window's close button.
QPushButton *addButton(QDialogButtonBox &box, const QString &objectName, const QString &caption,
                       QDialogButtonBox::ButtonRole role);

// The usual foot of a dialog: `okCaption` (the default button, object name btOk) and
// `cancelCaption` (btCancel).
struct OkCancel {
    QDialogButtonBox *box = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};
OkCancel okCancelButtons(QDialog &dialog, const QString &okCaption, const QString &cancelCaption);

} // namespace sd::ui
