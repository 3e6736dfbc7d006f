#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <type_traits>

namespace kui {

// The silent abort: a screen throws it after showing its own validation message, to end
// the operation. The guard swallows it; it never reaches the error handler.
class SilentAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] void abortSilently();

// The application-wide handler of unhandled errors. Before one is installed a plain error
// box shows the message. The handler must not throw; if it does, the second error is
// shown in a plain box.
using ErrorHandler = std::function<void(QObject *sender, const std::exception &error)>;
void setErrorHandler(ErrorHandler handler);

// Routes an exception caught at the edge of the event loop.
void handleException(QObject *sender, std::exception_ptr error) noexcept;

// Qt must never see an exception: every slot, event handler and timer callback runs
// through here.
template<class F>
void guarded(QObject *sender, F &&f) noexcept
{
    try {
        f();
    } catch (...) {
        handleException(sender, std::current_exception());
    }
}

// Calls f with the signal's arguments, or with none when it takes none. A template of its
// own, so that the call without arguments depends on its parameters (clang checks it early).
template<class F, class... Args>
void callWithArgsOrNone(const F &f, Args &&...args)
{
    if constexpr (std::is_invocable_v<const F &, Args...>)
        f(std::forward<Args>(args)...);
    else
        f();
}

// connect() whose slot runs guarded. As with connect(), the slot may take the signal's
// arguments or none of them.
template<class Sender, class Signal, class F>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, QObject *context, F f)
{
    return QObject::connect(sender, signal, context, [context, f](auto &&...args) {
        guarded(context, [&] { callWithArgsOrNone(f, std::forward<decltype(args)>(args)...); });
    });
}

} // namespace kui
