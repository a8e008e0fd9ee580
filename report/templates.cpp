#include "report/templates.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace sd::report {

QStringList builtInTemplateNames()
{
    return {QStringLiteral("workorder"), QStringLiteral("income"),  QStringLiteral("design"),
            QStringLiteral("design2"),   QStringLiteral("sheying"), QStringLiteral("sheying2")};
}

std::optional<Template> loadTemplate(const QString &name, const QDir &folder, QString *error)
{
    const auto fail = [&](const QString &message) -> std::optional<Template> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    // A bare name: no path can be slipped in through it.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!plain.match(name).hasMatch())
        return fail(QStringLiteral("\"%1\" is no template name").arg(name));

    QString path = folder.filePath(name + QStringLiteral(".json"));
    if (!QFileInfo(path).isFile())
        path = QStringLiteral(":/sd/report/templates/") + name + QStringLiteral(".json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("there is no report template \"%1\"").arg(name));
    QString message;
    auto t = Template::fromJson(file.readAll(), &message, folder.exists() ? folder.absolutePath() : QString());
    if (!t)
        return fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), message));
    return t;
}

} // namespace sd::report
