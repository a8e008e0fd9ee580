#include "startup.h"

#include "common/inifile.h"
#include "core/appconfig.h"
#include "core/prompter.h"
#include "core/rights.h"
#include "core/terminate.h"
#include "data/databaseerror.h"
#include "settings/widgets/tfmsetup.h"
#include "tfmlogin.h"
#include "tfmwait.h"

#include <QApplication>
#include <QDir>

#include <memory>

namespace sd {

void LoadConfigAndConnect(QWidget &mainWindow, data::Database &db)
{
    auto splash = std::make_unique<TfmWait>(&mainWindow);
    const QString configPath = QDir::current().filePath(QStringLiteral("Config.ini"));
    const IniFile ini(configPath);
    appConfig() = readAppConfig(ini);

    // Painted before the slow connection attempt.
    splash->show();
    QApplication::processEvents();

    const data::ConnectionSettings settings = readConnectionSettings(ini);
    try {
        db.close();
        db.open(settings);
    } catch (const data::DatabaseError &) {
        prompter().message(QStringLiteral("不能连接数据库"), QStringLiteral("错误"), MessageIcon::Error);
        splash->hide();
        TfmSetup setup(configPath, &mainWindow);
        if (setup.askGuard())
            setup.exec();
        terminateProgram(0);
    }
    appState().serverNow = db.serverNow();

    {
        TfmLogin login(db, &mainWindow);
        if (login.exec() != QDialog::Accepted)
            terminateProgram(0);
        appState().staffDwid = login.staffDwid();
        appState().rights = login.rights();
    }
    // Staff 1 is a super-user like staff 3.
    if (appState().staffDwid == 1)
        appState().rights = kAllRights;

    if (!db.isOpen()) {
        prompter().message(QStringLiteral("不能连接数据库,你真的没有修改过config.ini文件吗?"), QStringLiteral("警告"),
                           MessageIcon::Information);
        terminateProgram(0);
    }
    splash->hide();
}

} // namespace sd
