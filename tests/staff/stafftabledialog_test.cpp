#include "studiodesk/staff/widgets/stafftabledialog.h"

#include "common/passwordhash.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/staffaccess.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/staff/widgets/rightsdialog.h"
#include "tests/support/enginefixture.h"
#include "tests/support/findchild.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/staffpasswords.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <optional>
#include <vector>

using namespace sd;
using sd::staff::StaffTableDialog;
using sd::test::child;
using Message = sd::test::ScriptedPrompter::Message;

namespace {

class StaffTableDialogTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        staff::resetSortCounter();
        data::EditRow row = data::EditRow::append(data::staffTable());
        row.set(u"dwid", 7);
        row.set(u"name", QStringLiteral("王芳"));
        row.set(u"passwd", passwordhash::hash(QStringLiteral("old")));
        row.set(u"access", 8);
        db().post(row);
    }

    std::unique_ptr<StaffTableDialog> open()
    {
        auto dialog = std::make_unique<StaffTableDialog>(db());
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    static QTableView *grid(const StaffTableDialog &d) { return child<QTableView>(d, "DBGrid1"); }
    static QPushButton *deleteButton(const StaffTableDialog &d) { return child<QPushButton>(d, "btDelete"); }
    static QToolButton *rightsButton(const StaffTableDialog &d) { return child<QToolButton>(d, "btRights"); }
    static QAbstractItemModel &model(StaffTableDialog &d) { return *grid(d)->model(); }
    static QString text(StaffTableDialog &d, int row, int column)
    {
        return model(d).index(row, column).data().toString();
    }

    static int rowOf(StaffTableDialog &d, int dwid)
    {
        for (int r = 0; r < model(d).rowCount(); ++r) {
            if (text(d, r, staff::TableDwid) == QString::number(dwid))
                return r;
        }
        return -1;
    }

    static void clickCell(StaffTableDialog &d, int row, int column)
    {
        const QModelIndex index = model(d).index(row, column);
        QTableView *view = grid(d);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    // Opens the current cell's editor and types `typed` over what it holds.
    static QLineEdit *typeIntoCell(StaffTableDialog &d, const QString &typed)
    {
        grid(d)->edit(grid(d)->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return nullptr;
        editor->selectAll();
        bool ascii = true;
        for (QChar c : typed)
            ascii = ascii && c.unicode() < 0x80;
        if (typed.isEmpty()) {
            QTest::keyClick(editor, Qt::Key_Delete);
        } else if (ascii) {
            QTest::keyClicks(editor, typed);
        } else {
            // Chinese arrives from the input method, as one committed string.
            QInputMethodEvent input;
            input.setCommitString(typed);
            QApplication::sendEvent(editor, &input);
        }
        return editor;
    }

    static std::pair<int, int> cursor(StaffTableDialog &d)
    {
        const QModelIndex current = grid(d)->currentIndex();
        return {current.row(), current.column()};
    }

    std::optional<data::Record> stored(int dwid) { return data::staffById(db(), dwid); }

    test::ScriptedPrompter m_prompter;
};

TEST_P(StaffTableDialogTest, ShowsTheSevenColumnsAndMasksPasswords)
{
    auto d = open();
    const QStringList titles{QStringLiteral("工号"),    QStringLiteral("姓名"),     QStringLiteral("密码"),
                             QStringLiteral("权限"),    QStringLiteral("银行账号"), QStringLiteral("地址"),
                             QStringLiteral("电话号码")};
    ASSERT_EQ(model(*d).columnCount(), titles.size());
    for (int c = 0; c < model(*d).columnCount(); ++c)
        EXPECT_EQ(model(*d).headerData(c, Qt::Horizontal).toString(), titles.at(c));
    ASSERT_EQ(model(*d).rowCount(), 3);

    const int row = rowOf(*d, 7);
    EXPECT_EQ(text(*d, row, staff::TablePasswd), staff::passwordMask());
    EXPECT_EQ(text(*d, rowOf(*d, 1), staff::TablePasswd), QString());
    // Neither the password nor its hash is on the screen, nor in the password's editor.
    const QString hash = test::storedPasswordHash(db(), 7);
    ASSERT_FALSE(hash.isEmpty());
    for (int r = 0; r < model(*d).rowCount(); ++r) {
        for (int c = 0; c < model(*d).columnCount(); ++c) {
            EXPECT_FALSE(text(*d, r, c).contains(hash));
            EXPECT_FALSE(model(*d).index(r, c).data(Qt::EditRole).toString().contains(QStringLiteral("$")));
        }
    }

    // The buttons stay at the foot on the right, Delete before Close, as the window grows.
    const QPushButton *deleting = deleteButton(*d);
    const QPushButton *closing = child<QPushButton>(*d, "btClose");
    for (int width : {640, 900}) {
        d->resize(width, 400);
        QApplication::processEvents();
        const QRect closeRect(closing->mapTo(d.get(), QPoint()), closing->size());
        const QRect deleteRect(deleting->mapTo(d.get(), QPoint()), deleting->size());
        EXPECT_GE(deleteRect.top(), grid(*d)->geometry().bottom()) << width;
        EXPECT_EQ(deleteRect.top(), closeRect.top()) << width;
        EXPECT_LT(deleteRect.right(), closeRect.left()) << width;
        EXPECT_GT(deleteRect.left(), width / 2) << width;
        EXPECT_LT(width - closeRect.right(), closeRect.width()) << width;
    }
}

TEST_P(StaffTableDialogTest, LeavingAnEditedColumnWritesTheRow)
{
    auto d = open();
    const int row = rowOf(*d, 7);
    clickCell(*d, row, staff::TableName);
    QLineEdit *editor = typeIntoCell(*d, QStringLiteral("王小芳"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(stored(7)->text(u"name"), QStringLiteral("王芳"));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(stored(7)->text(u"name"), QStringLiteral("王小芳"));
    EXPECT_EQ(d->table().state(), staff::StaffTable::State::Browse);

    // A new password typed into the mask is stored hashed; leaving its editor alone
    // keeps it.
    clickCell(*d, row, staff::TablePasswd);
    editor = typeIntoCell(*d, QStringLiteral("new"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_TRUE(data::checkStaffPassword(db(), 7, QStringLiteral("new")));
    clickCell(*d, row, staff::TablePasswd);
    grid(*d)->edit(grid(*d)->currentIndex());
    ASSERT_NE(QApplication::focusWidget(), grid(*d));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(data::checkStaffPassword(db(), 7, QStringLiteral("new")));
    EXPECT_EQ(text(*d, row, staff::TablePasswd), staff::passwordMask());

    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

TEST_P(StaffTableDialogTest, EnterWalksTheGridAndAppendsAfterTheLastRow)
{
    auto d = open();
    const int last = model(*d).rowCount() - 1;
    const int lastDwid = text(*d, last, staff::TableDwid).toInt();

    // Enter in a cell editor keeps the text, moves on and writes the row it left.
    clickCell(*d, last, staff::TableAccount);
    QLineEdit *editor = typeIntoCell(*d, QStringLiteral("6222-01"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(cursor(*d), std::make_pair(last, int(staff::TableAddress)));
    EXPECT_EQ(stored(lastDwid)->text(u"account"), QStringLiteral("6222-01"));

    QTest::keyClick(grid(*d), Qt::Key_Return);
    EXPECT_EQ(cursor(*d), std::make_pair(last, int(staff::TableTelephone)));
    // Past the last row: nowhere visible first, then a new row.
    QTest::keyClick(grid(*d), Qt::Key_Enter);
    EXPECT_EQ(cursor(*d), std::make_pair(last, int(staff::TableDwid)));
    EXPECT_EQ(model(*d).rowCount(), last + 1);
    for (int c = staff::TableDwid; c < staff::TableTelephone; ++c)
        QTest::keyClick(grid(*d), Qt::Key_Return);
    QTest::keyClick(grid(*d), Qt::Key_Return);
    EXPECT_EQ(model(*d).rowCount(), last + 2);
    EXPECT_EQ(cursor(*d), std::make_pair(last + 1, int(staff::TableDwid)));
    EXPECT_EQ(model(*d).headerData(last + 1, Qt::Vertical).toString(), QStringLiteral("*"));
    // Enter never reached the dialog's buttons.
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(m_prompter.questions.isEmpty());
}

TEST_P(StaffTableDialogTest, ANewRowWithoutNumberCannotBeLeft)
{
    auto d = open();
    const int last = model(*d).rowCount() - 1;
    clickCell(*d, last, staff::TableTelephone);
    QTest::keyClick(grid(*d), Qt::Key_Return);
    clickCell(*d, last, staff::TableTelephone);
    QTest::keyClick(grid(*d), Qt::Key_Return);
    const int added = last + 1;
    ASSERT_EQ(model(*d).rowCount(), added + 1);
    clickCell(*d, added, staff::TableName);
    QLineEdit *editor = typeIntoCell(*d, QStringLiteral("张三"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_TRUE(m_prompter.messages.isEmpty()) << "leaving a column of a new row writes nothing";

    clickCell(*d, 0, staff::TableName);
    EXPECT_EQ(m_prompter.messages, (QList<Message>{{QStringLiteral("员工工号是必须填写的"), QStringLiteral("输入错误"),
                                                    MessageIcon::Error}}));
    EXPECT_EQ(cursor(*d), std::make_pair(added, int(staff::TableDwid)));
    EXPECT_EQ(data::allStaff(db()).size(), 3);

    // With a number that is taken, the database's refusal is reported.
    editor = typeIntoCell(*d, QStringLiteral("3"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Tab);
    m_prompter.messages.clear();
    QTest::keyClick(grid(*d), Qt::Key_Up);
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_TRUE(m_prompter.messages.front().text.startsWith(QStringLiteral("operation error,the information is ")));
    EXPECT_EQ(m_prompter.messages.front().caption, QStringLiteral("error"));
    EXPECT_EQ(cursor(*d).first, added);

    // A free number lets it go, and the row is stored.
    clickCell(*d, added, staff::TableDwid);
    editor = typeIntoCell(*d, QStringLiteral("9"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Tab);
    m_prompter.messages.clear();
    clickCell(*d, 0, staff::TableDwid);
    EXPECT_TRUE(m_prompter.messages.isEmpty());
    EXPECT_EQ(cursor(*d), std::make_pair(0, int(staff::TableDwid)));
    ASSERT_TRUE(stored(9));
    EXPECT_EQ(stored(9)->text(u"name"), QStringLiteral("张三"));

    // Esc in the grid drops a new row that was not written.
    const int rows = model(*d).rowCount();
    clickCell(*d, rows - 1, staff::TableTelephone);
    QTest::keyClick(grid(*d), Qt::Key_Return);
    clickCell(*d, rows - 1, staff::TableTelephone);
    QTest::keyClick(grid(*d), Qt::Key_Return);
    ASSERT_EQ(model(*d).rowCount(), rows + 1);
    editor = typeIntoCell(*d, QStringLiteral("10"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(grid(*d), Qt::Key_Escape);
    EXPECT_EQ(model(*d).rowCount(), rows);
    EXPECT_EQ(cursor(*d).first, rows - 1);
    EXPECT_FALSE(stored(10));
    EXPECT_TRUE(d->isVisible());
}

TEST_P(StaffTableDialogTest, DeleteAsksFirst)
{
    auto d = open();
    clickCell(*d, rowOf(*d, 7), staff::TableName);
    m_prompter.answers = {false, true};
    QTest::mouseClick(deleteButton(*d), Qt::LeftButton);
    EXPECT_TRUE(stored(7));
    EXPECT_EQ(model(*d).rowCount(), 3);
    QTest::mouseClick(deleteButton(*d), Qt::LeftButton);
    EXPECT_FALSE(stored(7));
    EXPECT_EQ(model(*d).rowCount(), 2);
    EXPECT_EQ(rowOf(*d, 7), -1);
    ASSERT_EQ(m_prompter.questions.size(), 2);
    EXPECT_EQ(m_prompter.questions.back().text, QStringLiteral("警告,删除该记录将无法恢复,\n确认要删除吗?"));
    EXPECT_EQ(m_prompter.questions.back().caption, QStringLiteral("警告"));
}

// Shown where the button's command runs: under the plain QApplication of this suite an error
// that left the handler would reach the test instead of the user.
TEST_P(StaffTableDialogTest, ADeleteTheDatabaseRefusesIsShownAndTheRowStays)
{
    auto d = open();
    clickCell(*d, rowOf(*d, 7), staff::TableName);
    db().execute(QStringLiteral("DROP TABLE t_staff"));
    m_prompter.answers = {true};
    QTest::mouseClick(deleteButton(*d), Qt::LeftButton);
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(m_prompter.messages.front().caption, QStringLiteral("error"));
    EXPECT_TRUE(m_prompter.messages.front().text.contains(QStringLiteral("t_staff")))
        << m_prompter.messages.front().text.toStdString();
    EXPECT_EQ(model(*d).rowCount(), 3);
    EXPECT_NE(rowOf(*d, 7), -1);
    EXPECT_TRUE(d->isVisible());
}

TEST_P(StaffTableDialogTest, TitleClicksSortTheShownRows)
{
    auto d = open();
    QHeaderView *header = grid(*d)->horizontalHeader();
    const auto clickTitle = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    const auto dwids = [&] {
        std::vector<int> shown;
        for (int r = 0; r < model(*d).rowCount(); ++r)
            shown.push_back(text(*d, r, staff::TableDwid).toInt());
        return shown;
    };
    clickTitle(staff::TableName); // 店长, 王芳, 系统管理员 in GBK order
    EXPECT_EQ(dwids(), (std::vector<int>{1, 7, 3}));
    clickTitle(staff::TableDwid);
    EXPECT_EQ(dwids(), (std::vector<int>{7, 3, 1}));
    EXPECT_EQ(staff::sortCounter(), 2u);
}

// The "..." of the access cell, by click and by Ctrl+Enter: OK writes the new mask at
// once, Cancel leaves the row alone.
TEST_P(StaffTableDialogTest, RightsEditorWritesTheMaskOnOk)
{
    struct Case {
        bool viaKey;
        bool ok;
        int expected;
    };
    // Each case clicks "删除目录" once, starting from what the case before left.
    for (const Case &c : {Case{false, true, 8 | 8192}, Case{true, true, 8}, Case{false, false, 8}}) {
        SCOPED_TRACE(testing::Message() << "key " << c.viaKey << " ok " << c.ok);
        auto d = open();
        const int row = rowOf(*d, 7);
        clickCell(*d, row, staff::TableName);
        QToolButton *dots = rightsButton(*d);
        EXPECT_FALSE(dots->isVisible());
        clickCell(*d, row, staff::TableAccess);
        ASSERT_TRUE(dots->isVisible());
        EXPECT_TRUE(grid(*d)->visualRect(grid(*d)->currentIndex()).contains(dots->geometry()));

        bool seen = false;
        QTimer::singleShot(0, d.get(), [&] {
            auto *rights = qobject_cast<staff::RightsDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(rights, nullptr);
            seen = true;
            EXPECT_EQ(rights->parentWidget(), d.get());
            EXPECT_TRUE(child<QCheckBox>(*rights, "CheckBox4")->isChecked());
            QTest::mouseClick(child<QCheckBox>(*rights, "CheckBox7"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(*rights, c.ok ? "btOk" : "btCancel"), Qt::LeftButton);
        });
        if (c.viaKey)
            QTest::keyClick(grid(*d), Qt::Key_Return, Qt::ControlModifier);
        else
            QTest::mouseClick(dots, Qt::LeftButton);
        EXPECT_TRUE(seen);
        EXPECT_EQ(stored(7)->integer(u"access"), c.expected);
        EXPECT_EQ(text(*d, row, staff::TableAccess), QString::number(c.expected));
        EXPECT_EQ(d->table().state(), staff::StaffTable::State::Browse);
    }
}

SD_INSTANTIATE_ENGINES(StaffTableDialogTest);

} // namespace
