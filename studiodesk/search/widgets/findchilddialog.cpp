#include "studiodesk/search/widgets/findchilddialog.h"

#include "studiodesk/core/command.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace sd::search {

namespace {

constexpr int kClientWidth = 447;
constexpr int kClientHeight = 95;
constexpr int kMargin = 8;
constexpr int kRowTop = 14;
constexpr int kLabelWidth = 56;
constexpr int kComboWidth = 130;
constexpr int kComboHeight = 20;
constexpr int kSecondColumn = 230;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonTop = kClientHeight - kMargin - kButtonHeight - 4;

} // namespace

FindChildDialog::FindChildDialog(data::Database &db, QWidget *owner) : QDialog(owner), m_db(db)
{
    setObjectName(QStringLiteral("fmQueryChild"));
    setWindowTitle(QStringLiteral("查找"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);

    Label1 = new QLabel(QStringLiteral("宝宝年龄"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(2 * kMargin, kRowTop, kLabelWidth, kComboHeight);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->addItems(ageGroupItems());
    ComboBox1->setCurrentIndex(static_cast<int>(AgeGroup::Days100));
    ComboBox1->setGeometry(2 * kMargin + kLabelWidth, kRowTop, kComboWidth, kComboHeight);
    Label1->setBuddy(ComboBox1);

    Label2 = new QLabel(QStringLiteral("宝宝性别"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(kSecondColumn, kRowTop, kLabelWidth, kComboHeight);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(false);
    ComboBox2->addItems(sexItems());
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setGeometry(kSecondColumn + kLabelWidth, kRowTop, kComboWidth, kComboHeight);
    Label2->setBuddy(ComboBox2);

    CheckBox1 = new QCheckBox(QStringLiteral("只显示照片还未删除的记录"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(false);
    CheckBox1->setGeometry(2 * kMargin, kButtonTop + 4, 220, kComboHeight);

    btOk = new QPushButton(QStringLiteral("确定"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("取消"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);
    const int cancelLeft = kClientWidth - kMargin - kButtonWidth;
    btCancel->setGeometry(cancelLeft, kButtonTop, kButtonWidth, kButtonHeight);
    btOk->setGeometry(cancelLeft - kMargin - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight);

    connect(btOk, &QPushButton::clicked, this, guarded(this, &FindChildDialog::btOkClick));
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    ComboBox1->setFocus();
}

FindCriteria FindChildDialog::criteria() const
{
    FindCriteria c;
    const int age = ComboBox1->currentIndex();
    if (age >= 0 && age < kAgeGroupCount)
        c.age = static_cast<AgeGroup>(age);
    if (ComboBox2->currentIndex() >= 0)
        c.sex = ComboBox2->currentText();
    return c;
}

bool FindChildDialog::onlyWithPhotos() const
{
    return CheckBox1->isChecked();
}

void FindChildDialog::btOkClick()
{
    m_found = findOrders(m_db, criteria());
    accept();
}

} // namespace sd::search
