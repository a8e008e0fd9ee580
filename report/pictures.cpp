#include "report/pictures.h"

namespace sd::report {

void PictureMap::insert(const QString &name, const QImage &image)
{
    m_pictures.insert(name, image);
}

QImage PictureMap::picture(const QString &name, QString *) const
{
    return m_pictures.value(name);
}

} // namespace sd::report
