#pragma once

#include "report/template.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>

namespace sd::report {

// The templates that travel with the program: workorder, income, design, design2, sheying,
// sheying2. They live in the resources under ":/sd/report/templates/<name>.json".
QStringList builtInTemplateNames();

// The template `name`: <name>.json in `folder` when that file exists (the client passes the
// "templates" folder of the working directory), otherwise the built-in one. Pictures are
// looked for in `folder` first as well. nullopt, with `error`, for an unknown name or a
// template that does not load.
std::optional<Template> loadTemplate(const QString &name, const QDir &folder, QString *error = nullptr);

} // namespace sd::report
