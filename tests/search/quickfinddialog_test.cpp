#include "studiodesk/search/widgets/quickfinddialog.h"

#include "studiodesk/app/application.h"
#include "studiodesk/core/errorhandler.h"
#include "tests/support/enginefixture.h"
#include "tests/support/findchild.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testorders.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace sd;
using search::QuickFindDialog;
using test::child;

namespace {

class QuickQueryDialogTest : public test::EngineTest {
protected:
    int order(const char *name, const char *linkMan)
    {
        return test::insertOrder(db(), {{QStringLiteral("baby_name"), QString::fromUtf8(name)},
                                        {QStringLiteral("link_man"), QString::fromUtf8(linkMan)},
                                        {QStringLiteral("baby_sex"), QStringLiteral("女孩")}})
            .integer(u"dwid");
    }
    static QTreeWidget *hits(const QuickFindDialog &d) { return child<QTreeWidget>(d, "MyListView"); }
    static QPushButton *okButton(const QuickFindDialog &d) { return child<QPushButton>(d, "btOk"); }
    static QString count(const QuickFindDialog &d) { return child<QLabel>(d, "lbCount")->text(); }
    static QStringList column(const QuickFindDialog &d, int c)
    {
        QStringList texts;
        for (int i = 0; i < hits(d)->topLevelItemCount(); ++i)
            texts.append(hits(d)->topLevelItem(i)->text(c));
        return texts;
    }
    static void clickHeader(QuickFindDialog &d, int c)
    {
        QHeaderView *h = hits(d)->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
    }
    static QRect rowRect(QuickFindDialog &d, int row) { return hits(d)->visualItemRect(hits(d)->topLevelItem(row)); }

    test::ScriptedPrompter m_prompter;
};

TEST_P(QuickQueryDialogTest, ListsTheHitsWithTheirCount)
{
    const int a = order("小明", "王");
    const int b = order("大明", "李");
    order("小红", "张");
    int chosen = -1;
    QuickFindDialog d(db(), QStringLiteral("明"), chosen);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTreeWidget *list = hits(d);
    const QStringList captions = {QStringLiteral("订单编号"), QStringLiteral("联系人"), QStringLiteral("宝宝姓名"),
                                  QStringLiteral("宝宝生日"), QStringLiteral("宝宝性别")};
    const int widths[] = {60, 80, 80, 100, 100};
    ASSERT_EQ(list->columnCount(), captions.size());
    for (int c = 0; c < captions.size(); ++c) {
        EXPECT_EQ(list->headerItem()->text(c), captions.at(c));
        EXPECT_EQ(list->header()->sectionSize(c), widths[c]);
    }
    EXPECT_EQ(column(d, 0), (QStringList{QString::number(a), QString::number(b)}));
    EXPECT_EQ(column(d, 1), (QStringList{QStringLiteral("王"), QStringLiteral("李")}));
    EXPECT_EQ(column(d, 3), (QStringList{QString(), QString()}));
    EXPECT_EQ(list->topLevelItem(1)->data(0, Qt::UserRole).toInt(), b);
    EXPECT_EQ(count(d), QStringLiteral("2"));
    EXPECT_EQ(QApplication::focusWidget(), list);

    // Several hits: OK waits for a selection and follows it.
    EXPECT_FALSE(okButton(d)->isEnabled());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect(d, 1).center());
    EXPECT_TRUE(okButton(d)->isEnabled());
    list->clearSelection();
    EXPECT_FALSE(okButton(d)->isEnabled());
    EXPECT_EQ(chosen, -1);

    // A double click, which arrives after the press of its first click, takes the row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect(d, 1).center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowRect(d, 1).center());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(chosen, b);
    EXPECT_EQ(d.chosen(), b);
}

TEST_P(QuickQueryDialogTest, ASingleHitIsTakenWithEnter)
{
    const int only = order("小明", "王");
    int chosen = -1;
    QuickFindDialog d(db(), QString::number(only), chosen);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(count(d), QStringLiteral("1"));
    EXPECT_TRUE(okButton(d)->isEnabled());
    EXPECT_EQ(d.selectedDwid(), only);
    QTest::keyClick(hits(d), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(chosen, only);
}

TEST_P(QuickQueryDialogTest, NoHitLeavesOnlyCancel)
{
    order("小明", "王");
    int chosen = 42;
    QuickFindDialog d(db(), QStringLiteral("nobody"), chosen);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(hits(d)->topLevelItemCount(), 0);
    EXPECT_EQ(count(d), QStringLiteral("0"));
    EXPECT_FALSE(okButton(d)->isEnabled());
    QTest::keyClick(hits(d), Qt::Key_Return); // the default button is disabled
    EXPECT_TRUE(d.isVisible());
    QTest::keyClick(hits(d), Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(chosen, 42);
    EXPECT_EQ(d.chosen(), std::nullopt);
}

TEST_P(QuickQueryDialogTest, HeaderClicksSortAndKeepTheSelection)
{
    // Contacts in the reverse order of the numbers, so that sorting them by number shows.
    const int a = order("bob", "Z");
    const int b = order("Alice", "Y");
    const int c = order("carl", "X");
    int chosen = 0;
    QuickFindDialog d(db(), QString(), chosen);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ASSERT_EQ(hits(d)->topLevelItemCount(), 3);
    QTest::mouseClick(hits(d)->viewport(), Qt::LeftButton, {}, rowRect(d, 0).center()); // order a

    const QString sa = QString::number(a), sb = QString::number(b), sc = QString::number(c);
    struct Click {
        int column;
        QStringList dwids;
    };
    const Click clicks[] = {
        {search::ColHitBabyName, {sc, sa, sb}}, // descending, without regard to case
        {search::ColHitBabyName, {sb, sa, sc}}, // ascending
        {search::ColHitLinkMan, {sc, sb, sa}},  // by number, descending
    };
    for (const Click &k : clicks) {
        clickHeader(d, k.column);
        EXPECT_EQ(column(d, 0), k.dwids) << "column " << k.column;
        EXPECT_EQ(d.selectedDwid(), a);
        EXPECT_TRUE(okButton(d)->isEnabled());
    }
    QTest::mouseClick(okButton(d), Qt::LeftButton);
    EXPECT_EQ(chosen, a);
}

TEST_P(QuickQueryDialogTest, ADatabaseErrorIsShownAndTheDialogOpensEmpty)
{
    setErrorHandler(ErrorHandler([] {}));
    order("小明", "王");
    db().execute(QStringLiteral("DROP TABLE t_orders"));
    int chosen = 0;
    QuickFindDialog d(db(), QStringLiteral("小明"), chosen);
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(m_prompter.messages.front().caption, QStringLiteral("error"));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(hits(d)->topLevelItemCount(), 0);
    EXPECT_EQ(count(d), QStringLiteral("0"));
    EXPECT_FALSE(okButton(d)->isEnabled());
}

SD_INSTANTIATE_ENGINES(QuickQueryDialogTest);

} // namespace

// The application object of the program, so that errors reach its handler as they do there.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    return RUN_ALL_TESTS();
}
