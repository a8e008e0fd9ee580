#include "studiodesk/print/templates.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace sd::print {

QStringList builtInTemplateNames()
{
    return {QStringLiteral("workorder"), QStringLiteral("income"),  QStringLiteral("design"),
            QStringLiteral("design2"),   QStringLiteral("sheying"), QStringLiteral("sheying2")};
}

std::optional<report::Template> loadTemplate(const QString &name, const QDir &folder, QString *error)
{
    return loadTemplate(name, folder, Letterhead(), error);
}

std::optional<report::Template> loadTemplate(const QString &name, const QDir &folder, const Letterhead &studio,
                                             QString *error)
{
    const auto fail = [&](const QString &message) -> std::optional<report::Template> {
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
        path = QStringLiteral(":/sd/print/templates/") + name + QStringLiteral(".json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("there is no report template \"%1\"").arg(name));
    QString message;
    // The studio's pictures are its settings, never files beside the templates.
    report::PictureMap pictures;
    pictures.insert(QString::fromLatin1(kBannerPicture), studio.banner);
    pictures.insert(QString::fromLatin1(kLogoPicture), studio.logo);
    auto t = report::Template::fromJson(file.readAll(), &message, &pictures);
    if (!t)
        return fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), message));
    return t;
}

} // namespace sd::print
