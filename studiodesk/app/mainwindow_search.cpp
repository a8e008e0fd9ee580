// Finding orders: the quick query of the tool bar and the find dialog.
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/command.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/orders/widgets/orderlists.h"
#include "studiodesk/search/findquery.h"
#include "studiodesk/search/quickquery.h"
#include "studiodesk/search/widgets/findchilddialog.h"
#include "studiodesk/search/widgets/quickfinddialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <functional>

namespace sd {

namespace {

// Takes Enter away from the combo box (it neither beeps nor reaches the box) and runs
// the quick query instead; every other key goes on to the box.
class EnterFilter final : public QObject {
public:
    EnterFilter(std::function<void()> onEnter, QObject *parent) : QObject(parent), m_onEnter(std::move(onEnter)) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};

QStringList entriesOf(const QComboBox &box)
{
    QStringList entries;
    entries.reserve(box.count());
    for (int i = 0; i < box.count(); ++i)
        entries.append(box.itemText(i));
    return entries;
}

} // namespace

void MainWindow::connectSearchCommands()
{
    auto *filter = new EnterFilter(guarded(this, &MainWindow::quickFind), m_quickFindBox);
    m_quickFindBox->installEventFilter(filter);
    // Keys typed into the box reach its line edit directly.
    if (QLineEdit *edit = m_quickFindBox->lineEdit())
        edit->installEventFilter(filter);
}

void MainWindow::quickFind()
{
    const QString text = m_quickFindBox->currentText();
    if (search::isNewSearch(entriesOf(*m_quickFindBox), text))
        m_quickFindBox->addItem(text);
    int dwid = 0;
    search::QuickFindDialog dialog(m_db, text, dwid, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (search::fetchChosenOrder(m_orders, dialog.chosen()))
        orders::addOrderItem(*m_searchList, m_orders, *m_rows);
}

void MainWindow::findOrders()
{
    search::FindChildDialog dialog(m_db, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Asked whenever the search list holds rows, before the found orders are walked.
    if (m_searchList->orderModel().rowCount() > 0 &&
        prompter().question(QStringLiteral("确认清除这些被选中的记录吗?"), QStringLiteral("确认")))
        orders::clearOrderList(*m_searchList);
    search::appendFoundOrders(m_orders, dialog.foundOrders(), dialog.onlyWithPhotos(), appConfig(),
                              orders::diskDirectoryProbe(),
                              [this] { orders::addOrderItem(*m_searchList, m_orders, *m_rows); });
}

} // namespace sd
