#include "common/inifile.h"
#include "core/appconfig.h"
#include "data/database.h"
#include "data/databaseerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

// Until the windows exist the client proves its road to the database: it reads
// Config.ini from the working folder, opens the one connection and shows the server
// clock. Every failure on that road ends with exit code 0 after its message.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("studiodesk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STUDIODESK_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const sd::IniFile ini(QDir::current().filePath(QStringLiteral("Config.ini")));
    sd::appConfig() = sd::readAppConfig(ini);
    sd::data::Database db;
    try {
        db.open(sd::readConnectionSettings(ini));
        sd::appState().serverNow = db.serverNow();
    } catch (const sd::data::DatabaseError &e) {
        err << e.message() << Qt::endl;
        return 0;
    }
    out << sd::appConfig().name << ": " << sd::appState().serverNow.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        << Qt::endl;
    return 0;
}
