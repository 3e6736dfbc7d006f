/*
 * Passes a caught exception to the installed handler, or shows a plain message box when none is
 * set or the handler throws a standard exception itself. SilentAbort ends quietly at both levels,
 * and nothing escapes to the caller.
 */
#include "ui/Guard.h"

#include "ui/MessageBoxes.h"

#include "db/DbError.h"

#include <utility>

namespace kui {

namespace {

ErrorHandler &handlerSlot()
{
    // Built on first use, so a handler can be set even during static initialisation.
    static ErrorHandler handler;
    return handler;
}

QString messageOf(const std::exception &e)
{
    if (const auto *k = dynamic_cast<const kdb::Error *>(&e))
        return k->message();
    return QString::fromUtf8(e.what());
}

void plainBox(const std::exception &e) noexcept
{
    try {
        error(messageOf(e));
    } catch (...) {
        // Nothing is left that could show it.
    }
}

} // namespace

void abortSilently()
{
    throw SilentAbort();
}

void setErrorHandler(ErrorHandler handler)
{
    handlerSlot() = std::move(handler);
}

void handleException(QObject *sender, std::exception_ptr error) noexcept
{
    try {
        // Rethrowing recovers the exception's type, so the catch clauses can sort it.
        std::rethrow_exception(std::move(error));
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        if (!handlerSlot()) {
            plainBox(e);
            return;
        }
        try {
            handlerSlot()(sender, e);
        } catch (const SilentAbort &) {
        } catch (const std::exception &second) {
            plainBox(second);
        } catch (...) {
        }
    } catch (...) {
        plainBox(std::runtime_error("Erro desconhecido"));
    }
}

} // namespace kui
