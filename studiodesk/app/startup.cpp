#include "studiodesk/app/startup.h"

#include "common/inifile.h"
#include "studiodesk/app/logindialog.h"
#include "studiodesk/app/splashwindow.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/core/terminate.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/postgrestls.h"
#include "studiodesk/settings/widgets/serversettingsdialog.h"

#include <QApplication>
#include <QDir>

#include <memory>

namespace sd {

void loadConfigAndConnect(QWidget &mainWindow, data::Database &db)
{
    auto splash = std::make_unique<SplashWindow>(&mainWindow);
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
    } catch (const data::DatabaseError &error) {
        // After a change of the credential key the stored values read as garbage, as a rule
        // the guard of the server settings below too: the message says how to get back in.
        QString text = QStringLiteral("不能连接数据库");
        // A server that cannot prove itself, or encryption settings that cannot be used,
        // are for the administrator to put right: the message says what to do.
        const bool aboutEncryption =
            !settings.settingsError.isEmpty() ||
            (settings.engine == data::Engine::PostgreSql &&
             (!data::postgresTlsOptions(settings).refusal.isEmpty() || data::tlsFailure(error.message()).has_value()));
        if (aboutEncryption)
            text = error.message();
        if (!serverValuesUnderOtherKey(ini).isEmpty())
            text += QStringLiteral("\n\n") + otherKeyHint(configPath);
        prompter().message(text, QStringLiteral("错误"), MessageIcon::Error);
        splash->hide();
        ServerSettingsDialog setup(configPath, &mainWindow);
        if (setup.askGuard())
            setup.exec();
        terminateProgram(0);
    }
    appState().serverNow = db.serverNow();

    {
        LoginDialog login(db, &mainWindow);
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
