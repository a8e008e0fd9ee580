#include "studiodesk/core/connectioncheck.h"

#include "common/inifile.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/databaseerror.h"

#include <exception>

namespace sd {

bool checkConnection(const QString &iniPath, QString &text)
{
    const IniFile ini(iniPath);
    try {
        data::Database db(QStringLiteral("studiodesk-check"));
        db.open(readConnectionSettings(ini));
        const QDateTime now = db.serverNow();
        text = QStringLiteral("连接成功, 服务器时间 %1").arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        return true;
    } catch (const data::DatabaseError &error) {
        // Under another key the driver's words would only repeat the garbage the values
        // decoded to (a host name, a file name); what to do about the key says more.
        text = serverValuesUnderOtherKey(ini).isEmpty() ? error.message()
                                                        : QStringLiteral("不能连接数据库\n\n") + otherKeyHint(iniPath);
        return false;
    } catch (const std::exception &error) {
        text = QStringLiteral("不能连接数据库: %1").arg(QString::fromLocal8Bit(error.what()));
        return false;
    }
}

} // namespace sd
