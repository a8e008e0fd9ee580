#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

#include <utility>

namespace sd {

// A control with its object name: the windows name their controls as the rest of the
// client (and the tests) refer to them.
template<typename Widget, typename... Args> Widget *named(const QString &name, Args &&...args)
{
    auto *widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(name);
    return widget;
}

inline QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    return named<QLabel>(name, text, parent);
}

} // namespace sd
