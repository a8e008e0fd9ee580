#include "studiodesk/staff/widgets/stafftabledialog.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/support/findchild.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace sd;
using Message = sd::test::ScriptedPrompter::Message;

namespace {

class StaffMenuTest : public test::MainWindowFixture {};

// The menu item opens the staff table for staff number 3 alone; staff 1 holds every
// rights bit and is still refused, as is anyone else whatever the mask.
TEST_P(StaffMenuTest, OnlyStaffThreeOpensTheStaffTable)
{
    struct Case {
        int staffDwid;
        std::uint32_t rights;
        bool opens;
    };
    openWindow();
    for (const Case &c : {Case{3, kAllRights, true}, Case{1, kAllRights, false}, Case{7, 0, false}, Case{3, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "staff " << c.staffDwid << " rights " << c.rights);
        appState().staffDwid = c.staffDwid;
        appState().rights = c.rights;
        m_prompter.messages.clear();

        bool opened = false;
        QTimer::singleShot(0, &window(), [&] {
            auto *dialog = qobject_cast<staff::StaffTableDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = true;
            EXPECT_EQ(dialog->parentWidget(), &window());
            EXPECT_EQ(test::child<QTableView>(*dialog, "DBGrid1")->model()->rowCount(), 2);
            QTest::mouseClick(test::child<QPushButton>(*dialog, "btClose"), Qt::LeftButton);
        });
        trigger("MainMenuPower");
        // A refused command returns at once; let the probe run all the same.
        QApplication::processEvents();

        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(window().findChildren<staff::StaffTableDialog *>().size(), 0);
        if (c.opens) {
            EXPECT_TRUE(m_prompter.messages.isEmpty());
        } else {
            EXPECT_EQ(m_prompter.messages,
                      (QList<Message>{{QStringLiteral("没有足够的权限,如果问题依然存在,请与管理员联系"),
                                       QStringLiteral("警告"), MessageIcon::Information}}));
        }
    }
}

SD_INSTANTIATE_ENGINES(StaffMenuTest);

} // namespace
