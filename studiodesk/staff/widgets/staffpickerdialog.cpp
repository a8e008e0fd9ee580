#include "studiodesk/staff/widgets/staffpickerdialog.h"

#include "studiodesk/data/statements.h"
#include "studiodesk/ui/artwork.h"
#include "studiodesk/ui/reorder.h"
#include "studiodesk/ui/reportlist.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace sd::staff {

namespace {

constexpr int kClientWidth = 554;
constexpr int kClientHeight = 272;
constexpr int kListHeight = 217;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 8;
// The one small picture every row carries: a person.
constexpr int kRowImage = 12;

} // namespace

StaffPickerDialog::StaffPickerDialog(data::Database &db, int &staffDwid, QWidget *owner)
    : QDialog(owner), m_staffDwid(staffDwid)
{
    setObjectName(QStringLiteral("fmSelectStaff"));
    setWindowTitle(QStringLiteral("选择员工"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);

    lvStaff = new QTreeWidget(this);
    lvStaff->setObjectName(QStringLiteral("lvStaff"));
    lvStaff->setGeometry(0, 0, kClientWidth, kListHeight);
    setUpReportList(*lvStaff, kStaffColumnCount, staffColumnCaption, staffColumnWidth,
                    QAbstractItemView::ExtendedSelection);

    btOk = new QPushButton(QStringLiteral("确定"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("取消"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);
    const int buttonTop = kListHeight + (kClientHeight - kListHeight - kButtonHeight) / 2;
    const int cancelLeft = kClientWidth - kButtonGap - kButtonWidth;
    btCancel->setGeometry(cancelLeft, buttonTop, kButtonWidth, kButtonHeight);
    btOk->setGeometry(cancelLeft - kButtonGap - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);

    connect(lvStaff->header(), &QHeaderView::sectionClicked, this, &StaffPickerDialog::lvStaffColumnClick);
    connect(lvStaff, &QTreeWidget::itemSelectionChanged, this, &StaffPickerDialog::lvStaffSelectItem);
    connect(btOk, &QPushButton::clicked, this, &StaffPickerDialog::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    FormCreate(db);
}

void StaffPickerDialog::FormCreate(data::Database &db)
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
    lvStaff->addTopLevelItems(items);
    // Nothing is selected yet, and OK still closes: with no number, which the caller
    // takes as "keep what the box holds".
    btOk->setEnabled(true);
    lvStaff->setFocus();
}

std::optional<int> StaffPickerDialog::selectedDwid() const
{
    for (int i = 0; i < lvStaff->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvStaff->topLevelItem(i);
        if (item->isSelected())
            return item->data(0, Qt::UserRole).toInt();
    }
    return std::nullopt;
}

void StaffPickerDialog::lvStaffColumnClick(int column)
{
    reorderTopLevelItems(*lvStaff, m_sort.click(column, m_rows), m_rows);
}

void StaffPickerDialog::lvStaffSelectItem()
{
    btOk->setEnabled(!lvStaff->selectedItems().isEmpty());
}

void StaffPickerDialog::btOkClick()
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
