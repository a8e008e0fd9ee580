#include "studiodesk/search/widgets/findchilddialog.h"

#include "studiodesk/app/application.h"
#include "studiodesk/core/errorhandler.h"
#include "tests/support/enginefixture.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testorders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace sd;
using search::FindChildDialog;

namespace {

const QDateTime kBirth(QDate(2021, 6, 1), QTime(0, 0));

class FindDialogTest : public test::EngineTest {
protected:
    int order(int ageDays, const char *sex, int status = 20)
    {
        return test::insertOrder(db(), {{QStringLiteral("birthday"), kBirth},
                                        {QStringLiteral("paishe_date"), kBirth.addDays(ageDays)},
                                        {QStringLiteral("baby_sex"), QString::fromUtf8(sex)},
                                        {QStringLiteral("status"), status}})
            .integer(u"dwid");
    }
    static QStringList items(const QComboBox &box)
    {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i)
            texts.append(box.itemText(i));
        return texts;
    }

    test::ScriptedPrompter m_prompter;
};

TEST_P(FindDialogTest, OpensInItsInitialStateEveryTime)
{
    for (int round = 0; round < 2; ++round) {
        FindChildDialog d(db());
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("查找"));
        EXPECT_EQ(d.Label1->text(), QStringLiteral("宝宝年龄"));
        EXPECT_EQ(d.Label2->text(), QStringLiteral("宝宝性别"));
        EXPECT_FALSE(d.ComboBox1->isEditable());
        EXPECT_FALSE(d.ComboBox2->isEditable());
        EXPECT_EQ(items(*d.ComboBox1), search::ageGroupItems());
        EXPECT_EQ(items(*d.ComboBox2), search::sexItems());
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("100days"));
        EXPECT_EQ(d.ComboBox2->currentIndex(), -1);
        EXPECT_EQ(d.CheckBox1->text(), QStringLiteral("只显示照片还未删除的记录"));
        EXPECT_FALSE(d.CheckBox1->isChecked());
        EXPECT_EQ(d.btOk->text(), QStringLiteral("确定"));
        EXPECT_TRUE(d.btOk->isDefault());
        EXPECT_EQ(d.btCancel->text(), QStringLiteral("取消"));
        EXPECT_EQ(QApplication::focusWidget(), d.ComboBox1);
        EXPECT_TRUE(d.OrderQuery().isEmpty());
        // What the first round changes must not reach the second.
        d.ComboBox1->setCurrentIndex(4);
        d.ComboBox2->setCurrentIndex(1);
        d.CheckBox1->setChecked(true);
    }
}

TEST_P(FindDialogTest, OkFindsWhatTheControlsSelect)
{
    const int baby = order(100, "男孩");
    const int girl = order(800, "女孩");
    const int boy3 = order(900, "男孩");
    order(1000, "女孩", 10); // no shoot booked yet
    struct Case {
        int age;
        int sex; // -1: none
        bool photos;
        QList<int> expected;
    };
    const Case cases[] = {
        {0, -1, false, {baby}}, {4, -1, true, {boy3, girl}}, {4, 1, false, {girl}},
        {4, 0, false, {boy3}},  {2, -1, false, {}},
    };
    for (const Case &c : cases) {
        FindChildDialog d(db());
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        d.ComboBox1->setCurrentIndex(c.age);
        d.ComboBox2->setCurrentIndex(c.sex);
        d.CheckBox1->setChecked(c.photos);
        EXPECT_EQ(d.onlyWithPhotos(), c.photos);
        QTest::mouseClick(d.btOk, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted) << c.age << ' ' << c.sex;
        EXPECT_EQ(d.OrderQuery(), c.expected) << c.age << ' ' << c.sex;
    }
}

TEST_P(FindDialogTest, CancelAndEscapeSearchNothing)
{
    order(100, "男孩");
    for (bool escape : {false, true}) {
        FindChildDialog d(db());
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        if (escape)
            QTest::keyClick(d.ComboBox1, Qt::Key_Escape);
        else
            QTest::mouseClick(d.btCancel, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_TRUE(d.OrderQuery().isEmpty());
    }
}

TEST_P(FindDialogTest, ADatabaseErrorIsShownAndTheDialogStaysOpen)
{
    setErrorHandler(ErrorHandler([] {}));
    db().execute(QStringLiteral("DROP TABLE t_orders"));
    FindChildDialog d(db());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTest::mouseClick(d.btOk, Qt::LeftButton);
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(m_prompter.messages.front().caption, QStringLiteral("error"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.OrderQuery().isEmpty());
}

SD_INSTANTIATE_ENGINES(FindDialogTest);

} // namespace
