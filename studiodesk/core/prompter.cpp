#include "studiodesk/core/prompter.h"

namespace sd {

namespace {

class SilentPrompter final : public Prompter {
public:
    void message(const QString &, const QString &, MessageIcon) override {}
    bool question(const QString &, const QString &, MessageIcon) override { return false; }
    std::optional<QString> textInput(const QString &, const QString &, const QString &, bool) override
    {
        return std::nullopt;
    }
};

SilentPrompter g_silent;
Prompter *g_prompter = &g_silent;

} // namespace

Prompter &prompter()
{
    return *g_prompter;
}

void setPrompter(Prompter *p)
{
    g_prompter = p ? p : &g_silent;
}

} // namespace sd
