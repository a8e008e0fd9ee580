#include "tests/app/mainwindowfixture.h"

#include "common/inifile.h"
#include "studiodesk/folders/folderrecord.h"
#include "studiodesk/orders/milestones.h"
#include "studiodesk/settings/widgets/studiosettingsdialog.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/findchild.h"
#include "tests/support/testorders.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace sd;
using sd::test::newOrder;

namespace {

class CallListWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(m_photos.isValid());
        appConfig().picfilepath = m_photos.path();
        m_today = db().serverNow().date();
    }

    int child(const QString &name, QDate birthday)
    {
        return newOrder(db(), {{QStringLiteral("baby_name"), name},
                               {QStringLiteral("tel"), QStringLiteral("13900000000")},
                               {QStringLiteral("birthday"), birthday}});
    }
    QTreeWidgetItem *callListNode() { return folderNode(folders::kCallListFolderDwid); }

    QTemporaryDir m_photos;
    test::FakeDesktop m_desktop;
    QDate m_today;
};

} // namespace

TEST_P(CallListWindowTest, TheNodeBelowTheOverdueOrdersListsTheChildrenAndOpensTheirOrders)
{
    const int later = child(QStringLiteral("乐乐"), m_today.addDays(10).addYears(-1));
    const int today = child(QStringLiteral("贝贝"), m_today.addDays(-99));
    child(QStringLiteral("豆豆"), m_today.addDays(-40));
    openWindow();

    folders::FolderTreeWidget &folderTree = tree();
    ASSERT_EQ(folderTree.topLevelItemCount(), 3);
    EXPECT_EQ(folderTree.topLevelItem(1)->text(0), QStringLiteral("超期警告"));
    EXPECT_EQ(folderTree.topLevelItem(2), callListNode());
    EXPECT_EQ(callListNode()->text(0), QStringLiteral("生日提醒 (14天)"));

    showFolder(folders::kCallListFolderDwid);
    orders::OrderListView &list = folderList();
    ASSERT_EQ(list.model()->columnCount(), orders::kOrderColumnCount + 2);
    ASSERT_EQ(list.model()->rowCount(), 2);
    EXPECT_EQ(list.orderModel().dwidAt(0), today);
    EXPECT_EQ(list.orderModel().dwidAt(1), later);
    EXPECT_EQ(list.model()->index(1, orders::kOrderColumnCount).data().toString(), QStringLiteral("周岁"));
    EXPECT_EQ(statusPanel(0).text(), QStringLiteral("总共记录数2条"));

    // A double click does what it does on any row of the upper list: the order's photo folder.
    m_prompter.answers = {true};
    const QPoint row = list.visualRect(list.model()->index(0, 2)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row);
    const QString folder = m_photos.filePath(QStringLiteral("贝贝_%1").arg(today));
    EXPECT_EQ(m_desktop.folders, QStringList{folder});
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // Orders are not dropped on it, as on the other fixed nodes.
    EXPECT_FALSE(folders::acceptsOrderDrop(folderTree.recordOf(callListNode())->type));

    // Back on a folder the two columns go.
    showFolder(data::kNewOrderFolder);
    EXPECT_EQ(list.model()->columnCount(), orders::kOrderColumnCount);
}

TEST_P(CallListWindowTest, ChangedDaysShowInTheCaptionAndTheListAtOnce)
{
    child(QStringLiteral("乐乐"), m_today.addDays(20).addYears(-2));
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    openWindow();
    showFolder(folders::kCallListFolderDwid);
    EXPECT_EQ(folderList().model()->rowCount(), 0);

    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<StudioSettingsDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QApplication::activeModalWidget()->close();
            return;
        }
        test::child<QSpinBox>(*dialog, "SpinBirthdayDays")->setValue(30);
        test::child<QPushButton>(*dialog, "btOk")->click();
    });
    trigger("MainMenuSystemSetting");
    QDir::setCurrent(previous);

    EXPECT_EQ(appConfig().birthday_days, 30);
    EXPECT_EQ(callListNode()->text(0), QStringLiteral("生日提醒 (30天)"));
    EXPECT_EQ(tree().recordOf(callListNode())->folder_name, QStringLiteral("生日提醒 (30天)"));
    EXPECT_EQ(folderList().model()->rowCount(), 1);
    EXPECT_EQ(IniFile(work.filePath(QStringLiteral("Config.ini")))
                  .readInt(QStringLiteral("in_queue"), QStringLiteral("birthday_days"), 0),
              30);
}

// A list longer than a screen shows its first rows at once and the rest while the window
// goes on answering; a header click meanwhile sorts the whole list, and another node
// chosen meanwhile gets no row of it.
TEST_P(CallListWindowTest, ALongListComesAScreenAtATimeAndWhatNeedsItWholeGetsItWhole)
{
    const int total = orders::kCallListFirstRows + 45;
    for (int i = 0; i < total; ++i)
        child(QStringLiteral("孩子%1").arg(i, 3, 10, QLatin1Char('0')), m_today.addDays(i % 15).addYears(-1 - i % 3));
    openWindow();
    orders::OrderListView &list = folderList();

    showFolder(folders::kCallListFolderDwid);
    EXPECT_EQ(list.model()->rowCount(), orders::kCallListFirstRows);
    QTRY_COMPARE(list.model()->rowCount(), total);
    EXPECT_EQ(statusPanel(0).text(), QStringLiteral("总共记录数%1条").arg(total));
    // The list read at once, row for row, each with its milestone.
    const data::RecordList whole = orders::selectCallList(db(), m_today, appConfig().birthday_days).orders;
    ASSERT_EQ(whole.size(), total);
    for (int r = 0; r < total; ++r) {
        EXPECT_EQ(list.orderModel().dwidAt(r), whole.at(r).value(u"dwid").toInt()) << r;
        EXPECT_FALSE(list.model()->index(r, orders::kOrderColumnCount).data().toString().isEmpty()) << r;
    }

    showFolder(data::kNewOrderFolder);
    showFolder(folders::kCallListFolderDwid);
    ASSERT_LT(list.model()->rowCount(), total);
    clickHeader(list, orders::ColBabyName);
    ASSERT_EQ(list.model()->rowCount(), total);
    EXPECT_TRUE(sortedByChildNumber(list, total));

    showFolder(folders::kCallListFolderDwid);
    showFolder(data::kNewOrderFolder);
    QTest::qWait(100);
    EXPECT_EQ(list.model()->columnCount(), orders::kOrderColumnCount);
    EXPECT_EQ(list.model()->rowCount(), total); // the new-order folder's own rows, once each
    EXPECT_EQ(statusPanel(0).text(), QStringLiteral("总共记录数%1条").arg(total));
}

SD_INSTANTIATE_ENGINES(CallListWindowTest);
