#pragma once

#include <QHash>
#include <QImage>
#include <QString>

namespace sd::report {

// Where the pictures a template names come from. A template only names its pictures; what
// a name stands for is the caller's business, handed over when the template is read.
class PictureProvider {
public:
    virtual ~PictureProvider() = default;
    // The picture `name`. A null image when there is none: `error` stays empty when no
    // picture goes by that name, and says why when there is one that cannot be had.
    virtual QImage picture(const QString &name, QString *error) const = 0;
};

// Pictures handed over ready-made.
class PictureMap final : public PictureProvider {
public:
    void insert(const QString &name, const QImage &image);
    QImage picture(const QString &name, QString *error) const override;

private:
    QHash<QString, QImage> m_pictures;
};

} // namespace sd::report
