#include "studiodesk/search/widgets/findchilddialog.h"

#include "studiodesk/app/application.h"
#include "studiodesk/core/errorhandler.h"
#include "tests/support/enginefixture.h"
#include "tests/support/findchild.h"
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
using test::child;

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
    static QComboBox *ageCombo(const FindChildDialog &d) { return child<QComboBox>(d, "ComboBox1"); }
    static QComboBox *sexCombo(const FindChildDialog &d) { return child<QComboBox>(d, "ComboBox2"); }
    static QCheckBox *photosCheck(const FindChildDialog &d) { return child<QCheckBox>(d, "CheckBox1"); }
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
        EXPECT_FALSE(ageCombo(d)->isEditable());
        EXPECT_FALSE(sexCombo(d)->isEditable());
        EXPECT_EQ(items(*ageCombo(d)), search::ageGroupItems());
        EXPECT_EQ(items(*sexCombo(d)), search::sexItems());
        EXPECT_EQ(ageCombo(d)->currentText(), QStringLiteral("100days"));
        EXPECT_EQ(sexCombo(d)->currentIndex(), -1);
        EXPECT_FALSE(photosCheck(d)->isChecked());
        EXPECT_TRUE(child<QPushButton>(d, "btOk")->isDefault());
        EXPECT_EQ(QApplication::focusWidget(), ageCombo(d));
        EXPECT_TRUE(d.foundOrders().isEmpty());
        // What the first round changes must not reach the second.
        ageCombo(d)->setCurrentIndex(4);
        sexCombo(d)->setCurrentIndex(1);
        photosCheck(d)->setChecked(true);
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
        ageCombo(d)->setCurrentIndex(c.age);
        sexCombo(d)->setCurrentIndex(c.sex);
        photosCheck(d)->setChecked(c.photos);
        EXPECT_EQ(d.onlyWithPhotos(), c.photos);
        QTest::mouseClick(child<QPushButton>(d, "btOk"), Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted) << c.age << ' ' << c.sex;
        EXPECT_EQ(d.foundOrders(), c.expected) << c.age << ' ' << c.sex;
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
            QTest::keyClick(ageCombo(d), Qt::Key_Escape);
        else
            QTest::mouseClick(child<QPushButton>(d, "btCancel"), Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_TRUE(d.foundOrders().isEmpty());
    }
}

TEST_P(FindDialogTest, ADatabaseErrorIsShownAndTheDialogStaysOpen)
{
    setErrorHandler(ErrorHandler([] {}));
    db().execute(QStringLiteral("DROP TABLE t_orders"));
    FindChildDialog d(db());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTest::mouseClick(child<QPushButton>(d, "btOk"), Qt::LeftButton);
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(m_prompter.messages.front().caption, QStringLiteral("error"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.foundOrders().isEmpty());
}

SD_INSTANTIATE_ENGINES(FindDialogTest);

} // namespace
