#include "studiodesk/staff/widgets/rightsdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using sd::staff::RightsDialog;

namespace {

std::vector<bool> ticked(const RightsDialog &dialog)
{
    std::vector<bool> t;
    for (const QCheckBox *b : dialog.boxes())
        t.push_back(b->isChecked());
    return t;
}

TEST(RightsDialog, ShowsTheBoxesInTheirGroupsAndTabOrder)
{
    std::uint32_t mask = 0;
    RightsDialog dialog(mask);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("权限管理"));
    ASSERT_EQ(dialog.PageControl1->count(), 1);
    EXPECT_EQ(dialog.PageControl1->tabText(0), QStringLiteral("基本"));
    EXPECT_FALSE(dialog.Image1->pixmap().isNull());
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("管理模块"));
    EXPECT_EQ(dialog.Label2->text(), QStringLiteral("其他权限"));
    EXPECT_EQ(dialog.btOk->text(), QStringLiteral("确定(&O)"));
    EXPECT_EQ(dialog.btCancel->text(), QStringLiteral("取消(&C)"));
    EXPECT_TRUE(dialog.btOk->isDefault());

    const QStringList captions{QStringLiteral("营业额报表"), QStringLiteral("设计师工资"),
                               QStringLiteral("摄影师工资"), QStringLiteral("察看属性"),
                               QStringLiteral("察看费用"),   QStringLiteral("修改最终结果"),
                               QStringLiteral("删除目录")};
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto boxes = dialog.boxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i]->text(), captions.at(qsizetype(i)));
        // Each group's boxes stand below its label, and the second group below the first.
        const QLabel *group = i < 3 ? dialog.Label1 : dialog.Label2;
        EXPECT_GT(boxes[i]->y(), group->y()) << i;
        EXPECT_EQ(boxes[i]->y() > dialog.Label2->y(), i >= 3) << i;
    }
    // Side by side: 1 and 2, 8 and 128, 256 and 8192; 4 alone below 1.
    EXPECT_EQ(boxes[0]->y(), boxes[1]->y());
    EXPECT_GT(boxes[2]->y(), boxes[0]->y());
    EXPECT_EQ(boxes[3]->y(), boxes[4]->y());
    EXPECT_EQ(boxes[5]->y(), boxes[6]->y());
    EXPECT_GT(boxes[5]->y(), boxes[3]->y());

    // Tab walks the boxes in bit order, then the buttons.
    boxes[0]->setFocus(Qt::TabFocusReason);
    std::vector<QWidget *> walked{QApplication::focusWidget()};
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget *> expected{boxes[0], boxes[1], boxes[2],    boxes[3],       boxes[4],
                                          boxes[5], boxes[6], dialog.btOk, dialog.btCancel};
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
            QTest::mouseClick(dialog.boxes()[static_cast<std::size_t>(i)], Qt::LeftButton);
        QTest::mouseClick(dialog.btOk, Qt::LeftButton);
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
        QTest::mouseClick(dialog.CheckBox1, Qt::LeftButton);
        QTest::mouseClick(dialog.CheckBox4, Qt::LeftButton);
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.btCancel, Qt::LeftButton);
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
            QTest::mouseClick(dialog->CheckBox2, Qt::LeftButton);
            QTest::mouseClick(ok ? dialog->btOk : dialog->btCancel, Qt::LeftButton);
        });
        const std::optional<std::uint32_t> answer = sd::staff::editRights(1, nullptr);
        EXPECT_EQ(answer, ok ? std::optional<std::uint32_t>(3) : std::nullopt) << "ok " << ok;
    }
}

} // namespace
