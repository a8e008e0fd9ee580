#pragma once

#include "studiodesk/core/prompter.h"

#include <QPointer>
#include <QWidget>

namespace sd {

// The prompter of the windowed program: modal message boxes and input boxes owned by
// the active window.
class QtPrompter final : public Prompter {
public:
    using Prompter::question;

    void message(const QString &text, const QString &caption, MessageIcon icon) override;
    bool question(const QString &text, const QString &caption, MessageIcon icon) override;
    std::optional<QString> textInput(const QString &caption, const QString &label, const QString &initial,
                                     bool masked) override;
};

} // namespace sd
