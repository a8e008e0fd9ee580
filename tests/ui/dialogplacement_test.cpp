// The dialogs of the start-up open in the middle of the screen, not over the main window
// that owns them and is still hidden at its design position.
#include "common/inifile.h"
#include "studiodesk/app/logindialog.h"
#include "studiodesk/settings/serversettings.h"
#include "studiodesk/settings/widgets/serversettingsdialog.h"
#include "studiodesk/ui/screencentre.h"
#include "tests/support/enginefixture.h"
#include "tests/support/scriptedprompter.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>

#include <functional>
#include <memory>

using namespace sd;

namespace {

class DialogPlacementTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_owner.setGeometry(196, 117, 857, 590);
    }

    // The main window as start-up has it: never shown yet.
    QWidget m_owner;
    test::ScriptedPrompter m_prompter;
};

TEST_P(DialogPlacementTest, StartUpDialogsOpenInTheMiddleOfTheScreen)
{
    const QString ini = tempPath(QStringLiteral("Config.ini"));
    {
        IniFile file(ini);
        ASSERT_TRUE(settings::ServerSettings{}.save(file));
    }
    struct Case {
        const char *name;
        std::function<std::unique_ptr<QDialog>()> open;
    };
    const Case cases[] = {
        {"login", [&] { return std::make_unique<LoginDialog>(db(), &m_owner); }},
        {"server settings",
         [&] {
             m_prompter.inputs.push_back(QString()); // the guarding password, empty at first
             return std::make_unique<ServerSettingsDialog>(ini, &m_owner);
         }},
    };
    const QPoint middle = workScreen()->availableGeometry().center();
    ASSERT_GT((m_owner.geometry().center() - middle).manhattanLength(), 50) << "the owner would hide the fault";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QDialog> dialog = c.open();
        for (int shown = 1; shown <= 2; ++shown) {
            dialog->show();
            QApplication::processEvents();
            ASSERT_TRUE(dialog->isVisible());
            const QPoint off = dialog->frameGeometry().center() - middle;
            EXPECT_LE(std::abs(off.x()), 2) << "shown " << shown << " times";
            EXPECT_LE(std::abs(off.y()), 2) << "shown " << shown << " times";
            dialog->hide();
        }
    }
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

SD_INSTANTIATE_ENGINES(DialogPlacementTest);

} // namespace
