#include "studiodesk/search/widgets/findchilddialog.h"

#include "studiodesk/core/command.h"
#include "studiodesk/ui/dialogframe.h"
#include "studiodesk/ui/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sd::search {

namespace {

// Room in each combo box for this many characters, about the width the form gave them,
// whatever their items hold.
constexpr int kComboChars = 16;

QComboBox *comboBox(const QString &name, const QStringList &items, int current, QWidget *parent)
{
    auto *box = named<QComboBox>(name, parent);
    box->setEditable(false);
    box->addItems(items);
    box->setCurrentIndex(current);
    box->setMinimumContentsLength(kComboChars);
    return box;
}

} // namespace

FindChildDialog::FindChildDialog(data::Database &db, QWidget *owner) : QDialog(owner), m_db(db)
{
    ui::frameDialog(*this, QStringLiteral("fmQueryChild"), QStringLiteral("查找"));

    QLabel *ageLabel = label(QStringLiteral("Label1"), QStringLiteral("宝宝年龄"), this);
    m_ageCombo = comboBox(QStringLiteral("ComboBox1"), ageGroupItems(), static_cast<int>(AgeGroup::Days100), this);
    ageLabel->setBuddy(m_ageCombo);

    QLabel *sexLabel = label(QStringLiteral("Label2"), QStringLiteral("宝宝性别"), this);
    m_sexCombo = comboBox(QStringLiteral("ComboBox2"), sexItems(), -1, this);
    sexLabel->setBuddy(m_sexCombo);

    m_onlyWithPhotosCheck =
        named<QCheckBox>(QStringLiteral("CheckBox1"), QStringLiteral("只显示照片还未删除的记录"), this);
    m_onlyWithPhotosCheck->setChecked(false);

    const ui::OkCancel buttons = ui::okCancelButtons(*this, QStringLiteral("确定"), QStringLiteral("取消"));
    connect(buttons.ok, &QPushButton::clicked, this, guarded(this, &FindChildDialog::searchAndAccept));

    // The age and the sex side by side; below them the check box, and the buttons on the right.
    auto *criteriaRow = new QHBoxLayout;
    criteriaRow->addWidget(ageLabel);
    criteriaRow->addWidget(m_ageCombo);
    criteriaRow->addStretch();
    criteriaRow->addWidget(sexLabel);
    criteriaRow->addWidget(m_sexCombo);
    auto *footRow = new QHBoxLayout;
    footRow->addWidget(m_onlyWithPhotosCheck);
    footRow->addStretch();
    footRow->addWidget(buttons.box);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(criteriaRow);
    layout->addLayout(footRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_ageCombo->setFocus();
}

FindCriteria FindChildDialog::criteria() const
{
    FindCriteria c;
    const int age = m_ageCombo->currentIndex();
    if (age >= 0 && age < kAgeGroupCount)
        c.age = static_cast<AgeGroup>(age);
    if (m_sexCombo->currentIndex() >= 0)
        c.sex = m_sexCombo->currentText();
    return c;
}

bool FindChildDialog::onlyWithPhotos() const
{
    return m_onlyWithPhotosCheck->isChecked();
}

void FindChildDialog::searchAndAccept()
{
    m_found = findOrders(m_db, criteria());
    accept();
}

} // namespace sd::search
