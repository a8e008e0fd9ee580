#include "studiodesk/staff/widgets/staffpickerdialog.h"

#include "studiodesk/data/editrow.h"
#include "studiodesk/data/schema.h"
#include "tests/support/enginefixture.h"
#include "tests/support/findchild.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <vector>

using namespace sd;
using sd::staff::StaffPickerDialog;
using sd::test::child;

namespace {

class SelectStaffTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Added out of number order, around the template's staff 1 and 3.
        addStaff(5, QStringLiteral("王芳"), QStringLiteral("女"), QStringLiteral("13800000005"),
                 QStringLiteral("wang@example.com"));
        addStaff(2, QStringLiteral("李明"), QStringLiteral("男"), QString(), QString());
    }

    void addStaff(int dwid, const QString &name, const QString &sex, const QString &mobile, const QString &email)
    {
        data::EditRow row = data::EditRow::append(data::staffTable());
        row.set(u"dwid", dwid);
        row.set(u"name", name);
        row.set(u"sex", sex);
        row.set(u"telephone", QStringLiteral("0571-%1").arg(dwid));
        row.set(u"mobilephone", mobile);
        row.set(u"email", email);
        db().post(row);
    }

    static QTreeWidget *list(const StaffPickerDialog &dialog) { return child<QTreeWidget>(dialog, "lvStaff"); }
    static QPushButton *okButton(const StaffPickerDialog &dialog) { return child<QPushButton>(dialog, "btOk"); }
    static QPushButton *cancelButton(const StaffPickerDialog &dialog) { return child<QPushButton>(dialog, "btCancel"); }

    static std::vector<int> shown(const StaffPickerDialog &dialog)
    {
        const QTreeWidget *rows = list(dialog);
        std::vector<int> dwids;
        dwids.reserve(static_cast<std::size_t>(rows->topLevelItemCount()));
        for (int i = 0; i < rows->topLevelItemCount(); ++i)
            dwids.push_back(rows->topLevelItem(i)->text(0).toInt());
        return dwids;
    }

    static void show(StaffPickerDialog &dialog)
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    static void clickTitle(StaffPickerDialog &dialog, int column)
    {
        QHeaderView *header = list(dialog)->header();
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    static void clickRow(StaffPickerDialog &dialog, int dwid, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTreeWidget *rows = list(dialog);
        for (int i = 0; i < rows->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = rows->topLevelItem(i);
            if (item->text(0).toInt() == dwid) {
                const QPoint at = rows->visualItemRect(item).center();
                QTest::mouseClick(rows->viewport(), Qt::LeftButton, modifiers, at);
                return;
            }
        }
        ADD_FAILURE() << "no row for staff " << dwid;
    }
};

TEST_P(SelectStaffTest, OpensWithEveryStaffRowInNumberOrderAndNothingSelected)
{
    int dwid = 42;
    StaffPickerDialog dialog(db(), dwid);
    show(dialog);
    const QTreeWidget *rows = list(dialog);

    const QStringList captions = {QStringLiteral("工号"),     QStringLiteral("姓名"),     QStringLiteral("性别"),
                                  QStringLiteral("联系电话"), QStringLiteral("移动电话"), QStringLiteral("电子邮件")};
    const std::vector<int> widths = {60, 100, 100, 100, 100, 150};
    ASSERT_EQ(rows->columnCount(), 6);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(rows->headerItem()->text(c), captions.at(c));
        EXPECT_EQ(rows->header()->sectionSize(c), widths.at(static_cast<std::size_t>(c)));
    }

    EXPECT_EQ(shown(dialog), (std::vector<int>{1, 2, 3, 5}));
    const QTreeWidgetItem *wang = rows->topLevelItem(3);
    EXPECT_EQ(wang->text(1), QStringLiteral("王芳"));
    EXPECT_EQ(wang->text(2), QStringLiteral("女"));
    EXPECT_EQ(wang->text(3), QStringLiteral("0571-5"));
    EXPECT_EQ(wang->text(4), QStringLiteral("13800000005"));
    EXPECT_EQ(wang->text(5), QStringLiteral("wang@example.com"));
    for (int i = 0; i < rows->topLevelItemCount(); ++i)
        EXPECT_FALSE(rows->topLevelItem(i)->icon(0).isNull());

    EXPECT_TRUE(rows->selectedItems().isEmpty());
    EXPECT_TRUE(okButton(dialog)->isEnabled());
    EXPECT_TRUE(okButton(dialog)->isDefault());
    EXPECT_EQ(rows->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_P(SelectStaffTest, NameTitleSortsByNumberDescendingThenAscending)
{
    int dwid = 0;
    StaffPickerDialog dialog(db(), dwid);
    show(dialog);
    clickTitle(dialog, 1);
    EXPECT_EQ(shown(dialog), (std::vector<int>{5, 3, 2, 1}));
    clickTitle(dialog, 1);
    EXPECT_EQ(shown(dialog), (std::vector<int>{1, 2, 3, 5}));
    // E-mail, descending on this third click: only staff 5 has one; the rest keep their places.
    clickTitle(dialog, 5);
    EXPECT_EQ(shown(dialog), (std::vector<int>{5, 1, 2, 3}));
}

TEST_P(SelectStaffTest, EnterAtOnceClosesWithOkAndNoNumber)
{
    int dwid = 42;
    StaffPickerDialog dialog(db(), dwid);
    show(dialog);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.chosen().has_value());
    EXPECT_EQ(dwid, 42);
}

TEST_P(SelectStaffTest, OkReturnsTheSelectedRowStandingHighest)
{
    int dwid = 42;
    StaffPickerDialog dialog(db(), dwid);
    show(dialog);

    clickRow(dialog, 2);
    EXPECT_TRUE(okButton(dialog)->isEnabled());
    clickRow(dialog, 2, Qt::ControlModifier);
    EXPECT_FALSE(okButton(dialog)->isEnabled());

    clickRow(dialog, 5);
    clickRow(dialog, 1, Qt::ControlModifier);
    EXPECT_EQ(dialog.selectedDwid(), 1);
    // Sorting keeps the selection and the button; 5 now stands above 1.
    clickTitle(dialog, 0);
    EXPECT_EQ(list(dialog)->selectedItems().size(), 2);
    EXPECT_TRUE(okButton(dialog)->isEnabled());

    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen(), 5);
    EXPECT_EQ(dwid, 5);
}

TEST_P(SelectStaffTest, CancelAndEscapeLeaveTheNumber)
{
    for (const bool escape : {false, true}) {
        int dwid = 42;
        StaffPickerDialog dialog(db(), dwid);
        show(dialog);
        clickRow(dialog, 3);
        if (escape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(cancelButton(dialog), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "escape " << escape;
        EXPECT_EQ(dwid, 42) << "escape " << escape;
    }
}

// The modal form the order editor uses: an answer only for OK with a row selected.
TEST_P(SelectStaffTest, ChooseStaffGivesTheNumberOnlyForOkWithARow)
{
    struct Step {
        int row; // 0: select nothing
        bool ok;
        std::optional<int> expected;
    };
    for (const Step &step : {Step{3, true, 3}, Step{0, true, std::nullopt}, Step{3, false, std::nullopt}}) {
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<StaffPickerDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (step.row != 0)
                clickRow(*dialog, step.row);
            QTest::mouseClick(step.ok ? okButton(*dialog) : cancelButton(*dialog), Qt::LeftButton);
        });
        EXPECT_EQ(staff::chooseStaff(db(), nullptr), step.expected) << "row " << step.row << " ok " << step.ok;
    }
}

SD_INSTANTIATE_ENGINES(SelectStaffTest);

} // namespace
