#pragma once

#include <QString>

#include <optional>

namespace sd {

// The icon a message or a question is shown with: what kind of news it is. Error is the
// critical (stop) icon.
enum class MessageIcon { Information, Warning, Error, Question };

// Every question the client puts to the user goes through here, so that a test can
// answer in the user's place. The windowed program installs one built on message boxes.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void message(const QString &text, const QString &caption, MessageIcon icon) = 0;
    // Yes and No; true for Yes.
    virtual bool question(const QString &text, const QString &caption, MessageIcon icon) = 0;
    // With the question icon, which nearly every question shows.
    bool question(const QString &text, const QString &caption)
    {
        return question(text, caption, MessageIcon::Question);
    }
    // nullopt when cancelled.
    virtual std::optional<QString> textInput(const QString &caption, const QString &label, const QString &initial = {},
                                             bool masked = false) = 0;
};

// The prompter in force; until one is installed every message is dropped, every
// question answered No and every input cancelled.
Prompter &prompter();
// Installs `p` (not owned; nullptr restores the silent default).
void setPrompter(Prompter *p);

} // namespace sd
