#include "studiodesk/staff/widgets/rightsdialog.h"

#include "studiodesk/ui/artwork.h"
#include "studiodesk/ui/dialogframe.h"
#include "studiodesk/ui/named.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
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
    ui::frameDialog(*this, QStringLiteral("fmRights"), QStringLiteral("权限管理"));

    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto *generalPage = new QWidget(pages);
    generalPage->setObjectName(QStringLiteral("TabSheet1"));
    pages->addTab(generalPage, QStringLiteral("基本"));

    QLabel *picture = label(QStringLiteral("Image1"), QString(), generalPage);
    picture->setPixmap(artwork::loginPicture());
    picture->setFixedSize(63, 54);

    QFrame *managementLine = separator(QStringLiteral("Bevel1"), generalPage);
    QLabel *managementLabel = label(QStringLiteral("Label1"), managementGroupCaption(), generalPage);
    QFrame *otherLine = separator(QStringLiteral("Bevel2"), generalPage);
    QLabel *otherLabel = label(QStringLiteral("Label2"), otherRightsGroupCaption(), generalPage);

    const RightsTicks ticks = ticksFromMask(mask);
    for (std::size_t i = 0; i < m_rightBoxes.size(); ++i)
        m_rightBoxes[i] = box(static_cast<int>(i), ticks[i], generalPage);

    const ui::OkCancel buttons = ui::okCancelButtons(*this, QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)"));
    connect(buttons.ok, &QPushButton::clicked, this, &RightsDialog::acceptTickedRights);

    // Two boxes side by side per line, each group under its separator and label.
    auto *grid = new QGridLayout(generalPage);
    grid->addWidget(picture, 0, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(managementLine, 1, 0, 1, 2);
    grid->addWidget(managementLabel, 2, 0, 1, 2);
    grid->addWidget(m_rightBoxes[0], 3, 0);
    grid->addWidget(m_rightBoxes[1], 3, 1);
    grid->addWidget(m_rightBoxes[2], 4, 0);
    grid->addWidget(otherLine, 5, 0, 1, 2);
    grid->addWidget(otherLabel, 6, 0, 1, 2);
    grid->addWidget(m_rightBoxes[3], 7, 0);
    grid->addWidget(m_rightBoxes[4], 7, 1);
    grid->addWidget(m_rightBoxes[5], 8, 0);
    grid->addWidget(m_rightBoxes[6], 8, 1);
    grid->setColumnMinimumWidth(0, 120);
    grid->setColumnMinimumWidth(1, 120);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons.box);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QWidget *previous = pages;
    for (QCheckBox *b : m_rightBoxes) {
        setTabOrder(previous, b);
        previous = b;
    }
    setTabOrder(previous, buttons.ok);
    setTabOrder(buttons.ok, buttons.cancel);
    m_rightBoxes[0]->setFocus(Qt::OtherFocusReason);
}

void RightsDialog::acceptTickedRights()
{
    RightsTicks ticks{};
    for (std::size_t i = 0; i < m_rightBoxes.size(); ++i)
        ticks[i] = m_rightBoxes[i]->isChecked();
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
