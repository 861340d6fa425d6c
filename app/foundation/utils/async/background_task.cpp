#include "foundation/utils/async/background_task.h"

#include "foundation/errors/exceptions.h"
#include "foundation/utils/log.h"

namespace kelvra {
namespace {
int g_running = 0;
}

namespace detail {
void reportBackgroundFailure(const QString &origin, std::exception_ptr error)
{
    qCWarning(lcApp).noquote() << origin + QStringLiteral(": ") + describe(error);
}
void backgroundTaskStarted()
{
    ++g_running;
}
void backgroundTaskFinished()
{
    --g_running;
}
} // namespace detail

int runningBackgroundTasks()
{
    return g_running;
}

} // namespace kelvra
