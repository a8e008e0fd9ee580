#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace sd::test {

// How long a test waits for a window it expects: generous, so that a slow or busy
// machine never fails it, and bounded, so that a window that never comes fails the test
// with a message instead of hanging it.
inline constexpr std::chrono::milliseconds kWindowWait{std::chrono::seconds(120)};

namespace detail {

// After an answer failed, whatever window comes next in the same test is closed (a close
// event, so that a progress window counts it as 取消), so that the command returns and the
// test ends with its failure instead of hanging in a window nobody answers.
inline void sweepModals(const ::testing::TestInfo *test)
{
    QTimer::singleShot(20, qApp, [test] {
        if (::testing::UnitTest::GetInstance()->current_test_info() != test)
            return;
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
        sweepModals(test);
    });
}

inline void pollForModal(std::function<void(QWidget *)> act, QDeadlineTimer deadline)
{
    QTimer::singleShot(5, qApp, [act = std::move(act), deadline]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            if (deadline.hasExpired()) {
                ADD_FAILURE() << "no modal window opened within " << kWindowWait.count() << " ms";
                return;
            }
            pollForModal(std::move(act), deadline);
            return;
        }
        const bool failedBefore = ::testing::Test::HasFatalFailure();
        const QPointer<QWidget> guard(modal);
        act(modal);
        // An answer that could not be given (the wrong window came, say) leaves that window
        // waiting in its exec().
        if (failedBefore || !::testing::Test::HasFatalFailure())
            return;
        if (QWidget *open = guard.data(); open != nullptr && open->isVisible())
            open->close();
        sweepModals(::testing::UnitTest::GetInstance()->current_test_info());
    });
}

} // namespace detail

// Runs `act` on the next modal dialog that opens, from the event loop that dialog runs:
// the way a test answers a window that a command shows with exec().
inline void onNextModal(std::function<void(QWidget *)> act)
{
    detail::pollForModal(std::move(act), QDeadlineTimer(kWindowWait));
}

} // namespace sd::test
