#include "features/admin_settings/ui/admin_settings_record_steps.h"

#include "ui_common/confirm_dialog.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

QCoro::Task<AdminSettingsWriteOutcome> adminSettingsOwnerGone()
{
    co_return AdminSettingsWriteOutcome{};
}

QCoro::Task<> confirmAdminSettingsRecord(QPointer<QWidget> owner, QString title, QString question,
                                         QString button, std::function<QCoro::Task<>()> act)
{
    if (!owner)
        co_return;
    auto asking = confirm(owner->window(), title, question, button, u"Cancel"_s,
                          /*destructive=*/true);
    const bool yes = co_await std::move(asking);
    if (!owner || !yes)
        co_return;
    auto acting = act();
    co_await std::move(acting);
}

} // namespace kelvra
