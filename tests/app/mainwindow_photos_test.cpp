#include "tests/app/mainwindowfixture.h"

#include "studiodesk/settings/widgets/studiosettingsdialog.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/findchild.h"
#include "tests/support/testorders.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrlQuery>

using namespace sd;
using sd::test::newOrder;

namespace {

class PhotoCommandsTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(m_photos.isValid());
        appConfig().picfilepath = m_photos.path();
    }

    int order(const QString &babyName, QVariantMap more = {})
    {
        more.insert(QStringLiteral("baby_name"), babyName);
        more.insert(QStringLiteral("status"), 20);
        return newOrder(db(), more);
    }
    QString folderOf(const QString &babyName, int dwid) const
    {
        return m_photos.filePath(QStringLiteral("%1_%2").arg(babyName).arg(dwid));
    }
    QString folderColumn(int dwid)
    {
        orders::OrderListModel &model = folderList().orderModel();
        return model.orderRow(model.positionOf(dwid)).texts[1];
    }
    // Opens the window on the new orders' folder with the row of `dwid` selected.
    void selectInFolder(int dwid)
    {
        openWindow();
        showFolder(data::kNewOrderFolder);
        orders::OrderListView &list = folderList();
        focusAndSelect(list, {list.orderModel().positionOf(dwid)});
    }

    QTemporaryDir m_photos;
    test::FakeDesktop m_desktop;
};

TEST_P(PhotoCommandsTest, ADoubleClickCreatesTheFolderAndDeletingRemovesItWhileTheRowFollows)
{
    const int other = order(QStringLiteral("乐乐"));
    const int dwid = order(QStringLiteral("贝贝"));
    selectInFolder(dwid);
    orders::OrderListView &list = folderList();
    const QString folder = folderOf(QStringLiteral("贝贝"), dwid);
    EXPECT_EQ(folderColumn(dwid), QString());

    m_prompter.answers = {true};
    const QPoint row = list.visualRect(list.model()->index(list.orderModel().positionOf(dwid), 2)).center();
    // A double click arrives after the press of its first click.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row);
    ASSERT_EQ(m_prompter.questions.size(), 1);
    EXPECT_EQ(m_prompter.questions[0].caption, QStringLiteral("错误,目录不存在"));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/选片/放大照")).isDir());
    EXPECT_EQ(m_desktop.folders, QStringList{folder});
    EXPECT_EQ(folderColumn(dwid), QStringLiteral("Yes"));
    EXPECT_EQ(folderColumn(other), QString());

    m_prompter.answers = {true};
    trigger("ListMenu2DelDir");
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(folderColumn(dwid), QString());
    EXPECT_TRUE(m_prompter.messages.isEmpty());
    EXPECT_TRUE(QFileInfo(m_photos.path()).isDir());
}

TEST_P(PhotoCommandsTest, DeletingAsksForTheRightFirstAndActsOnlyOnAFocusedSelection)
{
    const int dwid = order(QStringLiteral("贝贝"));
    ASSERT_TRUE(QDir().mkdir(folderOf(QStringLiteral("贝贝"), dwid)));
    appState().rights = kAllRights & ~RightViewProperties;
    selectInFolder(dwid);
    trigger("ListMenu2DelDir");
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(m_prompter.messages[0].caption, QStringLiteral("警告"));

    // With the right but the focus in the tree, nothing is asked.
    appState().rights = kAllRights;
    tree().setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    trigger("ListMenu2DelDir");
    trigger("ListMenu2OpenDir");
    EXPECT_EQ(m_prompter.messages.size(), 1);
    EXPECT_TRUE(m_prompter.questions.isEmpty());
    EXPECT_TRUE(QFileInfo(folderOf(QStringLiteral("贝贝"), dwid)).isDir());
    EXPECT_EQ(folderColumn(dwid), QStringLiteral("Yes"));
}

TEST_P(PhotoCommandsTest, ContactsReachTheFirstSelectedOrderOnly)
{
    order(QStringLiteral("乐乐"), {{QStringLiteral("QQ"), QStringLiteral("111")},
                                   {QStringLiteral("MSN"), QStringLiteral("mum of#1@hotmail.com")}});
    order(QStringLiteral("贝贝"),
          {{QStringLiteral("QQ"), QStringLiteral("222")}, {QStringLiteral("MSN"), QStringLiteral("dad@hotmail.com")}});
    openWindow();
    showFolder(data::kNewOrderFolder);
    orders::OrderListView &list = folderList();
    ASSERT_EQ(list.model()->rowCount(), 2);
    focusAndSelect(list);
    const data::Record first = stored(list.orderModel().dwidAt(0));

    trigger("btBack"); // the tool bar's "QQ"
    trigger("ListMenu2MSN");
    ASSERT_EQ(m_desktop.urls.size(), 2);
    EXPECT_EQ(QUrlQuery(m_desktop.urls[0]).queryItemValue(QStringLiteral("uin")), first.text(u"QQ"));
    EXPECT_EQ(m_desktop.urls[1].scheme(), QStringLiteral("msnim"));
    EXPECT_EQ(QUrlQuery(m_desktop.urls[1]).queryItemValue(QStringLiteral("contact"), QUrl::FullyDecoded),
              first.text(u"MSN"));

    // Neither order has an e-mail address: one message, for the first.
    trigger("ListMenu2Email");
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(m_prompter.messages[0].caption, QStringLiteral("没有Email"));
    EXPECT_EQ(m_desktop.urls.size(), 2);
}

TEST_P(PhotoCommandsTest, SystemSettingsTakeEffectAtOnceButNotInTheCaption)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    openWindow();
    const QString caption = window().windowTitle();

    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<StudioSettingsDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QApplication::activeModalWidget()->close();
            return;
        }
        seen = dialog->parentWidget() == &window();
        test::child<QLineEdit>(*dialog, "Edit1")->setText(QStringLiteral("新名字"));
        test::child<QPushButton>(*dialog, "btOk")->click();
    });
    trigger("MainMenuSystemSetting");
    QDir::setCurrent(previous);

    EXPECT_TRUE(seen);
    EXPECT_EQ(appConfig().name, QStringLiteral("新名字"));
    EXPECT_EQ(window().windowTitle(), caption);
    EXPECT_EQ(IniFile(work.filePath(QStringLiteral("Config.ini")))
                  .readString(QStringLiteral("company"), QStringLiteral("name")),
              QStringLiteral("新名字"));
}

SD_INSTANTIATE_ENGINES(PhotoCommandsTest);

} // namespace
