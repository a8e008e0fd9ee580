#include "studiodesk/orders/photofolders.h"

#include "studiodesk/core/rights.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

using namespace sd;
using orders::PhotoFolderOutcome;
using test::ScriptedPrompter;
using test::writeFile;

namespace {

const QString kRootUnsetText =
    QStringLiteral("没有指定照片所在目录,\n请打开config.ini文件,在[local]->picfilepath=里面设定目录");

bool exists(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// Every entry under `dir`, relative to it, sorted: what a command must leave alone.
QStringList listing(const QString &dir)
{
    QStringList all;
    const QDir base(dir);
    const std::function<void(const QString &)> walk = [&](const QString &path) {
        for (const QFileInfo &e :
             QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            all.append(base.relativeFilePath(e.filePath()));
            if (e.isDir() && !e.isSymLink())
                walk(e.filePath());
        }
    };
    walk(dir);
    all.sort();
    return all;
}

// A photo root in a fresh temporary folder; the folder also holds what lies outside it.
class PhotoFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ASSERT_TRUE(QDir(m_tmp.path()).mkdir(QStringLiteral("photos")));
        m_root = m_tmp.filePath(QStringLiteral("photos")) + QLatin1Char('/');
        m_config = AppConfig::defaults();
        m_config.picfilepath = m_tmp.filePath(QStringLiteral("photos")); // without the closing separator
        m_state.rights = kAllRights;
    }

    QString outside(const QString &name) const { return m_tmp.filePath(name); }

    // Runs the open command on an order of that name and number.
    PhotoFolderOutcome open(const QString &babyName, int dwid = 12)
    {
        m_order = test::orderRecord({{QStringLiteral("dwid"), dwid}, {QStringLiteral("baby_name"), babyName}});
        return orders::openPhotoFolder(selected(), m_config);
    }
    PhotoFolderOutcome remove(const QString &babyName, const orders::EntryRemover &remover = orders::diskEntryRemover())
    {
        m_order = test::orderRecord({{QStringLiteral("dwid"), 12}, {QStringLiteral("baby_name"), babyName}});
        return orders::deletePhotoFolder(selected(), m_config, m_state, remover);
    }
    orders::SelectedOrder selected()
    {
        return [this] {
            ++m_fetches;
            return m_order ? &*m_order : nullptr;
        };
    }

    QTemporaryDir m_tmp;
    QString m_root;
    AppConfig m_config;
    AppState m_state;
    std::optional<data::Record> m_order;
    int m_fetches = 0;
    ScriptedPrompter m_prompter;
    test::FakeDesktop m_desktop;
};

TEST(photoFolderOf, FormsRootNameAndNumberAndRefusesNamesThatLeaveTheRoot)
{
    struct Case {
        const char *root;
        QString name;
        std::optional<QString> path;
        QString nameOnly;
    };
    const Case cases[] = {
        {"/photos/", QStringLiteral("N"), QStringLiteral("/photos/N_12"), QStringLiteral("/photos/N")},
        {"/photos", QStringLiteral("N"), QStringLiteral("/photos/N_12"), QStringLiteral("/photos/N")},
        {"/photos/", QStringLiteral("王小明"), QStringLiteral("/photos/王小明_12"), QStringLiteral("/photos/王小明")},
        // Without a name there is no name-only folder: it would be the root itself.
        {"/photos/", QString(), QStringLiteral("/photos/_12"), QString()},
        {"/photos/", QStringLiteral(".."), std::nullopt, {}},
        {"/photos/", QStringLiteral("../x"), std::nullopt, {}},
        {"/photos/", QStringLiteral("a/b"), std::nullopt, {}},
        {"/photos/", QStringLiteral("a\\b"), std::nullopt, {}},
        {"/photos/", QStringLiteral("a\nb"), std::nullopt, {}},
        {"NuLL", QStringLiteral("N"), std::nullopt, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.root << " + " << c.name.toStdString());
        AppConfig config = AppConfig::defaults();
        config.picfilepath = QString::fromLatin1(c.root);
        const auto folder = orders::photoFolderOf(
            test::orderRecord({{QStringLiteral("dwid"), 12}, {QStringLiteral("baby_name"), c.name}}), config);
        ASSERT_EQ(folder.has_value(), c.path.has_value());
        if (!folder)
            continue;
        EXPECT_EQ(folder->path, *c.path);
        EXPECT_EQ(folder->nameOnly, c.nameOnly);
        // The closed root stays in the setting for every later user.
        EXPECT_EQ(config.picfilepath, QStringLiteral("/photos/"));
    }
}

TEST_F(PhotoFolders, OpensAnExistingFolderWithoutAsking)
{
    ASSERT_TRUE(QDir(m_root).mkdir(QStringLiteral("N_12")));
    EXPECT_EQ(open(QStringLiteral("N")), PhotoFolderOutcome::Opened);
    EXPECT_EQ(m_desktop.folders, QStringList{m_root + QStringLiteral("N_12")});
    EXPECT_TRUE(m_prompter.questions.isEmpty());
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

TEST_F(PhotoFolders, CreatesTheFolderWithItsEightSubFoldersOnYes)
{
    m_prompter.answers = {false, true};
    EXPECT_EQ(open(QStringLiteral("N")), PhotoFolderOutcome::Stopped);
    EXPECT_TRUE(listing(m_root).isEmpty());

    EXPECT_EQ(open(QStringLiteral("N")), PhotoFolderOutcome::Created);
    const QString p = m_root + QStringLiteral("N_12");
    ASSERT_EQ(m_prompter.questions.size(), 2);
    EXPECT_EQ(m_prompter.questions.back().text, QStringLiteral("目录'%1'不存在,要系统创建文件夹吗?").arg(p));
    EXPECT_EQ(m_prompter.questions.back().caption, QStringLiteral("错误,目录不存在"));
    EXPECT_EQ(m_prompter.questions.back().icon, MessageIcon::Question);
    QStringList expected = {QStringLiteral("N_12")};
    for (const QString &sub : orders::photoSubFolders())
        expected.append(QStringLiteral("N_12/") + sub);
    expected.sort();
    EXPECT_EQ(listing(m_root), expected);
    EXPECT_EQ(orders::photoSubFolders().size(), 8);
    EXPECT_EQ(m_desktop.folders, QStringList{p});
}

TEST_F(PhotoFolders, NeverMakesAMissingRootOrOffersTheRootForRenaming)
{
    // The root is not made on the way to the folder.
    m_config.picfilepath = outside(QStringLiteral("missing"));
    m_prompter.answers = {true};
    EXPECT_EQ(open(QStringLiteral("N")), PhotoFolderOutcome::Stopped);
    EXPECT_EQ(m_prompter.messages, (QList<ScriptedPrompter::Message>{{QStringLiteral("创建目录失败,请手工建立!"),
                                                                      QStringLiteral("错误"), MessageIcon::Error}}));
    EXPECT_FALSE(exists(outside(QStringLiteral("missing"))));

    // Without a name the name-only folder would be the (existing) root: only creation is offered.
    m_config.picfilepath = m_root;
    m_prompter.answers = {false};
    EXPECT_EQ(open(QString()), PhotoFolderOutcome::Stopped);
    EXPECT_EQ(m_prompter.questions.back().caption, QStringLiteral("错误,目录不存在"));
    EXPECT_TRUE(exists(m_root));
    EXPECT_TRUE(m_desktop.folders.isEmpty());
}

TEST_F(PhotoFolders, OffersToRenameAFolderNamedAfterTheChildAlone)
{
    ASSERT_TRUE(QDir(m_root).mkpath(QStringLiteral("N/毛片")));
    writeFile(m_root + QStringLiteral("N/毛片/1.jpg"), "jpeg");
    const QString p = m_root + QStringLiteral("N_12");
    const QString q = m_root + QStringLiteral("N");

    m_prompter.answers = {false};
    EXPECT_EQ(open(QStringLiteral("N")), PhotoFolderOutcome::Stopped);
    ASSERT_EQ(m_prompter.questions.size(), 1);
    EXPECT_EQ(m_prompter.questions[0].text,
              QStringLiteral("目录'%1'不存在,但是找到一个符合的目录'%2',这是您要找的目录吗?").arg(p, q));
    EXPECT_EQ(m_prompter.questions[0].caption, QStringLiteral("需要确认"));
    EXPECT_EQ(m_prompter.questions[0].icon, MessageIcon::Information);
    EXPECT_TRUE(QFileInfo(q).isDir());
    EXPECT_TRUE(m_desktop.folders.isEmpty());

    m_prompter.answers = {true};
    EXPECT_EQ(open(QStringLiteral("N")), PhotoFolderOutcome::Opened);
    EXPECT_FALSE(exists(q));
    EXPECT_TRUE(QFileInfo::exists(p + QStringLiteral("/毛片/1.jpg")));
    EXPECT_EQ(m_desktop.folders, QStringList{p});
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

TEST_F(PhotoFolders, AFailedRenameIsToldAndOpensTheFolderAsItIs)
{
    ASSERT_TRUE(QDir(m_root).mkdir(QStringLiteral("N")));
    writeFile(m_root + QStringLiteral("N_12"), "jpeg"); // a file in the way of the new name
    m_prompter.answers = {true};
    EXPECT_EQ(open(QStringLiteral("N")), PhotoFolderOutcome::Opened);
    EXPECT_EQ(m_prompter.messages, (QList<ScriptedPrompter::Message>{{QStringLiteral("目录改名出错,请手工修改"),
                                                                      QStringLiteral("错误"), MessageIcon::Error}}));
    EXPECT_EQ(m_desktop.folders, QStringList{m_root + QStringLiteral("N")});
    EXPECT_TRUE(QFileInfo(m_root + QStringLiteral("N")).isDir());
}

TEST_F(PhotoFolders, NamesThatLeaveTheRootAreRefusedWithNothingTouched)
{
    // What "../x" would reach: a folder beside the root, with photographs in it.
    ASSERT_TRUE(QDir(m_tmp.path()).mkdir(QStringLiteral("x_12")));
    writeFile(outside(QStringLiteral("x_12/1.jpg")), "jpeg");
    ASSERT_TRUE(QDir(m_tmp.path()).mkdir(QStringLiteral("x")));
    const QStringList before = listing(m_tmp.path());
    const ScriptedPrompter::Message refusal{QStringLiteral("宝宝姓名'../x'不能用作目录名,请先在订单中修改宝宝姓名"),
                                            QStringLiteral("错误"), MessageIcon::Error};

    EXPECT_EQ(open(QStringLiteral("../x")), PhotoFolderOutcome::Stopped);
    EXPECT_EQ(remove(QStringLiteral("../x")), PhotoFolderOutcome::Stopped);
    EXPECT_EQ(m_prompter.messages, (QList<ScriptedPrompter::Message>{refusal, refusal}));
    EXPECT_TRUE(m_prompter.questions.isEmpty());
    EXPECT_TRUE(m_desktop.folders.isEmpty());
    EXPECT_EQ(listing(m_tmp.path()), before);
}

TEST_F(PhotoFolders, RefusalsComeInTheirOrderBeforeTheOrderIsFetched)
{
    struct Case {
        const char *what;
        std::uint32_t rights;
        const char *root;
        bool deleting;
        QString message;
    };
    const QString rightsText = QStringLiteral("没有足够的权限,如果问题依然存在,请与管理员联系");
    const Case cases[] = {
        {"open, root unset", kAllRights, "NULL", false, kRootUnsetText},
        {"delete, root unset", kAllRights, "null", true, kRootUnsetText},
        // The right comes first, also when the root is unset.
        {"delete without the right", kAllRights & ~RightViewProperties, "null", true, rightsText},
        // Opening needs no right.
        {"open without the right", 0, "null", false, kRootUnsetText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_prompter.messages.clear();
        m_fetches = 0;
        m_state.rights = c.rights;
        m_config.picfilepath = QString::fromLatin1(c.root);
        EXPECT_EQ(c.deleting ? remove(QStringLiteral("N")) : open(QStringLiteral("N")), PhotoFolderOutcome::Stopped);
        ASSERT_EQ(m_prompter.messages.size(), 1);
        EXPECT_EQ(m_prompter.messages[0].text, c.message);
        EXPECT_EQ(m_fetches, 0);
    }
    EXPECT_EQ(m_prompter.messages[0].caption, QStringLiteral("错误,目录没有设定"));
    EXPECT_EQ(m_prompter.messages[0].icon, MessageIcon::Error);
}

TEST_F(PhotoFolders, NoOrderNoAction)
{
    m_order.reset();
    EXPECT_EQ(orders::openPhotoFolder(selected(), m_config), PhotoFolderOutcome::Stopped);
    EXPECT_EQ(orders::deletePhotoFolder(selected(), m_config, m_state), PhotoFolderOutcome::Stopped);
    EXPECT_EQ(m_fetches, 2);
    EXPECT_TRUE(m_prompter.messages.isEmpty());
    EXPECT_TRUE(m_prompter.questions.isEmpty());
}

TEST_F(PhotoFolders, DeletesTheWholeTreeAfterAskingAndTellsAMissingFolder)
{
    EXPECT_EQ(remove(QStringLiteral("N")), PhotoFolderOutcome::Stopped);
    EXPECT_EQ(m_prompter.messages,
              (QList<ScriptedPrompter::Message>{
                  {QStringLiteral("你所要删除的目录不存在"), QStringLiteral("目录不存在"), MessageIcon::Error}}));

    const QString p = m_root + QStringLiteral("N_12");
    ASSERT_TRUE(QDir(m_root).mkpath(QStringLiteral("N_12/选片/封面")));
    writeFile(p + QStringLiteral("/选片/封面/cover.jpg"), "jpeg");
    writeFile(p + QStringLiteral("/.hidden"), "jpeg");
    writeFile(p + QStringLiteral("/raw.nef"), "jpeg");
    ASSERT_TRUE(QDir(m_root).mkdir(QStringLiteral("M_13"))); // another order's folder

    m_prompter.answers = {false};
    EXPECT_EQ(remove(QStringLiteral("N")), PhotoFolderOutcome::Stopped);
    EXPECT_TRUE(QFileInfo::exists(p + QStringLiteral("/raw.nef")));

    m_prompter.answers = {true};
    EXPECT_EQ(remove(QStringLiteral("N")), PhotoFolderOutcome::Deleted);
    EXPECT_EQ(m_prompter.questions.back().text, QStringLiteral("确实要把这些文件删除吗?"));
    EXPECT_EQ(m_prompter.questions.back().caption, QStringLiteral("确认文件删除"));
    EXPECT_EQ(m_prompter.questions.back().icon, MessageIcon::Question);
    EXPECT_EQ(listing(m_root), QStringList{QStringLiteral("M_13")});
    EXPECT_EQ(m_prompter.messages.size(), 1);
}

TEST_F(PhotoFolders, DeletionStopsQuietlyAtTheFirstEntryThatCannotGo)
{
    const QString p = m_root + QStringLiteral("N_12");
    ASSERT_TRUE(QDir(m_root).mkpath(QStringLiteral("N_12/b")));
    for (const char *name : {"a.jpg", "b/1.jpg", "c.jpg", "d.jpg"})
        writeFile(p + QLatin1Char('/') + QLatin1String(name), "jpeg");
    // Stands for a read-only file, which Windows refuses to delete (and root would not).
    const QString stuck = p + QStringLiteral("/c.jpg");
    QFile::setPermissions(stuck, QFile::ReadOwner);
    const orders::EntryRemover refuseReadOnly = [](int folder, const char *name) {
        struct stat st {};
        return ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && (st.st_mode & S_IWUSR) != 0 &&
               orders::diskEntryRemover()(folder, name);
    };

    m_prompter.answers = {true};
    EXPECT_EQ(remove(QStringLiteral("N"), refuseReadOnly), PhotoFolderOutcome::NotDeleted);
    EXPECT_TRUE(m_prompter.messages.isEmpty());
    // Entries go in name order: what came before the stuck file is gone, the rest stays.
    EXPECT_EQ(listing(p), (QStringList{QStringLiteral("c.jpg"), QStringLiteral("d.jpg")}));
}

TEST_F(PhotoFolders, LinksAreRemovedAsLinksAndTheirTargetsSurvive)
{
    const QString target = outside(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(target));
    writeFile(target + QStringLiteral("/keep.jpg"), "jpeg");
    const QString p = m_root + QStringLiteral("N_12");
    ASSERT_TRUE(QDir().mkdir(p));
    ASSERT_TRUE(QFile::link(target, p + QStringLiteral("/to-dir")));
    ASSERT_TRUE(QFile::link(target + QStringLiteral("/keep.jpg"), p + QStringLiteral("/to-file")));
    ASSERT_TRUE(QFile::link(outside(QStringLiteral("gone")), p + QStringLiteral("/dangling")));

    EXPECT_TRUE(orders::deleteFolderTree(p));
    EXPECT_FALSE(exists(p));
    EXPECT_EQ(listing(target), QStringList{QStringLiteral("keep.jpg")});

    // A photo folder that is itself a link: the link goes, never what it points at.
    ASSERT_TRUE(QFile::link(target, p));
    m_prompter.answers = {true};
    EXPECT_EQ(remove(QStringLiteral("N")), PhotoFolderOutcome::Deleted);
    EXPECT_FALSE(exists(p));
    EXPECT_EQ(listing(target), QStringList{QStringLiteral("keep.jpg")});
}

TEST_F(PhotoFolders, LinksInTheRootLeadTheCommandsNowhereOutsideIt)
{
    const QString elsewhere = outside(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    writeFile(elsewhere + QStringLiteral("/keep.jpg"), "jpeg");
    struct Case {
        const char *what;
        QString link;   // in the root
        QString target; // outside it
        PhotoFolderOutcome opened;
    };
    const Case cases[] = {
        // Creating the folder through a link that points nowhere would make the target.
        {"the photo folder, dangling", QStringLiteral("N_12"), outside(QStringLiteral("gone")),
         PhotoFolderOutcome::Stopped},
        // Renaming the name-only folder renames the link, never the folder it points at.
        {"the name-only folder", QStringLiteral("N"), elsewhere, PhotoFolderOutcome::Opened},
        {"the name-only folder, dangling", QStringLiteral("N"), outside(QStringLiteral("gone")),
         PhotoFolderOutcome::Created},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QFile::link(c.target, m_root + c.link));
        const QStringList before = listing(m_tmp.path());
        const QStringList outsideBefore = listing(elsewhere);
        m_prompter.answers = {true};
        m_prompter.messages.clear();
        EXPECT_EQ(open(QStringLiteral("N")), c.opened);
        EXPECT_EQ(listing(elsewhere), outsideBefore);
        EXPECT_FALSE(exists(outside(QStringLiteral("gone"))));
        for (const QString &entry : listing(m_tmp.path())) {
            EXPECT_TRUE(before.contains(entry) || entry.startsWith(QStringLiteral("photos/")))
                << entry.toStdString() << " appeared outside the root";
        }
        QDir(m_root).removeRecursively();
        ASSERT_TRUE(QDir(m_tmp.path()).mkdir(QStringLiteral("photos")));
    }
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Another account of the workstation swaps a folder of the tree for a link while the
// delete runs. The swap is made from the remover, i.e. between two entries of the walk,
// after the walk has looked at the folder: the files the link reaches must survive.
TEST_F(PhotoFolders, AFolderSwappedForALinkDuringTheDeleteLeadsItNowhereOutsideTheTree)
{
    struct Case {
        const char *what;
        QStringList files;        // in the photo folder N_12, created in this order
        QString swapped;          // relative to the root: moved out of the tree, a link put in its place
        QStringList canaries;     // relative to the link's target: what the walk would reach through it
        bool deleted;             // what deleteFolderTree answers
        QStringList remains;      // what is left of the photo root
        QStringList movedRemains; // what is left of the folder moved out
    };
    const Case cases[] = {
        // The folder being emptied.
        {"the sub-folder being walked",
         {QStringLiteral("b/1.jpg"), QStringLiteral("b/2.jpg")},
         QStringLiteral("N_12/b"),
         {QStringLiteral("1.jpg"), QStringLiteral("2.jpg")},
         false,
         {QStringLiteral("N_12"), QStringLiteral("N_12/b")},
         {}},
        // A folder that lies between the photo folder and the file removed next.
        {"a folder above the one walked",
         {QStringLiteral("b/c/1.jpg"), QStringLiteral("b/c/2.jpg")},
         QStringLiteral("N_12/b"),
         {QStringLiteral("c/1.jpg"), QStringLiteral("c/2.jpg")},
         false,
         {QStringLiteral("N_12"), QStringLiteral("N_12/b")},
         {}},
        // The photo folder itself, once its walk has begun.
        {"the photo folder",
         {QStringLiteral("1.jpg"), QStringLiteral("2.jpg")},
         QStringLiteral("N_12"),
         {QStringLiteral("1.jpg"), QStringLiteral("2.jpg")},
         false,
         {QStringLiteral("N_12")},
         {}},
        // A folder not entered yet: it is met as the link it now is and removed as one.
        {"a sub-folder not entered yet",
         {QStringLiteral("a.jpg"), QStringLiteral("b/2.jpg")},
         QStringLiteral("N_12/b"),
         {QStringLiteral("2.jpg")},
         true,
         {},
         {QStringLiteral("2.jpg")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString p = m_root + QStringLiteral("N_12");
        for (const QString &file : c.files) {
            ASSERT_TRUE(QDir(p).mkpath(QFileInfo(file).path()));
            writeFile(p + QLatin1Char('/') + file, "jpeg");
        }
        const QString target = outside(QStringLiteral("elsewhere"));
        for (const QString &canary : c.canaries) {
            ASSERT_TRUE(QDir(target).mkpath(QFileInfo(canary).path()));
            writeFile(target + QLatin1Char('/') + canary, "canary");
        }
        const QStringList targetBefore = listing(target);

        int removals = 0;
        const orders::EntryRemover swapFirst = [&](int folder, const char *name) {
            if (removals++ == 0) {
                const QString swapped = m_root + c.swapped;
                EXPECT_TRUE(QDir().rename(swapped, outside(QStringLiteral("moved"))));
                EXPECT_TRUE(QFile::link(target, swapped));
            }
            return orders::diskEntryRemover()(folder, name);
        };
        EXPECT_EQ(orders::deleteFolderTree(p, swapFirst), c.deleted);
        for (const QString &canary : c.canaries)
            EXPECT_EQ(contentOf(target + QLatin1Char('/') + canary), "canary") << canary.toStdString();
        EXPECT_EQ(listing(target), targetBefore);
        EXPECT_EQ(listing(m_root), c.remains);
        // The walk went on in the folder it had open, wherever that was moved to.
        EXPECT_EQ(listing(outside(QStringLiteral("moved"))), c.movedRemains);

        for (const QString &dir : {target, outside(QStringLiteral("moved"))})
            QDir(dir).removeRecursively();
        QFile::remove(m_root + c.swapped);
        QDir(m_root).removeRecursively();
        ASSERT_TRUE(QDir(m_tmp.path()).mkdir(QStringLiteral("photos")));
    }
}

TEST_F(PhotoFolders, DeletingWhatIsNoFolderFails)
{
    writeFile(m_root + QStringLiteral("file"), "jpeg");
    EXPECT_FALSE(orders::deleteFolderTree(m_root + QStringLiteral("missing")));
    EXPECT_FALSE(orders::deleteFolderTree(m_root + QStringLiteral("file")));
    EXPECT_TRUE(QFileInfo::exists(m_root + QStringLiteral("file")));
}

} // namespace
