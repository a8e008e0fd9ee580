#include "studiodesk/folders/foldertreeloader.h"

#include "tests/folders/folderprint.h"
#include "tests/support/enginefixture.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace sd::folders {
namespace {

class FolderLoaderTest : public sd::test::EngineTest {
protected:
    void exec(const QString &sql) { db().execute(sql); }
};

// The tree as folder numbers, children in brackets: "31 33[34 35]".
QString shape(const std::vector<FolderNode> &nodes)
{
    QStringList parts;
    for (const FolderNode &n : nodes) {
        QString part = QString::number(n.record.dwid);
        if (!n.children.empty())
            part += QStringLiteral("[") + shape(n.children) + QStringLiteral("]");
        parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

const QString kTemplateTree = QStringLiteral("31 32 33[34 35 36 37 38] 39 40 41");

TEST_P(FolderLoaderTest, LoadsTheTemplateTreeInNumberOrder)
{
    LoadFolderLevel loader(db());
    const std::uint64_t before = db().roundTrips();
    const std::vector<FolderNode> top = loader.load(3);
    EXPECT_EQ(shape(top), kTemplateTree);
    // One statement for the whole tree, however many folders: over a network each waits.
    EXPECT_EQ(db().roundTrips() - before, 1u);
    ASSERT_EQ(top.size(), 6u);
    EXPECT_EQ(top[2].record,
              (FolderRecord{10, 33, QStringLiteral("后期设计"), QStringLiteral("照片的后期设计"), 30, 5, 4}));
    EXPECT_EQ(top[2].children[1].record.folder_name, QStringLiteral("修改设计"));
    EXPECT_EQ(top[2].children[1].record.status, 33);

    EXPECT_EQ(shape(loader.load(33)), QStringLiteral("34 35 36 37 38"));
    EXPECT_EQ(shape(loader.load(34)), QString());
}

TEST_P(FolderLoaderTest, ReportsEveryRowOfALevelBeforeDescending)
{
    std::vector<std::pair<QString, int>> seen;
    LoadFolderLevel loader(db(), [&](const QString &info, int percent) { seen.emplace_back(info, percent); });
    loader.load(3);

    auto line = [](const char16_t *name, int percent) {
        return std::pair<QString, int>{QStringLiteral("正在装载目录'") + QString::fromUtf16(name) + QStringLiteral("'"),
                                       percent};
    };
    const std::vector<std::pair<QString, int>> expected = {
        // Six rows below 3: 100 / 6 per row, rounded down.
        line(u"新接订单", 16),
        line(u"拍摄阶段", 33),
        line(u"后期设计", 50),
        line(u"相册制作", 66),
        line(u"快递取件", 83),
        line(u"已经完成", 100),
        // Then the one level that has rows, below 33.
        line(u"初次设计", 20),
        line(u"修改设计", 40),
        line(u"等待选片", 60),
        line(u"客户确认", 80),
        line(u"设计完成", 100),
    };
    EXPECT_EQ(seen, expected);
}

TEST_P(FolderLoaderTest, DeletedFolderHidesItsWholeSubTree)
{
    exec(QStringLiteral("UPDATE t_folder SET symbol = 10 WHERE dwid IN (33, 40)"));
    EXPECT_EQ(shape(LoadFolderLevel(db()).load(3)), QStringLiteral("31 32 39 41"));
}

TEST_P(FolderLoaderTest, CyclesEndAndShowEachFolderOnce)
{
    const struct {
        const char *what;
        QStringList sql;
        int root;
        QString expected;
    } cases[] = {
        {"two folders that are each other's parent hang below nothing loaded",
         {QStringLiteral("UPDATE t_folder SET parent_dwid = 35 WHERE dwid = 34"),
          QStringLiteral("UPDATE t_folder SET parent_dwid = 34 WHERE dwid = 35")},
         33,
         QStringLiteral("36 37 38")},
        {"a folder that is its own parent",
         {QStringLiteral("UPDATE t_folder SET parent_dwid = 33 WHERE dwid = 33")},
         33,
         QStringLiteral("34 35 36 37 38")},
        {"the folder loaded from hangs below its own child",
         {QStringLiteral("UPDATE t_folder SET parent_dwid = 35 WHERE dwid = 33")},
         33,
         QStringLiteral("34 35 36 37 38")},
        {"34 -> 35 -> 33 -> 34 below the parent loaded from",
         {QStringLiteral("UPDATE t_folder SET parent_dwid = 34 WHERE dwid = 35"),
          QStringLiteral("UPDATE t_folder SET parent_dwid = 35 WHERE dwid = 33")},
         33,
         QStringLiteral("34[35] 36 37 38")},
        {"a stored folder numbered like the top folder, below one of its descendants",
         {QStringLiteral(
             "INSERT INTO t_folder (dwid, parent_dwid, folder_name, type, status, imageindex, selectedindex)"
             " VALUES (3, 34, 'loop', 30, 30, 8, 5)")},
         3,
         kTemplateTree},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &sql : c.sql)
            exec(sql);
        EXPECT_EQ(shape(LoadFolderLevel(db()).load(c.root)), c.expected);
        // Back to the template for the next case.
        exec(QStringLiteral("DELETE FROM t_folder WHERE dwid = 3"));
        exec(QStringLiteral("UPDATE t_folder SET parent_dwid = 33 WHERE dwid IN (34, 35)"));
        exec(QStringLiteral("UPDATE t_folder SET parent_dwid = 3 WHERE dwid = 33"));
    }
}

TEST_P(FolderLoaderTest, DepthGuardCutsOffDeeperLevels)
{
    EXPECT_EQ(shape(LoadFolderLevel(db(), {}, 1).load(3)), QStringLiteral("31 32 33 39 40 41"));
    EXPECT_EQ(shape(LoadFolderLevel(db(), {}, 2).load(3)), kTemplateTree);
}

TEST_P(FolderLoaderTest, EmptyTableGivesNoNodesAndNoProgress)
{
    exec(QStringLiteral("DELETE FROM t_folder"));
    int calls = 0;
    EXPECT_TRUE(LoadFolderLevel(db(), [&](const QString &, int) { ++calls; }).load(3).empty());
    EXPECT_EQ(calls, 0);
}

TEST_P(FolderLoaderTest, NullColumnsReadAsZeroAndEmpty)
{
    exec(QStringLiteral("DELETE FROM t_folder"));
    exec(QStringLiteral("INSERT INTO t_folder (parent_dwid) VALUES (3)"));
    const std::vector<FolderNode> top = LoadFolderLevel(db()).load(3);
    ASSERT_EQ(top.size(), 1u);
    FolderRecord expected;
    expected.dwid = top[0].record.dwid;
    EXPECT_EQ(top[0].record, expected);
}

SD_INSTANTIATE_ENGINES(FolderLoaderTest);

} // namespace
} // namespace sd::folders
