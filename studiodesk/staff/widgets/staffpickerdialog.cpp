#include "studiodesk/staff/widgets/staffpickerdialog.h"

#include "studiodesk/data/statements.h"
#include "studiodesk/ui/artwork.h"
#include "studiodesk/ui/dialogframe.h"
#include "studiodesk/ui/reorder.h"
#include "studiodesk/ui/reportlist.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sd::staff {

namespace {

// Room for the six columns at their widths, and for about ten rows.
constexpr int kListWidth = 554;
constexpr int kListHeight = 217;
// The one small picture every row carries: a person.
constexpr int kRowImage = 12;

} // namespace

StaffPickerDialog::StaffPickerDialog(data::Database &db, int &staffDwid, QWidget *owner)
    : QDialog(owner), m_staffDwid(staffDwid)
{
    ui::frameDialog(*this, QStringLiteral("fmSelectStaff"), QStringLiteral("选择员工"));

    m_staffList = new QTreeWidget(this);
    m_staffList->setObjectName(QStringLiteral("lvStaff"));
    m_staffList->setMinimumSize(kListWidth, kListHeight);
    setUpReportList(*m_staffList, kStaffColumnCount, staffColumnCaption, staffColumnWidth,
                    QAbstractItemView::ExtendedSelection);

    const ui::OkCancel buttons = ui::okCancelButtons(*this, QStringLiteral("确定"), QStringLiteral("取消"));
    m_okButton = buttons.ok;

    connect(m_staffList->header(), &QHeaderView::sectionClicked, this, &StaffPickerDialog::sortByColumn);
    connect(m_staffList, &QTreeWidget::itemSelectionChanged, this, &StaffPickerDialog::enableOkForSelection);
    connect(m_okButton, &QPushButton::clicked, this, &StaffPickerDialog::acceptSelectedStaff);

    // The list fills the window edge to edge; the buttons stand at its foot on the right.
    const int margin = style()->pixelMetric(QStyle::PM_LayoutBottomMargin);
    auto *foot = new QVBoxLayout;
    foot->setContentsMargins(margin, 0, margin, margin);
    foot->addWidget(buttons.box);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_staffList);
    layout->addLayout(foot);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    fillList(db);
}

void StaffPickerDialog::fillList(data::Database &db)
{
    m_rows = staffRows(data::staffOrdered(db));
    const QIcon icon = artwork::image(kRowImage);
    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<qsizetype>(m_rows.size()));
    for (const StaffRow &row : m_rows) {
        auto *item = new QTreeWidgetItem;
        for (int c = 0; c < kStaffColumnCount; ++c)
            item->setText(c, row.texts[static_cast<std::size_t>(c)]);
        item->setIcon(0, icon);
        item->setData(0, Qt::UserRole, row.dwid);
        items.append(item);
    }
    m_staffList->addTopLevelItems(items);
    // Nothing is selected yet, and OK still closes: with no number, which the caller
    // takes as "keep what the box holds".
    m_okButton->setEnabled(true);
    m_staffList->setFocus();
}

std::optional<int> StaffPickerDialog::selectedDwid() const
{
    for (int i = 0; i < m_staffList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_staffList->topLevelItem(i);
        if (item->isSelected())
            return item->data(0, Qt::UserRole).toInt();
    }
    return std::nullopt;
}

void StaffPickerDialog::sortByColumn(int column)
{
    reorderTopLevelItems(*m_staffList, m_sort.click(column, m_rows), m_rows);
}

void StaffPickerDialog::enableOkForSelection()
{
    m_okButton->setEnabled(!m_staffList->selectedItems().isEmpty());
}

void StaffPickerDialog::acceptSelectedStaff()
{
    m_chosen = selectedDwid();
    if (m_chosen)
        m_staffDwid = *m_chosen;
    accept();
}

std::optional<int> chooseStaff(data::Database &db, QWidget *owner)
{
    int dwid = 0;
    StaffPickerDialog chooser(db, dwid, owner);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return chooser.chosen();
}

} // namespace sd::staff
