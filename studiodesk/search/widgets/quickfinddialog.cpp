#include "studiodesk/search/widgets/quickfinddialog.h"

#include "studiodesk/core/command.h"
#include "studiodesk/ui/dialogframe.h"
#include "studiodesk/ui/named.h"
#include "studiodesk/ui/reorder.h"
#include "studiodesk/ui/reportlist.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace sd::search {

namespace {

// Room for the five columns at their widths, and for about ten rows.
constexpr int kListWidth = 650;
constexpr int kListHeight = 221;

} // namespace

QuickFindDialog::QuickFindDialog(data::Database &db, const QString &searchText, int &orderDwid, QWidget *owner)
    : QDialog(owner), m_orderDwid(orderDwid)
{
    ui::frameDialog(*this, QStringLiteral("fmQuickQuery"), QStringLiteral("快速查找"));

    m_hitList = new QTreeWidget(this);
    m_hitList->setObjectName(QStringLiteral("MyListView"));
    m_hitList->setMinimumSize(kListWidth, kListHeight);
    setUpReportList(*m_hitList, kQuickHitColumnCount, quickHitColumnCaption, quickHitColumnWidth,
                    QAbstractItemView::SingleSelection);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    QLabel *totalLabel = label(QStringLiteral("Label1"), QStringLiteral("总计:"), this);
    m_countLabel = label(QStringLiteral("lbCount"), QString(), this);

    const ui::OkCancel buttons = ui::okCancelButtons(*this, QStringLiteral("确定"), QStringLiteral("取消"));
    m_okButton = buttons.ok;

    connect(m_hitList->header(), &QHeaderView::sectionClicked, this, &QuickFindDialog::sortByColumn);
    connect(m_hitList, &QTreeWidget::itemSelectionChanged, this, &QuickFindDialog::enableOkForSelection);
    connect(m_hitList, &QTreeWidget::itemDoubleClicked, this, &QuickFindDialog::takeDoubleClickedRow);
    connect(m_okButton, &QPushButton::clicked, this, &QuickFindDialog::acceptSelectedOrder);

    // The list fills the window edge to edge; below it, under a line, the count and then
    // the buttons on the right.
    auto *count = new QHBoxLayout;
    count->addWidget(totalLabel);
    count->addWidget(m_countLabel);
    count->addStretch();
    const int margin = style()->pixelMetric(QStyle::PM_LayoutBottomMargin);
    auto *foot = new QVBoxLayout;
    foot->setContentsMargins(margin, 0, margin, margin);
    foot->addWidget(line);
    foot->addLayout(count);
    foot->addWidget(buttons.box);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_hitList);
    layout->addLayout(foot);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_okButton->setEnabled(false);
    listHits(db, searchText);
    m_hitList->setFocus();
}

void QuickFindDialog::listHits(data::Database &db, const QString &searchText)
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
    m_hitList->addTopLevelItems(items);
    m_countLabel->setText(QString::number(m_hits.size()));
    if (result.selectSingleHit)
        m_hitList->setCurrentItem(items.front()); // selects it, which enables OK
}

std::optional<int> QuickFindDialog::selectedDwid() const
{
    const QList<QTreeWidgetItem *> selected = m_hitList->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return selected.front()->data(0, Qt::UserRole).toInt();
}

void QuickFindDialog::sortByColumn(int column)
{
    reorderTopLevelItems(*m_hitList, m_sort.click(column, m_hits), m_hits);
}

void QuickFindDialog::enableOkForSelection()
{
    m_okButton->setEnabled(!m_hitList->selectedItems().isEmpty());
}

void QuickFindDialog::takeDoubleClickedRow()
{
    if (m_okButton->isEnabled())
        m_okButton->click();
}

void QuickFindDialog::acceptSelectedOrder()
{
    m_chosen = selectedDwid();
    if (!m_chosen)
        return;
    m_orderDwid = *m_chosen;
    accept();
}

} // namespace sd::search
