#include "ui_common/transfers/transfer_await_opener.h"

namespace kelvra {
namespace {

TransferAwaitShow &registeredTransferAwait()
{
    static TransferAwaitShow show;
    return show;
}

} // namespace

TransferAwaitRegistration::TransferAwaitRegistration(TransferAwaitShow show)
{
    registeredTransferAwait() = std::move(show);
}

bool transferAwaitAvailable()
{
    return static_cast<bool>(registeredTransferAwait());
}

QCoro::Task<std::optional<TransferAwaitChoice>>
showTransferAwaitDialog(ProviderContainer &container, QWidget *over, Money amount, bool restaurant)
{
    const TransferAwaitShow show = registeredTransferAwait();
    if (!show)
        co_return TransferAwaitChoice{};
    auto waiting = show(container, over, std::move(amount), restaurant);
    co_return co_await std::move(waiting);
}

} // namespace kelvra
