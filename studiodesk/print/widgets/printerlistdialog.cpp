#include "studiodesk/print/widgets/printerlistdialog.h"

#include "studiodesk/ui/dialogframe.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace sd::print {

namespace {

// The list shows this many printers at a time; more scroll.
constexpr int kVisiblePrinters = 3;
constexpr int kPanelWidth = 180;

} // namespace

PrinterListDialog::PrinterListDialog(const QStringList &printers, QWidget *owner) : QDialog(owner)
{
    ui::frameDialog(*this, QStringLiteral("fmPrintSetup"), QStringLiteral("选择打印机"));

    auto *list = new QPlainTextEdit(this);
    list->setObjectName(QStringLiteral("Memo"));
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (const QString &name : printers)
        list->appendPlainText(name);
    list->setFixedHeight(kVisiblePrinters * list->fontMetrics().lineSpacing() + 2 * list->frameWidth() +
                         static_cast<int>(2 * list->document()->documentMargin()) +
                         list->horizontalScrollBar()->sizeHint().height());

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setSizeGripEnabled(false);
    auto *count = new QLabel(QStringLiteral("总共%1台打印机").arg(printers.size()), status);
    count->setFixedWidth(kPanelWidth);
    status->addWidget(count);
    auto *spare = new QLabel(status);
    spare->setFixedWidth(kPanelWidth);
    status->addWidget(spare);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(list, 1);
    layout->addWidget(status);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace sd::print
