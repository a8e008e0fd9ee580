#include "studiodesk/folders/foldercommands.h"

#include "studiodesk/data/editrow.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/statements.h"
#include "tests/folders/folderprint.h"
#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace sd::folders {

inline void PrintTo(const Notice &n, std::ostream *os)
{
    *os << '{' << n.text.toStdString() << ", " << n.caption.toStdString() << ", icon " << static_cast<int>(n.icon)
        << '}';
}

namespace {

const QString kNotEmpty = QStringLiteral("不能删除非空的文件夹");

QString chinese(int count)
{
    return QString(count, QChar(0x6587)); // 文: two GBK bytes
}

TEST(NewFolderName, TakesTheFirstNumberNoOtherNodeIsCaptioned)
{
    const QString top = QStringLiteral("订单管理");
    auto name = [](int n) { return QStringLiteral("新建文件夹%1").arg(n); };
    struct Case {
        const char *what;
        QStringList captions;
        QString expected;
    } cases[] = {
        {"an empty tree", {}, name(1)},
        {"only the top node", {top}, name(1)},
        {"a gap is filled", {top, name(3), QStringLiteral("后期设计"), name(1)}, name(2)},
        {"numbers in a row", {top, name(2), name(1)}, name(3)},
        {"only exact captions count",
         {top, name(1) + QLatin1Char(' '), QStringLiteral("新建文件夹01"), QStringLiteral("新建文件夹"),
          QStringLiteral("新建文件夹１")},
         name(1)},
        {"the first node is passed over", {name(1), top}, name(1)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(newFolderName(c.captions), c.expected) << c.what;
}

TEST(FolderRefusals, FollowTheFolderType)
{
    const Notice rootAdd{QStringLiteral("不能在根目录上建立文件夹"), QStringLiteral("错误"), MessageIcon::Error};
    const Notice notEmpty{kNotEmpty, QStringLiteral("错误"), MessageIcon::Error};
    const Notice system{QStringLiteral("您不能删除系统文件夹"), QStringLiteral("错误"), MessageIcon::Error};
    const Notice noProperties{QStringLiteral("该目录没有属性"), QStringLiteral("注意"), MessageIcon::Information};
    const std::optional<Notice> none;
    struct Case {
        int type;
        std::optional<Notice> add, deleteLeaf, deleteWithChildren, properties;
    } cases[] = {
        {kFixedFolderType, rootAdd, system, notEmpty, noProperties},
        {kSystemFolderType, none, system, notEmpty, noProperties},
        {29, none, system, notEmpty, noProperties},
        {kUserFolderType, none, none, notEmpty, none},
        {31, none, none, notEmpty, none},
    };
    for (const Case &c : cases) {
        FolderRecord target;
        target.type = c.type;
        EXPECT_EQ(addRefusal(target), c.add) << "type " << c.type;
        EXPECT_EQ(deleteRefusal(target, false), c.deleteLeaf) << "type " << c.type;
        EXPECT_EQ(deleteRefusal(target, true), c.deleteWithChildren) << "type " << c.type;
        EXPECT_EQ(propertiesRefusal(target), c.properties) << "type " << c.type;
    }
}

TEST(FolderRefusals, TextsLongerThanTheirColumnAreRefusedWhole)
{
    struct Case {
        QString name, remark;
        const char *refusalNames; // nullptr: accepted
    } cases[] = {
        {chinese(50), chinese(100), nullptr},
        {chinese(49) + QStringLiteral("ab"), QString(200, QLatin1Char('x')), nullptr},
        {chinese(50) + QLatin1Char('a'), {}, "名称"},
        {QString(101, QLatin1Char('a')), chinese(101), "名称"},
        {QStringLiteral("ok"), chinese(100) + QLatin1Char('\r'), "备注"},
    };
    for (const Case &c : cases) {
        const std::optional<Notice> refused = widthRefusal(c.name, c.remark);
        if (!c.refusalNames) {
            EXPECT_EQ(refused, std::nullopt) << c.name.size();
            continue;
        }
        ASSERT_TRUE(refused.has_value()) << c.refusalNames;
        EXPECT_TRUE(refused->text.contains(QString::fromUtf8(c.refusalNames))) << refused->text.toStdString();
        EXPECT_EQ(refused->caption, QStringLiteral("错误"));
    }
    EXPECT_TRUE(widthRefusal(chinese(51))->text.contains(QStringLiteral("100")));
}

class FolderCommandsTest : public sd::test::EngineTest {
protected:
    // A user folder below `parent`, stored as the add command stores one.
    FolderRecord userFolder(int parent, const QString &name)
    {
        const data::Record row = *openFolderRow(db(), parent);
        return appendNewFolder(db(), fromRow(row), name);
    }
    data::Record row(int dwid) { return *openFolderRow(db(), dwid); }
    bool loadedBelow(int parent, int dwid)
    {
        for (const data::Record &r : data::foldersByParent(db(), parent)) {
            if (r.integer(u"dwid") == dwid)
                return true;
        }
        return false;
    }
    // The delete command with an answer that records whether the question was asked.
    DeleteResult remove(const FolderRecord &target, bool hasChildNodes, bool answer)
    {
        m_asked = false;
        return deleteFolder(db(), target, hasChildNodes, [this, answer] {
            m_asked = true;
            return answer;
        });
    }
    bool m_asked = false;
};

TEST_P(FolderCommandsTest, NewFolderTakesTheTargetsStatusAndReadsBackAsStored)
{
    const FolderRecord parent = fromRow(row(35)); // a system folder with status 33
    const FolderRecord added = appendNewFolder(db(), parent, QStringLiteral("新建文件夹1"));
    EXPECT_GT(added.dwid, 41);
    EXPECT_EQ(added, (FolderRecord{kUserFolderType, added.dwid, QStringLiteral("新建文件夹1"), QString(), 33,
                                   kNewFolderSelectedImage, kNewFolderImage}));

    const data::Record stored = row(added.dwid);
    EXPECT_EQ(stored.integer(u"parent_dwid"), 35);
    EXPECT_EQ(stored.integer(u"symbol"), 0);
    EXPECT_TRUE(loadedBelow(35, added.dwid));

    // Numbers are never reused, even after a deletion.
    ASSERT_TRUE(remove(added, false, true).deleted);
    EXPECT_GT(appendNewFolder(db(), parent, QStringLiteral("x")).dwid, added.dwid);
}

TEST_P(FolderCommandsTest, DeleteMarksTheRowOnlyAfterEveryCheckAndAYes)
{
    const FolderRecord leaf = userFolder(33, QStringLiteral("leaf"));

    // The tree's own checks come before the database is asked.
    DeleteResult r = remove(leaf, true, true);
    EXPECT_EQ(r.notice, notEmptyNotice());
    EXPECT_FALSE(m_asked);
    r = remove(fromRow(row(31)), false, true);
    EXPECT_EQ(r.notice->text, QStringLiteral("您不能删除系统文件夹"));
    EXPECT_EQ(row(31).integer(u"symbol"), 0);

    // No: nothing changes.
    r = remove(leaf, false, false);
    EXPECT_TRUE(m_asked);
    EXPECT_FALSE(r.deleted);
    EXPECT_EQ(r.notice, std::nullopt);
    EXPECT_EQ(row(leaf.dwid).integer(u"symbol"), 0);

    // Yes: the row stays, marked, and is no longer loaded.
    r = remove(leaf, false, true);
    EXPECT_TRUE(r.deleted);
    EXPECT_EQ(r.notice, std::nullopt);
    EXPECT_EQ(row(leaf.dwid).integer(u"symbol"), kDeletedFolderSymbol);
    EXPECT_EQ(row(leaf.dwid).text(u"folder_name"), QStringLiteral("leaf"));
    EXPECT_FALSE(loadedBelow(33, leaf.dwid));
}

TEST_P(FolderCommandsTest, DeleteIsRefusedWhileTheDatabaseHoldsSomethingBelowTheFolder)
{
    const FolderRecord withOrder = userFolder(33, QStringLiteral("with order"));
    sd::test::insertOrder(db(), {{QStringLiteral("folder_dwid"), withOrder.dwid}});
    // A sub-folder the tree does not show, e.g. one another workstation added.
    const FolderRecord withChild = userFolder(33, QStringLiteral("with child"));
    userFolder(withChild.dwid, QStringLiteral("child"));

    for (const FolderRecord &target : {withOrder, withChild}) {
        const DeleteResult r = remove(target, false, true);
        EXPECT_EQ(r.notice, notEmptyNotice()) << target.folder_name.toStdString();
        EXPECT_FALSE(r.deleted);
        EXPECT_FALSE(m_asked);
        EXPECT_EQ(row(target.dwid).integer(u"symbol"), 0);
    }
}

TEST_P(FolderCommandsTest, DeleteOfAVanishedRowEndsQuietly)
{
    FolderRecord gone = userFolder(33, QStringLiteral("gone"));
    db().execute(QStringLiteral("DELETE FROM t_folder WHERE dwid = ?"), {gone.dwid});
    const DeleteResult r = remove(gone, false, true);
    EXPECT_FALSE(r.deleted);
    EXPECT_EQ(r.notice, std::nullopt);
    EXPECT_FALSE(m_asked);
}

TEST_P(FolderCommandsTest, PropertiesStoreNameAndRemarkOrNothing)
{
    FolderRecord folder = userFolder(33, QStringLiteral("old"));
    folder.folder_name = QStringLiteral("客户 A");
    folder.remark = QStringLiteral("line 1\r\nline 2");
    StoreResult r = storeFolderProperties(db(), folder);
    EXPECT_EQ(r.outcome, StoreOutcome::Stored);
    EXPECT_EQ(r.notice, std::nullopt);
    EXPECT_EQ(fromRow(row(folder.dwid)), folder);

    // Too long: refused whole, the row keeps both stored texts.
    FolderRecord tooLong = folder;
    tooLong.folder_name = QStringLiteral("short");
    tooLong.remark = chinese(101);
    r = storeFolderProperties(db(), tooLong);
    EXPECT_EQ(r.outcome, StoreOutcome::TooLong);
    EXPECT_TRUE(r.notice->text.contains(QStringLiteral("备注")));
    EXPECT_EQ(fromRow(row(folder.dwid)), folder);
    EXPECT_EQ(storeFolderName(db(), folder.dwid, chinese(51)).outcome, StoreOutcome::TooLong);

    // A name edited in place leaves the remark as stored, even one changed elsewhere since.
    auto second = openSecond();
    data::EditRow other = data::EditRow::edit(data::folderTable(), *openFolderRow(*second, folder.dwid));
    other.set(u"remark", QStringLiteral("from another workstation"));
    second->post(other);
    EXPECT_EQ(storeFolderName(db(), folder.dwid, QStringLiteral("renamed")).outcome, StoreOutcome::Stored);
    EXPECT_EQ(row(folder.dwid).text(u"folder_name"), QStringLiteral("renamed"));
    EXPECT_EQ(row(folder.dwid).text(u"remark"), QStringLiteral("from another workstation"));
}

TEST_P(FolderCommandsTest, StoringIntoAVanishedRowIsReported)
{
    FolderRecord gone = userFolder(33, QStringLiteral("gone"));
    db().execute(QStringLiteral("DELETE FROM t_folder WHERE dwid = ?"), {gone.dwid});
    EXPECT_FALSE(openFolderRow(db(), gone.dwid).has_value());
    gone.folder_name = QStringLiteral("new");
    const Notice missing{QStringLiteral("不能修改该属性"), QStringLiteral("错误"), MessageIcon::Information};
    for (const StoreResult &r :
         {storeFolderProperties(db(), gone), storeFolderName(db(), gone.dwid, gone.folder_name)}) {
        EXPECT_EQ(r.outcome, StoreOutcome::RowMissing);
        EXPECT_EQ(r.notice, missing);
    }
}

SD_INSTANTIATE_ENGINES(FolderCommandsTest);

} // namespace
} // namespace sd::folders
