#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

namespace sd::test {

// The control named `objectName` (the form's old control name) under `parent`. Throws
// when there is none or it is of another type, so that the test fails with the name
// instead of crashing on a null pointer.
template<typename T> T *child(const QObject &parent, const QString &objectName)
{
    if (T *found = parent.findChild<T *>(objectName))
        return found;
    throw std::runtime_error("no " + std::string(T::staticMetaObject.className()) + " named \"" +
                             objectName.toStdString() + "\" under \"" + parent.objectName().toStdString() + '"');
}

template<typename T> T *child(const QObject &parent, const char *objectName)
{
    return child<T>(parent, QString::fromUtf8(objectName));
}

} // namespace sd::test
