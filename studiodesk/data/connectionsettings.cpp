#include "studiodesk/data/connectionsettings.h"

namespace sd::data {

std::optional<Engine> engineFromName(const QString &name)
{
    const QString n = name.trimmed();
    if (n.isEmpty() || n.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0)
        return Engine::Sqlite;
    if (n.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0)
        return Engine::PostgreSql;
    return std::nullopt;
}

QString engineName(Engine engine)
{
    return engine == Engine::PostgreSql ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

} // namespace sd::data
