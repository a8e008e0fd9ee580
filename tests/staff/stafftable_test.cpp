#include "studiodesk/staff/stafftable.h"

#include "common/passwordhash.h"
#include "studiodesk/core/login.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/staffaccess.h"
#include "studiodesk/data/statements.h"
#include "tests/support/enginefixture.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/staffpasswords.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace sd;
using sd::staff::StaffTable;
using State = sd::staff::StaffTable::State;
using Message = sd::test::ScriptedPrompter::Message;

namespace {

// The Enter rule on its own: only the last column looks at the end-of-table flag.
TEST(StaffEnterMove, DecidesFromColumnAndEndOfTable)
{
    using staff::EnterMove;
    struct Case {
        int column;
        bool eof;
        EnterMove expected;
    };
    for (const Case &c :
         {Case{staff::TableDwid, false, EnterMove::NextColumn}, Case{staff::TableAccess, true, EnterMove::NextColumn},
          Case{staff::TableAddress, true, EnterMove::NextColumn},
          Case{staff::TableTelephone, false, EnterMove::FirstColumnThenAdvance},
          Case{staff::TableTelephone, true, EnterMove::FirstColumnThenAppend}}) {
        EXPECT_EQ(staff::enterMove(c.column, c.eof), c.expected) << "column " << c.column << " eof " << c.eof;
    }
}

class StaffTableTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Beside the template's staff 1 (店长) and 3 (系统管理员).
        addStaff(7, QStringLiteral("王芳"), QStringLiteral("0571-7"));
        addStaff(5, QStringLiteral("李明"), QString());
    }

    void addStaff(int dwid, const QString &name, const QString &telephone)
    {
        data::EditRow row = data::EditRow::append(data::staffTable());
        row.set(u"dwid", dwid);
        row.set(u"name", name);
        if (!telephone.isEmpty())
            row.set(u"telephone", telephone);
        row.set(u"access", 8);
        db().post(row);
    }

    std::optional<data::Record> stored(int dwid) { return data::staffById(db(), dwid); }

    // The grid row showing staff number `dwid`.
    static int rowOf(const StaffTable &table, int dwid)
    {
        for (int r = 0; r < table.rowCount(); ++r) {
            if (table.cellText(r, staff::TableDwid) == QString::number(dwid))
                return r;
        }
        return -1;
    }

    static std::vector<QString> column(const StaffTable &table, int c)
    {
        std::vector<QString> texts;
        texts.reserve(static_cast<std::size_t>(table.rowCount()));
        for (int r = 0; r < table.rowCount(); ++r)
            texts.push_back(table.cellText(r, c));
        return texts;
    }

    test::ScriptedPrompter m_prompter;
};

TEST_P(StaffTableTest, OpensOnEveryRowWithTheCursorOnTheFirst)
{
    const StaffTable table(db());
    ASSERT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.currentRow(), 0);
    EXPECT_EQ(table.selectedColumn(), staff::TableDwid);
    EXPECT_FALSE(table.isEof());
    const int row = rowOf(table, 7);
    ASSERT_GE(row, 0);
    const std::vector<QString> expected{
        QStringLiteral("7"), QStringLiteral("王芳"),  QString(), QStringLiteral("8"), QString(),
        QString(),           QStringLiteral("0571-7")};
    for (int c = 0; c < staff::kTableColumnCount; ++c)
        EXPECT_EQ(table.cellText(row, c), expected.at(static_cast<std::size_t>(c))) << "column " << c;
    EXPECT_EQ(table.cellText(rowOf(table, 1), staff::TableAccess), QStringLiteral("-1"));
}

TEST_P(StaffTableTest, LeavingAColumnPostsAnEditedRowButNotANewOne)
{
    StaffTable table(db());
    ASSERT_TRUE(table.moveTo(rowOf(table, 7)));
    ASSERT_TRUE(table.selectColumn(staff::TableName));
    ASSERT_TRUE(table.setCell(staff::TableName, QStringLiteral("王芳芳")));
    EXPECT_EQ(table.state(), State::Edit);
    EXPECT_EQ(stored(7)->text(u"name"), QStringLiteral("王芳"));
    ASSERT_TRUE(table.selectColumn(staff::TablePasswd));
    EXPECT_EQ(table.state(), State::Browse);
    EXPECT_EQ(stored(7)->text(u"name"), QStringLiteral("王芳芳"));

    ASSERT_TRUE(table.append());
    const int added = table.currentRow();
    ASSERT_TRUE(table.setCell(staff::TableDwid, QStringLiteral("21")));
    ASSERT_TRUE(table.selectColumn(staff::TableName));
    ASSERT_TRUE(table.setCell(staff::TableName, QStringLiteral("张三")));
    ASSERT_TRUE(table.selectColumn(staff::TableAccount));
    EXPECT_EQ(table.state(), State::Insert);
    EXPECT_FALSE(stored(21));
    // Moving to another row writes it; the columns it does not show keep their defaults.
    ASSERT_TRUE(table.moveTo(0));
    const std::optional<data::Record> inserted = stored(21);
    ASSERT_TRUE(inserted);
    EXPECT_EQ(inserted->text(u"name"), QStringLiteral("张三"));
    EXPECT_EQ(inserted->integer(u"access"), 0);
    EXPECT_TRUE(inserted->isNull(u"sex"));
    EXPECT_EQ(table.cellText(added, staff::TableDwid), QStringLiteral("21"));
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

TEST_P(StaffTableTest, AnUntouchedNewRowIsDroppedWhenLeft)
{
    StaffTable table(db());
    ASSERT_TRUE(table.append());
    ASSERT_EQ(table.rowCount(), 5);
    ASSERT_TRUE(table.moveTo(1));
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.currentRow(), 1);
    EXPECT_EQ(data::allStaff(db()).size(), 4);
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

// Both required fields, on a new row and on an existing one: the message, the column the
// cursor goes to, and nothing written.
TEST_P(StaffTableTest, RequiredFieldsRefuseThePostAndSelectTheirColumn)
{
    struct Case {
        const char *what;
        int editedDwid; // 0: a new row
        std::vector<std::pair<int, QString>> typed;
        QString message;
        int column;
    };
    const std::vector<Case> cases{
        {"new row without number",
         0,
         {{staff::TableName, QStringLiteral("张三")}},
         QStringLiteral("员工工号是必须填写的"),
         staff::TableDwid},
        {"new row without name",
         0,
         {{staff::TableDwid, QStringLiteral("22")}},
         QStringLiteral("员工姓名是必须填写的"),
         staff::TableName},
        {"number and name both missing",
         0,
         {{staff::TableTelephone, QStringLiteral("110")}},
         QStringLiteral("员工工号是必须填写的"),
         staff::TableDwid},
        {"existing row, name erased",
         7,
         {{staff::TableName, QString()}},
         QStringLiteral("员工姓名是必须填写的"),
         staff::TableName},
        {"existing row, number erased",
         7,
         {{staff::TableDwid, QStringLiteral(" ")}},
         QStringLiteral("员工工号是必须填写的"),
         staff::TableDwid},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_prompter.messages.clear();
        StaffTable table(db());
        if (c.editedDwid != 0)
            ASSERT_TRUE(table.moveTo(rowOf(table, c.editedDwid)));
        else
            ASSERT_TRUE(table.append());
        ASSERT_TRUE(table.selectColumn(staff::TableAccount));
        for (const auto &[column, text] : c.typed)
            ASSERT_TRUE(table.setCell(column, text));
        const int row = table.currentRow();
        const State state = table.state();

        EXPECT_FALSE(table.moveTo(row == 0 ? 1 : 0));
        EXPECT_EQ(m_prompter.messages, (QList<Message>{{c.message, QStringLiteral("输入错误"), MessageIcon::Error}}));
        EXPECT_EQ(table.currentRow(), row);
        EXPECT_EQ(table.selectedColumn(), c.column);
        EXPECT_EQ(table.state(), state);
        EXPECT_EQ(data::allStaff(db()).size(), 4);
        EXPECT_EQ(stored(7)->text(u"name"), QStringLiteral("王芳"));
    }
}

// What the database refuses comes back as its own text behind the fixed opening, and the
// row stays in editing with what was typed.
TEST_P(StaffTableTest, RefusedPostsReportTheDatabaseText)
{
    struct Case {
        const char *what;
        int editedDwid; // 0: a new row
        int number;
        QString name;
    };
    const QString tooLong(26, QChar(0x5F20)); // 52 GBK bytes in a 50-byte column
    for (const Case &c :
         {Case{"number in use", 0, 3, QStringLiteral("张三")},
          Case{"number taken by an edit", 7, 5, QStringLiteral("王芳")}, Case{"name too long", 0, 23, tooLong}}) {
        SCOPED_TRACE(c.what);
        m_prompter.messages.clear();
        StaffTable table(db());
        if (c.editedDwid != 0)
            ASSERT_TRUE(table.moveTo(rowOf(table, c.editedDwid)));
        else
            ASSERT_TRUE(table.append());
        ASSERT_TRUE(table.setCell(staff::TableDwid, QString::number(c.number)));
        ASSERT_TRUE(table.setCell(staff::TableName, c.name));
        const State state = table.state();

        EXPECT_FALSE(table.post());
        ASSERT_EQ(m_prompter.messages.size(), 1);
        const Message &m = m_prompter.messages.front();
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("operation error,the information is "))) << m.text.toStdString();
        EXPECT_GT(m.text.size(), QStringLiteral("operation error,the information is ").size());
        EXPECT_EQ(m.caption, QStringLiteral("error"));
        EXPECT_EQ(m.icon, MessageIcon::Error);
        EXPECT_EQ(table.state(), state);
        EXPECT_EQ(table.cellText(table.currentRow(), staff::TableName), c.name);
        EXPECT_EQ(data::allStaff(db()).size(), 4);
        EXPECT_EQ(stored(3)->text(u"name"), QStringLiteral("系统管理员"));
    }
}

TEST_P(StaffTableTest, NumbersMustBeWholeNumbers)
{
    StaffTable table(db());
    for (const QString &bad : {QStringLiteral("abc"), QStringLiteral("1.5"), QStringLiteral("99999999999")})
        EXPECT_FALSE(table.setCell(staff::TableAccess, bad)) << bad.toStdString();
    EXPECT_EQ(table.state(), State::Browse);
    // Typing what is there already starts no edit.
    EXPECT_TRUE(table.setCell(staff::TableDwid, table.cellText(0, staff::TableDwid)));
    EXPECT_EQ(table.state(), State::Browse);
}

TEST_P(StaffTableTest, DeleteAsksAndRemovesTheRowAtOnce)
{
    StaffTable table(db());
    const int row = rowOf(table, 7);
    ASSERT_TRUE(table.moveTo(row));
    m_prompter.answers = {false, true};
    EXPECT_FALSE(table.deleteCurrent());
    EXPECT_TRUE(stored(7));
    EXPECT_TRUE(table.deleteCurrent());
    EXPECT_FALSE(stored(7));
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(rowOf(table, 7), -1);
    EXPECT_EQ(m_prompter.questions.size(), 2);
    EXPECT_EQ(m_prompter.questions.front().text, QStringLiteral("警告,删除该记录将无法恢复,\n确认要删除吗?"));
    EXPECT_EQ(m_prompter.questions.front().caption, QStringLiteral("警告"));

    // A new row is only dropped; the rows in the database stay.
    ASSERT_TRUE(table.append());
    ASSERT_TRUE(table.setCell(staff::TableDwid, QStringLiteral("30")));
    m_prompter.answers = {true};
    EXPECT_TRUE(table.deleteCurrent());
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(data::allStaff(db()).size(), 3);

    // Deleting every row leaves the table past its end.
    while (table.rowCount() > 0) {
        m_prompter.answers = {true};
        ASSERT_TRUE(table.deleteCurrent());
    }
    EXPECT_EQ(table.currentRow(), -1);
    EXPECT_TRUE(table.isEof());
    EXPECT_FALSE(table.deleteCurrent());
    EXPECT_TRUE(data::allStaff(db()).isEmpty());
}

TEST_P(StaffTableTest, EnterWalksTheColumnsAndAppendsPastTheEnd)
{
    StaffTable table(db());
    table.enter();
    EXPECT_EQ(table.selectedColumn(), staff::TableName);

    // Last column of a row that is not the last: the next row, first column.
    ASSERT_TRUE(table.selectColumn(staff::TableTelephone));
    table.enter();
    EXPECT_EQ(table.currentRow(), 1);
    EXPECT_EQ(table.selectedColumn(), staff::TableDwid);

    // Last column of the last row: nowhere visible, then a new row.
    const int last = table.rowCount() - 1;
    ASSERT_TRUE(table.moveTo(last));
    ASSERT_TRUE(table.selectColumn(staff::TableTelephone));
    table.enter();
    EXPECT_EQ(table.currentRow(), last);
    EXPECT_EQ(table.selectedColumn(), staff::TableDwid);
    EXPECT_TRUE(table.isEof());
    EXPECT_EQ(table.rowCount(), 4);
    for (int c = staff::TableDwid; c < staff::TableTelephone; ++c)
        table.enter();
    EXPECT_EQ(table.selectedColumn(), staff::TableTelephone);
    table.enter();
    EXPECT_EQ(table.rowCount(), 5);
    EXPECT_EQ(table.currentRow(), 4);
    EXPECT_EQ(table.selectedColumn(), staff::TableDwid);
    EXPECT_EQ(table.state(), State::Insert);

    // Filled in by Enter alone: the last column's Enter writes it.
    ASSERT_TRUE(table.setCell(staff::TableDwid, QStringLiteral("40")));
    table.enter();
    ASSERT_TRUE(table.setCell(staff::TableName, QStringLiteral("赵六")));
    for (int c = staff::TableName; c <= staff::TableTelephone; ++c)
        table.enter();
    EXPECT_EQ(table.state(), State::Browse);
    ASSERT_TRUE(stored(40));
    EXPECT_EQ(table.currentRow(), 4);
    EXPECT_TRUE(table.isEof());
}

TEST_P(StaffTableTest, EnterOnAnEmptyTableAppends)
{
    StaffTable full(db());
    while (full.rowCount() > 0) {
        m_prompter.answers = {true};
        ASSERT_TRUE(full.deleteCurrent());
    }
    StaffTable table(db());
    EXPECT_EQ(table.currentRow(), -1);
    EXPECT_TRUE(table.isEof());
    ASSERT_TRUE(table.selectColumn(staff::TableTelephone));
    table.enter();
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.state(), State::Insert);
}

// The counter outlives the table: the first click of the run sorts ascending, every
// further one flips the direction, on any column and in any later opening.
TEST_P(StaffTableTest, TitleClicksShareOneCounterForTheWholeRun)
{
    staff::resetSortCounter();
    {
        StaffTable table(db());
        ASSERT_TRUE(table.moveTo(rowOf(table, 5)));
        ASSERT_TRUE(table.sortBy(staff::TableName));
        EXPECT_EQ(table.lastSort()->text(), QStringLiteral("name ASC"));
        // GBK order: 店 (B5EA) 李 (C0EE) 王 (CDF5) 系 (CFB5).
        EXPECT_EQ(column(table, staff::TableDwid), (std::vector<QString>{QStringLiteral("1"), QStringLiteral("5"),
                                                                         QStringLiteral("7"), QStringLiteral("3")}));
        EXPECT_EQ(table.cellText(table.currentRow(), staff::TableDwid), QStringLiteral("5"));
        ASSERT_TRUE(table.sortBy(staff::TableDwid));
        EXPECT_EQ(table.lastSort()->text(), QStringLiteral("dwid DESC"));
        EXPECT_EQ(column(table, staff::TableDwid), (std::vector<QString>{QStringLiteral("7"), QStringLiteral("5"),
                                                                         QStringLiteral("3"), QStringLiteral("1")}));
    }
    StaffTable reopened(db());
    ASSERT_TRUE(reopened.sortBy(staff::TableTelephone));
    EXPECT_EQ(reopened.lastSort()->text(), QStringLiteral("telephone ASC"));
    // Empty values first.
    EXPECT_EQ(reopened.cellText(3, staff::TableTelephone), QStringLiteral("0571-7"));
    ASSERT_TRUE(reopened.sortBy(staff::TableTelephone));
    EXPECT_EQ(reopened.lastSort()->text(), QStringLiteral("telephone DESC"));
    EXPECT_EQ(reopened.cellText(0, staff::TableTelephone), QStringLiteral("0571-7"));
    EXPECT_EQ(staff::sortCounter(), 4u);

    // A click that cannot post the row being edited sorts nothing and is not counted.
    ASSERT_TRUE(reopened.append());
    ASSERT_TRUE(reopened.setCell(staff::TableName, QStringLiteral("无号")));
    EXPECT_FALSE(reopened.sortBy(staff::TableName));
    EXPECT_EQ(staff::sortCounter(), 4u);
}

TEST_P(StaffTableTest, PasswordsAreShownMaskedAndStoredAsHashes)
{
    StaffTable table(db());
    const int row = rowOf(table, 7);
    ASSERT_TRUE(table.moveTo(row));
    ASSERT_TRUE(table.selectColumn(staff::TablePasswd));
    ASSERT_TRUE(table.setCell(staff::TablePasswd, QStringLiteral("s3cret")));
    EXPECT_EQ(table.cellText(row, staff::TablePasswd), staff::passwordMask());
    ASSERT_TRUE(table.selectColumn(staff::TableAccess));

    const QString hash = test::storedPasswordHash(db(), 7);
    EXPECT_NE(hash, QStringLiteral("s3cret"));
    EXPECT_FALSE(hash.contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(test::isStoredPasswordHash(GetParam(), hash)) << hash.toStdString();
    EXPECT_TRUE(data::checkStaffPassword(db(), 7, QStringLiteral("s3cret")));
    EXPECT_EQ(table.cellText(row, staff::TablePasswd), staff::passwordMask());
    // On the shared server what the client reads says only that there is a password.
    if (GetParam() == data::Engine::PostgreSql) {
        EXPECT_EQ(stored(7)->text(u"passwd"), data::staffPasswordMark());
    }

    LoginLogic login(data::allStaff(db()),
                     [this](int dwid, const QString &typed) { return data::checkStaffPassword(db(), dwid, typed); });
    login.typedNumberChanged(QStringLiteral("7"));
    EXPECT_EQ(login.tryLogin(QString()), LoginLogic::Outcome::WrongPassword);
    EXPECT_EQ(login.tryLogin(QStringLiteral("s3cret")), LoginLogic::Outcome::LoggedIn);
    EXPECT_EQ(login.rights(), 8u);

    // The empty password takes the password away.
    ASSERT_TRUE(table.selectColumn(staff::TablePasswd));
    ASSERT_TRUE(table.setCell(staff::TablePasswd, QString()));
    ASSERT_TRUE(table.selectColumn(staff::TableAccess));
    EXPECT_TRUE(stored(7)->text(u"passwd").isEmpty());
    EXPECT_TRUE(test::storedPasswordHash(db(), 7).isEmpty());
    EXPECT_TRUE(table.cellText(row, staff::TablePasswd).isEmpty());
    LoginLogic again(data::allStaff(db()),
                     [this](int dwid, const QString &typed) { return data::checkStaffPassword(db(), dwid, typed); });
    again.typedNumberChanged(QStringLiteral("7"));
    EXPECT_EQ(again.tryLogin(QString()), LoginLogic::Outcome::LoggedIn);
}

TEST_P(StaffTableTest, RightsEditorActsOnlyOnTheAccessColumn)
{
    StaffTable table(db());
    ASSERT_TRUE(table.moveTo(rowOf(table, 1)));
    std::vector<std::uint32_t> offered;
    std::optional<std::uint32_t> answer = 8192u;
    const StaffTable::RightsEditor editor = [&](std::uint32_t mask) {
        offered.push_back(mask);
        return answer;
    };

    ASSERT_TRUE(table.selectColumn(staff::TableName));
    EXPECT_FALSE(table.rightsButton(editor));
    EXPECT_TRUE(offered.empty());

    // Confirmed on an existing row: written at once.
    ASSERT_TRUE(table.selectColumn(staff::TableAccess));
    EXPECT_TRUE(table.rightsButton(editor));
    EXPECT_EQ(offered, std::vector<std::uint32_t>{0xFFFFFFFFu});
    EXPECT_EQ(stored(1)->integer(u"access"), 8192);
    EXPECT_EQ(table.state(), State::Browse);

    // Cancelled: the row is not touched.
    answer.reset();
    EXPECT_FALSE(table.rightsButton(editor));
    EXPECT_EQ(table.state(), State::Browse);
    EXPECT_EQ(stored(1)->integer(u"access"), 8192);

    // A new row only takes the value, offered 0 while empty; it is written when left.
    answer = 3u;
    ASSERT_TRUE(table.append());
    EXPECT_TRUE(table.rightsButton(editor));
    EXPECT_EQ(offered.back(), 0u);
    EXPECT_EQ(table.state(), State::Insert);
    EXPECT_EQ(table.cellText(table.currentRow(), staff::TableAccess), QStringLiteral("3"));
    EXPECT_EQ(data::allStaff(db()).size(), 4);
    ASSERT_TRUE(table.setCell(staff::TableDwid, QStringLiteral("50")));
    ASSERT_TRUE(table.setCell(staff::TableName, QStringLiteral("新人")));
    ASSERT_TRUE(table.moveTo(0));
    EXPECT_EQ(stored(50)->integer(u"access"), 3);

    // An edited row whose post is refused stays in editing with the new mask.
    ASSERT_TRUE(table.moveTo(rowOf(table, 7)));
    ASSERT_TRUE(table.setCell(staff::TableName, QString()));
    answer = 4u;
    EXPECT_TRUE(table.rightsButton(editor));
    EXPECT_EQ(table.state(), State::Edit);
    EXPECT_EQ(table.selectedColumn(), staff::TableName);
    EXPECT_EQ(stored(7)->integer(u"access"), 8);
}

TEST_P(StaffTableTest, CancelDropsTheChanges)
{
    StaffTable table(db());
    const int row = rowOf(table, 7);
    ASSERT_TRUE(table.moveTo(row));
    ASSERT_TRUE(table.setCell(staff::TableName, QStringLiteral("改了")));
    table.cancel();
    EXPECT_EQ(table.state(), State::Browse);
    EXPECT_EQ(table.cellText(row, staff::TableName), QStringLiteral("王芳"));
    ASSERT_TRUE(table.append());
    table.cancel();
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.currentRow(), 3);
}

SD_INSTANTIATE_ENGINES(StaffTableTest);

} // namespace
