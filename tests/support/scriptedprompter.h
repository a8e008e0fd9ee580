#pragma once

#include "studiodesk/core/prompter.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <ostream>

namespace sd::test {

// Answers in the user's place: records every message and every question or input asked,
// and answers from queues the test fills beforehand. Installed for its lifetime.
// A question or input that finds its queue empty fails the test and is answered No or
// cancelled, so an unexpected prompt never passes unnoticed.
class ScriptedPrompter final : public Prompter {
public:
    struct Message {
        QString text;
        QString caption;
        MessageIcon icon;
        bool operator==(const Message &) const = default;
    };
    struct Asked {
        QString text; // the question, or the input's label
        QString caption;
        QString initial; // inputs only
        bool masked = false;
        MessageIcon icon = MessageIcon::Question; // questions only
        bool operator==(const Asked &) const = default;
    };

    ScriptedPrompter() { setPrompter(this); }
    ~ScriptedPrompter() override { setPrompter(nullptr); }
    ScriptedPrompter(const ScriptedPrompter &) = delete;
    ScriptedPrompter &operator=(const ScriptedPrompter &) = delete;

    std::deque<bool> answers;                  // for question()
    std::deque<std::optional<QString>> inputs; // for textInput(); nullopt cancels
    QList<Message> messages;
    QList<Asked> questions;
    QList<Asked> textInputs;

    void message(const QString &text, const QString &caption, MessageIcon icon) override
    {
        messages.append({text, caption, icon});
    }

    using Prompter::question;

    bool question(const QString &text, const QString &caption, MessageIcon icon) override
    {
        questions.append({text, caption, {}, false, icon});
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::optional<QString> textInput(const QString &caption, const QString &label, const QString &initial,
                                     bool masked) override
    {
        textInputs.append({label, caption, initial, masked});
        if (inputs.empty()) {
            ADD_FAILURE() << "unexpected text input: " << label.toStdString();
            return std::nullopt;
        }
        // Read as text and a flag: gcc takes a copied optional<QString> for uninitialised.
        const bool given = inputs.front().has_value();
        const QString text = inputs.front().value_or(QString());
        inputs.pop_front();
        return given ? std::optional<QString>(text) : std::nullopt;
    }
};

inline void PrintTo(const ScriptedPrompter::Message &m, std::ostream *os)
{
    *os << '{' << m.text.toStdString() << ", " << m.caption.toStdString() << ", icon " << static_cast<int>(m.icon)
        << '}';
}

} // namespace sd::test
