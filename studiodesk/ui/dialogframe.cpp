#include "studiodesk/ui/dialogframe.h"

#include <QDialog>
#include <QLayout>
#include <QPushButton>

namespace sd::ui {

void frameDialog(QDialog &dialog, const QString &objectName, const QString &title, Sizing sizing)
{
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(title);
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (sizing == Sizing::Fixed)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    dialog.setWindowFlags(flags);
    dialog.setSizeGripEnabled(sizing == Sizing::Resizable);
}

QPushButton *addButton(QDialogButtonBox &box, const QString &objectName, const QString &caption,
                       QDialogButtonBox::ButtonRole role)
{
    auto *button = box.addButton(caption, role);
    button->setObjectName(objectName);
    return button;
}

OkCancel okCancelButtons(QDialog &dialog, const QString &okCaption, const QString &cancelCaption)
{
    OkCancel row;
    row.box = new QDialogButtonBox(&dialog);
    row.box->setObjectName(QStringLiteral("buttons"));
    row.ok = addButton(*row.box, QStringLiteral("btOk"), okCaption, QDialogButtonBox::AcceptRole);
    row.cancel = addButton(*row.box, QStringLiteral("btCancel"), cancelCaption, QDialogButtonBox::RejectRole);
    row.ok->setDefault(true);
    row.cancel->setAutoDefault(false);
    QObject::connect(row.box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return row;
}

} // namespace sd::ui
