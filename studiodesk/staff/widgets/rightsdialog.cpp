#include "studiodesk/staff/widgets/rightsdialog.h"

#include "studiodesk/ui/artwork.h"
#include "studiodesk/ui/named.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sd::staff {

namespace {

QFrame *separator(const QString &name, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QCheckBox *box(int index, bool ticked, QWidget *parent)
{
    auto *b = new QCheckBox(rightsBoxes().at(static_cast<std::size_t>(index)).caption, parent);
    b->setObjectName(QStringLiteral("CheckBox%1").arg(index + 1));
    b->setChecked(ticked);
    return b;
}

} // namespace

RightsDialog::RightsDialog(std::uint32_t &mask, QWidget *owner) : QDialog(owner), m_mask(mask)
{
    setObjectName(QStringLiteral("fmRights"));
    setWindowTitle(QStringLiteral("权限管理"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("基本"));

    Image1 = label(QStringLiteral("Image1"), QString(), TabSheet1);
    Image1->setPixmap(artwork::loginPicture());
    Image1->setFixedSize(63, 54);

    Bevel1 = separator(QStringLiteral("Bevel1"), TabSheet1);
    Label1 = label(QStringLiteral("Label1"), managementGroupCaption(), TabSheet1);
    Bevel2 = separator(QStringLiteral("Bevel2"), TabSheet1);
    Label2 = label(QStringLiteral("Label2"), otherRightsGroupCaption(), TabSheet1);

    const RightsTicks ticks = ticksFromMask(mask);
    CheckBox1 = box(0, ticks[0], TabSheet1);
    CheckBox2 = box(1, ticks[1], TabSheet1);
    CheckBox3 = box(2, ticks[2], TabSheet1);
    CheckBox4 = box(3, ticks[3], TabSheet1);
    CheckBox5 = box(4, ticks[4], TabSheet1);
    CheckBox6 = box(5, ticks[5], TabSheet1);
    CheckBox7 = box(6, ticks[6], TabSheet1);

    btOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);
    connect(btOk, &QPushButton::clicked, this, &RightsDialog::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Two boxes side by side per line, each group under its separator and label.
    auto *grid = new QGridLayout(TabSheet1);
    grid->addWidget(Image1, 0, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(Bevel1, 1, 0, 1, 2);
    grid->addWidget(Label1, 2, 0, 1, 2);
    grid->addWidget(CheckBox1, 3, 0);
    grid->addWidget(CheckBox2, 3, 1);
    grid->addWidget(CheckBox3, 4, 0);
    grid->addWidget(Bevel2, 5, 0, 1, 2);
    grid->addWidget(Label2, 6, 0, 1, 2);
    grid->addWidget(CheckBox4, 7, 0);
    grid->addWidget(CheckBox5, 7, 1);
    grid->addWidget(CheckBox6, 8, 0);
    grid->addWidget(CheckBox7, 8, 1);
    grid->setColumnMinimumWidth(0, 120);
    grid->setColumnMinimumWidth(1, 120);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QWidget *previous = PageControl1;
    for (QCheckBox *b : boxes()) {
        setTabOrder(previous, b);
        previous = b;
    }
    setTabOrder(previous, btOk);
    setTabOrder(btOk, btCancel);
    CheckBox1->setFocus(Qt::OtherFocusReason);
}

std::array<QCheckBox *, kRightsBoxCount> RightsDialog::boxes() const
{
    return {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7};
}

void RightsDialog::btOkClick()
{
    RightsTicks ticks{};
    const std::array<QCheckBox *, kRightsBoxCount> all = boxes();
    for (std::size_t i = 0; i < all.size(); ++i)
        ticks[i] = all[i]->isChecked();
    m_mask = maskFromTicks(ticks);
    accept();
}

std::optional<std::uint32_t> editRights(std::uint32_t mask, QWidget *owner)
{
    RightsDialog dialog(mask, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return mask;
}

} // namespace sd::staff
