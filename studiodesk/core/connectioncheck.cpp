#include "studiodesk/core/connectioncheck.h"

#include "common/inifile.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/databaseerror.h"

#include <exception>

namespace sd {

bool checkConnection(const QString &iniPath, QString &text)
{
    try {
        data::Database db(QStringLiteral("studiodesk-check"));
        db.open(readConnectionSettings(IniFile(iniPath)));
        const QDateTime now = db.serverNow();
        text = QStringLiteral("连接成功, 服务器时间 %1").arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        return true;
    } catch (const data::DatabaseError &error) {
        text = error.message();
        return false;
    } catch (const std::exception &error) {
        text = QStringLiteral("不能连接数据库: %1").arg(QString::fromLocal8Bit(error.what()));
        return false;
    }
}

} // namespace sd
