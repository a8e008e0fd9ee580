#pragma once

#include "studiodesk/core/errorhandler.h"
#include "studiodesk/data/databaseerror.h"

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace sd {

// Runs one of the user's commands and hands a database error it throws to the error
// handler right here; true when the command ran to its end. Qt's event delivery is built
// without exception clean-ups, so an error must never unwind through it: every slot, event
// handler and view override that may run a statement goes through here. Anything else is
// a fault and passes on.
template<typename Command> bool runCommand(Command &&command)
{
    try {
        std::invoke(std::forward<Command>(command));
        return true;
    } catch (const data::DatabaseError &error) {
        handleError(error);
        return false;
    }
}

// `command` as a slot for connect(), run through runCommand. It takes as many of the
// signal's arguments as `command` accepts, as a plain functor would.
template<typename Command> class GuardedCommand final {
public:
    explicit GuardedCommand(Command command) : m_command(std::move(command)) {}

    template<typename... Args>
    requires std::invocable<const Command &, Args...>
    void operator()(Args &&...args) const
    {
        runCommand([&] { std::invoke(m_command, std::forward<Args>(args)...); });
    }

private:
    Command m_command;
};

template<typename Command> auto guarded(Command command)
{
    return GuardedCommand<Command>(std::move(command));
}

// A member function of `object`, called with the signal's arguments it accepts.
template<typename Object, typename Member> class MemberCommand final {
public:
    MemberCommand(Object *object, Member member) : m_object(object), m_member(member) {}

    template<typename... Args>
    requires std::invocable<Member, Object *, Args...>
    void operator()(Args &&...args) const { std::invoke(m_member, m_object, std::forward<Args>(args)...); }

private:
    Object *m_object;
    Member m_member;
};

// A member function of `object` as a guarded slot:
//     connect(btOk, &QPushButton::clicked, this, guarded(this, &Dialog::btOkClick));
template<typename Object, typename Member>
requires std::is_member_function_pointer_v<Member>
auto guarded(Object *object, Member member)
{
    return guarded(MemberCommand<Object, Member>(object, member));
}

} // namespace sd
