#include "studiodesk/staff/widgets/rightsdialog.h"

#include "tests/support/findchild.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using sd::staff::RightsDialog;
using sd::test::child;

namespace {

// The boxes in bit order.
std::vector<QCheckBox *> boxes(const QDialog &dialog)
{
    std::vector<QCheckBox *> all;
    for (int i = 1; i <= sd::staff::kRightsBoxCount; ++i)
        all.push_back(child<QCheckBox>(dialog, QStringLiteral("CheckBox%1").arg(i)));
    return all;
}

std::vector<bool> ticked(const RightsDialog &dialog)
{
    std::vector<bool> t;
    for (const QCheckBox *b : boxes(dialog))
        t.push_back(b->isChecked());
    return t;
}

QPushButton *okButton(const QDialog &dialog)
{
    return child<QPushButton>(dialog, "btOk");
}

QPushButton *cancelButton(const QDialog &dialog)
{
    return child<QPushButton>(dialog, "btCancel");
}

TEST(RightsDialog, ShowsTheBoxesInTheirGroupsAndTabOrder)
{
    std::uint32_t mask = 0;
    RightsDialog dialog(mask);
    EXPECT_FALSE(child<QLabel>(dialog, "Image1")->pixmap().isNull());
    const QLabel *management = child<QLabel>(dialog, "Label1");
    const QLabel *other = child<QLabel>(dialog, "Label2");
    EXPECT_EQ(management->text(), QStringLiteral("管理模块"));
    EXPECT_EQ(other->text(), QStringLiteral("其他权限"));
    EXPECT_TRUE(okButton(dialog)->isDefault());

    const QStringList captions{QStringLiteral("营业额报表"), QStringLiteral("设计师工资"),
                               QStringLiteral("摄影师工资"), QStringLiteral("察看属性"),
                               QStringLiteral("察看费用"),   QStringLiteral("修改最终结果"),
                               QStringLiteral("删除目录")};
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const std::vector<QCheckBox *> all = boxes(dialog);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->text(), captions.at(qsizetype(i)));
        // Each group's boxes stand below its label, and the second group below the first.
        const QLabel *group = i < 3 ? management : other;
        EXPECT_GT(all[i]->y(), group->y()) << i;
        EXPECT_EQ(all[i]->y() > other->y(), i >= 3) << i;
    }
    // Side by side: 1 and 2, 8 and 128, 256 and 8192; 4 alone below 1.
    EXPECT_EQ(all[0]->y(), all[1]->y());
    EXPECT_GT(all[2]->y(), all[0]->y());
    EXPECT_EQ(all[3]->y(), all[4]->y());
    EXPECT_EQ(all[5]->y(), all[6]->y());
    EXPECT_GT(all[5]->y(), all[3]->y());

    // Tab walks the boxes in bit order, then the buttons.
    all[0]->setFocus(Qt::TabFocusReason);
    std::vector<QWidget *> walked{QApplication::focusWidget()};
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget *> expected{
        all[0], all[1], all[2], all[3], all[4], all[5], all[6], okButton(dialog), cancelButton(dialog)};
    EXPECT_EQ(walked, expected);
}

TEST(RightsDialog, OkTakesTheTickedBitsAlone)
{
    struct Case {
        std::uint32_t mask;
        std::vector<bool> ticks;
        std::vector<int> toggle; // boxes clicked before OK
        std::uint32_t result;
    };
    const std::vector<bool> none(7, false);
    const std::vector<bool> all(7, true);
    const std::vector<Case> cases{
        {0, none, {}, 0},
        {0xFFFFFFFFu, all, {}, 8591},
        {16, none, {}, 0},
        {8192 | 1 | 0x40000, {true, false, false, false, false, false, true}, {}, 8193},
        {8, {false, false, false, true, false, false, false}, {3, 4}, 128},
        {0, none, {0, 6}, 8193},
    };
    for (const Case &c : cases) {
        std::uint32_t mask = c.mask;
        RightsDialog dialog(mask);
        EXPECT_EQ(ticked(dialog), c.ticks) << "mask " << c.mask;
        dialog.show();
        for (int i : c.toggle)
            QTest::mouseClick(boxes(dialog).at(static_cast<std::size_t>(i)), Qt::LeftButton);
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(mask, c.result) << "mask " << c.mask;
    }
}

TEST(RightsDialog, CancelAndEscapeLeaveTheMaskAlone)
{
    for (const bool escape : {false, true}) {
        std::uint32_t mask = 0x40008u;
        RightsDialog dialog(mask);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::mouseClick(child<QCheckBox>(dialog, "CheckBox1"), Qt::LeftButton);
        QTest::mouseClick(child<QCheckBox>(dialog, "CheckBox4"), Qt::LeftButton);
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(cancelButton(dialog), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "escape " << escape;
        EXPECT_EQ(mask, 0x40008u) << "escape " << escape;
    }
}

// The modal form the staff table uses.
TEST(RightsDialog, EditRightsAnswersOnlyForOk)
{
    for (const bool ok : {true, false}) {
        QTimer::singleShot(0, qApp, [ok] {
            auto *dialog = qobject_cast<RightsDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QTest::mouseClick(child<QCheckBox>(*dialog, "CheckBox2"), Qt::LeftButton);
            QTest::mouseClick(ok ? okButton(*dialog) : cancelButton(*dialog), Qt::LeftButton);
        });
        const std::optional<std::uint32_t> answer = sd::staff::editRights(1, nullptr);
        EXPECT_EQ(answer, ok ? std::optional<std::uint32_t>(3) : std::nullopt) << "ok " << ok;
    }
}

} // namespace
