#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace sd::dbseed {

// Asks the person at the terminal a question and returns what was typed; nullopt when
// nobody can be asked (no terminal).
using Confirmer = std::function<std::optional<QString>(const QString &question)>;

// A step that cannot be undone goes ahead only when `expected` was typed: either given
// beforehand (`given`, from the command line) or typed in answer to `question`.
enum class Confirmation { Given, Refused, NobodyToAsk };

inline Confirmation confirmByName(const Confirmer &confirmer, const QString &question, const QString &expected,
                                  const std::optional<QString> &given)
{
    if (given)
        return given->trimmed() == expected ? Confirmation::Given : Confirmation::Refused;
    const std::optional<QString> typed = confirmer ? confirmer(question) : std::nullopt;
    if (!typed)
        return Confirmation::NobodyToAsk;
    return typed->trimmed() == expected ? Confirmation::Given : Confirmation::Refused;
}

} // namespace sd::dbseed
