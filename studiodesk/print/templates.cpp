#include "studiodesk/print/templates.h"

#include "studiodesk/print/pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

namespace sd::print {

namespace {

// A picture of the template folder replaces the studio's own of the same name.
class TemplatePictures final : public report::PictureProvider {
public:
    explicit TemplatePictures(QString folder) : m_folder(std::move(folder)) {}

    QImage picture(const QString &name, QString *error) const override
    {
        if (!m_folder.isEmpty()) {
            const QString file = QDir(m_folder).filePath(name + QStringLiteral(".png"));
            if (QFileInfo::exists(file)) {
                QImage image(file);
                if (image.isNull() && error)
                    *error = QStringLiteral("%1 is no readable PNG picture").arg(file);
                return image;
            }
        }
        return builtInPicture(name);
    }

private:
    QString m_folder;
};

} // namespace

QStringList builtInTemplateNames()
{
    return {QStringLiteral("workorder"), QStringLiteral("income"),  QStringLiteral("design"),
            QStringLiteral("design2"),   QStringLiteral("sheying"), QStringLiteral("sheying2")};
}

std::optional<report::Template> loadTemplate(const QString &name, const QDir &folder, QString *error)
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
    const TemplatePictures pictures(folder.exists() ? folder.absolutePath() : QString());
    auto t = report::Template::fromJson(file.readAll(), &message, &pictures);
    if (!t)
        return fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), message));
    return t;
}

} // namespace sd::print
