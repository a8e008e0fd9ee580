#include "studiodesk/search/widgets/quickfinddialog.h"

#include "studiodesk/core/command.h"
#include "studiodesk/ui/reorder.h"
#include "studiodesk/ui/reportlist.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <utility>

namespace sd::search {

namespace {

constexpr int kClientWidth = 650;
constexpr int kClientHeight = 309;
constexpr int kListHeight = 221;
constexpr int kMargin = 8;
constexpr int kLineTop = kListHeight + kMargin;
constexpr int kLabelTop = kLineTop + 12;
constexpr int kLabelHeight = 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonTop = kClientHeight - kMargin - kButtonHeight;

} // namespace

QuickFindDialog::QuickFindDialog(data::Database &db, const QString &searchText, int &orderDwid, QWidget *owner)
    : QDialog(owner), m_orderDwid(orderDwid)
{
    setObjectName(QStringLiteral("fmQuickQuery"));
    setWindowTitle(QStringLiteral("快速查找"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);

    MyListView = new QTreeWidget(this);
    MyListView->setObjectName(QStringLiteral("MyListView"));
    MyListView->setGeometry(0, 0, kClientWidth, kListHeight);
    setUpReportList(*MyListView, kQuickHitColumnCount, quickHitColumnCaption, quickHitColumnWidth,
                    QAbstractItemView::SingleSelection);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(kMargin, kLineTop, kClientWidth - 2 * kMargin, 2);

    Label1 = new QLabel(QStringLiteral("总计:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(2 * kMargin, kLabelTop, 40, kLabelHeight);
    lbCount = new QLabel(this);
    lbCount->setObjectName(QStringLiteral("lbCount"));
    lbCount->setGeometry(2 * kMargin + 40, kLabelTop, 120, kLabelHeight);

    btOk = new QPushButton(QStringLiteral("确定"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("取消"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);
    const int cancelLeft = kClientWidth - kMargin - kButtonWidth;
    btCancel->setGeometry(cancelLeft, kButtonTop, kButtonWidth, kButtonHeight);
    btOk->setGeometry(cancelLeft - kMargin - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight);

    connect(MyListView->header(), &QHeaderView::sectionClicked, this, &QuickFindDialog::MyListViewColumnClick);
    connect(MyListView, &QTreeWidget::itemSelectionChanged, this, &QuickFindDialog::MyListViewSelectItem);
    connect(MyListView, &QTreeWidget::itemDoubleClicked, this, &QuickFindDialog::MyListViewDblClick);
    connect(btOk, &QPushButton::clicked, this, &QuickFindDialog::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    btOk->setEnabled(false);
    FormCreate(db, searchText);
    MyListView->setFocus();
}

void QuickFindDialog::FormCreate(data::Database &db, const QString &searchText)
{
    // A failed search is shown at once; the dialog then opens without rows.
    QuickQueryResult result;
    runCommand([&] { result = runQuickQuery(db, searchText); });
    m_hits = std::move(result.hits);
    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<qsizetype>(m_hits.size()));
    for (const QuickHit &hit : m_hits) {
        auto *item = new QTreeWidgetItem;
        for (int c = 0; c < kQuickHitColumnCount; ++c)
            item->setText(c, hit.texts[static_cast<std::size_t>(c)]);
        item->setData(0, Qt::UserRole, hit.dwid);
        items.append(item);
    }
    MyListView->addTopLevelItems(items);
    lbCount->setText(QString::number(m_hits.size()));
    if (result.selectSingleHit)
        MyListView->setCurrentItem(items.front()); // selects it, which enables btOk
}

std::optional<int> QuickFindDialog::selectedDwid() const
{
    const QList<QTreeWidgetItem *> selected = MyListView->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return selected.front()->data(0, Qt::UserRole).toInt();
}

void QuickFindDialog::MyListViewColumnClick(int column)
{
    reorderTopLevelItems(*MyListView, m_sort.click(column, m_hits), m_hits);
}

void QuickFindDialog::MyListViewSelectItem()
{
    btOk->setEnabled(!MyListView->selectedItems().isEmpty());
}

void QuickFindDialog::MyListViewDblClick()
{
    if (btOk->isEnabled())
        btOk->click();
}

void QuickFindDialog::btOkClick()
{
    m_chosen = selectedDwid();
    if (!m_chosen)
        return;
    m_orderDwid = *m_chosen;
    accept();
}

} // namespace sd::search
