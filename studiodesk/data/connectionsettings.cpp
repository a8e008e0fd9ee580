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

std::optional<TlsMode> tlsModeFromName(const QString &name)
{
    const QString n = name.trimmed();
    if (n.isEmpty() || n.compare(QLatin1String("require"), Qt::CaseInsensitive) == 0)
        return TlsMode::Require;
    if (n.compare(QLatin1String("verify-ca"), Qt::CaseInsensitive) == 0)
        return TlsMode::VerifyCa;
    if (n.compare(QLatin1String("verify-full"), Qt::CaseInsensitive) == 0)
        return TlsMode::VerifyFull;
    return std::nullopt;
}

QString tlsModeName(TlsMode mode)
{
    switch (mode) {
    case TlsMode::VerifyCa:
        return QStringLiteral("verify-ca");
    case TlsMode::VerifyFull:
        return QStringLiteral("verify-full");
    case TlsMode::Require:
        break;
    }
    return QStringLiteral("require");
}

QString tlsModeNames()
{
    return QStringLiteral("require、verify-ca、verify-full");
}

} // namespace sd::data
