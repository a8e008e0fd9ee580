#pragma once

#include "report/template.h"
#include "studiodesk/print/letterhead.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>

namespace sd::print {

// The templates that travel with the program: workorder, income, design, design2, sheying,
// sheying2. They live in the resources under ":/sd/print/templates/<name>.json".
QStringList builtInTemplateNames();

// The template `name`: <name>.json in `folder` when that file exists (the client passes
// templateFolder()), otherwise the built-in one. Its pictures "banner" and "logo" are the
// studio's (`studio`); the built-in templates mark them optional, so a studio without them
// gets empty boxes. nullopt, with `error`, for an unknown name or a template that does not
// load.
std::optional<report::Template> loadTemplate(const QString &name, const QDir &folder, const Letterhead &studio,
                                             QString *error = nullptr);
// The same with no studio pictures at all.
std::optional<report::Template> loadTemplate(const QString &name, const QDir &folder, QString *error = nullptr);

} // namespace sd::print
