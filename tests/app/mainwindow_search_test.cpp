#include "studiodesk/search/widgets/findchilddialog.h"
#include "studiodesk/search/widgets/quickfinddialog.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/support/findchild.h"
#include "tests/support/testorders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

using namespace sd;
using search::FindChildDialog;
using search::QuickFindDialog;

namespace {

const QDateTime kBirth(QDate(2020, 1, 1), QTime(0, 0));

class SearchCommandsTest : public test::MainWindowFixture {
protected:
    int order(const char *name, int ageDays, int shootDay = 0)
    {
        return test::insertOrder(db(), {{QStringLiteral("baby_name"), QString::fromUtf8(name)},
                                        {QStringLiteral("birthday"), kBirth.addDays(shootDay)},
                                        {QStringLiteral("paishe_date"), kBirth.addDays(shootDay + ageDays)},
                                        {QStringLiteral("baby_sex"), QStringLiteral("男孩")},
                                        {QStringLiteral("status"), 20}})
            .integer(u"dwid");
    }

    // Acts on the dialog of type D once the command has opened it modally.
    template<class D> void onDialog(std::function<void(D &)> act)
    {
        QTimer::singleShot(0, &window(), [act] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *dialog = qobject_cast<D *>(modal);
            if (!dialog) {
                ADD_FAILURE() << "the dialog is not open";
                if (modal)
                    modal->close();
                return;
            }
            act(*dialog);
        });
    }

    // Enters `text` into the quick-find box and presses Enter; `act` answers the result dialog.
    void quickQuery(const QString &text, std::function<void(QuickFindDialog &)> act)
    {
        QComboBox &box = quickFindBox();
        box.setFocus();
        box.setEditText(QString());
        // Typed where the keys can carry the text, so that they pass the Enter filter.
        if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; }))
            QTest::keyClicks(&box, text);
        else
            box.setEditText(text);
        EXPECT_EQ(box.currentText(), text);
        onDialog<QuickFindDialog>(std::move(act));
        QTest::keyClick(&box, Qt::Key_Return);
    }
    static void cancel(QuickFindDialog &d)
    {
        QTest::keyClick(test::child<QTreeWidget>(d, "MyListView"), Qt::Key_Escape);
    }

    // Runs the find command with the given age group; `photos` ticks the check box.
    void find(int age, bool photos = false)
    {
        onDialog<FindChildDialog>([age, photos](FindChildDialog &d) {
            test::child<QComboBox>(d, "ComboBox1")->setCurrentIndex(age);
            test::child<QCheckBox>(d, "CheckBox1")->setChecked(photos);
            QTest::mouseClick(test::child<QPushButton>(d, "btOk"), Qt::LeftButton);
        });
        trigger("MainMenuChaZhao");
    }

    QList<int> lower()
    {
        QList<int> dwids;
        const orders::OrderListModel &m = searchList().orderModel();
        for (int i = 0; i < m.rowCount(); ++i)
            dwids.append(m.dwidAt(i));
        return dwids;
    }
    QStringList remembered()
    {
        QStringList texts;
        for (int i = 0; i < quickFindBox().count(); ++i)
            texts.append(quickFindBox().itemText(i));
        return texts;
    }
};

TEST_P(SearchCommandsTest, EnterWithASingleHitAppendsItToTheSearchList)
{
    const int ming = order("小明", 100);
    const int hong = order("小红", 100);
    openWindow();

    for (int round = 0; round < 2; ++round) {
        bool seen = false;
        quickQuery(QString::number(ming), [&](QuickFindDialog &d) {
            seen = true;
            EXPECT_EQ(d.parentWidget(), &window());
            QTreeWidget *hits = test::child<QTreeWidget>(d, "MyListView");
            EXPECT_EQ(hits->topLevelItemCount(), 1);
            QTest::keyClick(hits, Qt::Key_Return); // the one hit is selected already
        });
        EXPECT_TRUE(seen);
    }
    // Appended again although the list shows it already.
    EXPECT_EQ(lower(), (QList<int>{ming, ming}));

    // Several hits: the chosen one joins the rows already there.
    quickQuery(QStringLiteral("小"), [&](QuickFindDialog &d) {
        QTreeWidget *hits = test::child<QTreeWidget>(d, "MyListView");
        ASSERT_EQ(hits->topLevelItemCount(), 2);
        hits->setCurrentItem(hits->topLevelItem(1));
        QTest::mouseClick(test::child<QPushButton>(d, "btOk"), Qt::LeftButton);
    });
    EXPECT_EQ(lower(), (QList<int>{ming, ming, hong}));
    EXPECT_EQ(searchList().orderModel().orderRow(2).texts[2], QStringLiteral("小红"));
    EXPECT_EQ(quickFindBox().currentText(), QStringLiteral("小"));
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

TEST_P(SearchCommandsTest, CancelOrAVanishedOrderAppendsNothing)
{
    const int gone = order("小明", 100);
    openWindow();
    quickQuery(QString::number(gone), cancel);
    quickQuery(QString::number(gone), [this, gone](QuickFindDialog &d) {
        db().execute(QStringLiteral("DELETE FROM t_orders WHERE dwid = ?"), {gone});
        QTest::mouseClick(test::child<QPushButton>(d, "btOk"), Qt::LeftButton);
    });
    EXPECT_TRUE(lower().isEmpty());
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

TEST_P(SearchCommandsTest, EachSearchIsRememberedOnceWhateverItsCase)
{
    openWindow();
    for (const char *text : {"Wang", "tel=555", "WANG", "wang", "tel=555", "1024"})
        quickQuery(QString::fromUtf8(text), cancel);
    EXPECT_EQ(remembered(), (QStringList{QStringLiteral("Wang"), QStringLiteral("tel=555"), QStringLiteral("1024")}));
}

TEST_P(SearchCommandsTest, FoundOrdersAreAppendedNewestShootFirstAfterTheClearQuestion)
{
    const int old1 = order("甲", 100, 0);
    const int new1 = order("乙", 100, 10);
    const int old2 = order("丙", 200, 0);
    const int new2 = order("丁", 200, 10);
    openWindow();

    // An empty search list asks nothing.
    find(0);
    EXPECT_TRUE(m_prompter.questions.isEmpty());
    EXPECT_EQ(lower(), (QList<int>{new1, old1}));

    // No keeps the rows; the new ones follow.
    m_prompter.answers = {false};
    find(1);
    ASSERT_EQ(m_prompter.questions.size(), 1);
    EXPECT_EQ(m_prompter.questions.front().text, QStringLiteral("确认清除这些被选中的记录吗?"));
    EXPECT_EQ(m_prompter.questions.front().caption, QStringLiteral("确认"));
    EXPECT_EQ(lower(), (QList<int>{new1, old1, new2, old2}));

    // Asked whatever is selected, and Yes clears before the rows are added.
    searchList().clearSelection();
    m_prompter.answers = {true};
    find(1);
    EXPECT_EQ(m_prompter.questions.size(), 2);
    EXPECT_EQ(lower(), (QList<int>{new2, old2}));

    // Yes with nothing found leaves the list empty.
    m_prompter.answers = {true};
    find(5);
    EXPECT_TRUE(lower().isEmpty());

    // Cancel on a list with rows: nothing asked, nothing searched.
    find(0);
    onDialog<FindChildDialog>(
        [](FindChildDialog &d) { QTest::mouseClick(test::child<QPushButton>(d, "btCancel"), Qt::LeftButton); });
    trigger("MainMenuChaZhao");
    EXPECT_EQ(lower(), (QList<int>{new1, old1}));
    EXPECT_EQ(m_prompter.questions.size(), 3);
}

TEST_P(SearchCommandsTest, TheCheckBoxKeepsOrdersWhosePhotoFolderExists)
{
    QTemporaryDir photos;
    ASSERT_TRUE(photos.isValid());
    const int kept = order("小明", 100, 0);
    const int deleted = order("小红", 100, 5);
    ASSERT_TRUE(QDir(photos.path()).mkpath(QStringLiteral("小明_%1").arg(kept)));
    appConfig().picfilepath = photos.path(); // without its final separator
    openWindow();

    find(0, true);
    EXPECT_EQ(lower(), (QList<int>{kept}));
    EXPECT_EQ(appConfig().picfilepath, photos.path() + QLatin1Char('/'));

    // Unticked, both; with no photo root, none.
    m_prompter.answers = {true};
    find(0, false);
    EXPECT_EQ(lower(), (QList<int>{deleted, kept}));
    appConfig().picfilepath = QStringLiteral("null");
    m_prompter.answers = {true};
    find(0, true);
    EXPECT_TRUE(lower().isEmpty());
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

SD_INSTANTIATE_ENGINES(SearchCommandsTest);

} // namespace
