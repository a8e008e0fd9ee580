#pragma once

#include "report/template.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>

namespace sd::print {

// The templates that travel with the program: workorder, income, design, design2, sheying,
// sheying2. They live in the resources under ":/sd/print/templates/<name>.json".
QStringList builtInTemplateNames();

// The template `name`: <name>.json in `folder` when that file exists (the client passes
// templateFolder()), otherwise the built-in one. Its pictures too are looked for in `folder`
// first, as <picture>.png, then among the studio's own. nullopt, with `error`, for an
// unknown name or a template that does not load.
std::optional<report::Template> loadTemplate(const QString &name, const QDir &folder, QString *error = nullptr);

} // namespace sd::print
