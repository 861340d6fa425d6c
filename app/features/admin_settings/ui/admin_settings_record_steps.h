#pragma once
// The steps a section's records go through over the panel: an editor dialog that stays open
// while its write runs, and a delete asked first. Both leave the write itself to the panel's
// controller and do nothing once their owner has gone.

#include "data/api/uncertain_outcome.h"
#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

// A record's write from its editor: the body, and the key a new record goes under.
using AdminSettingsRecordWrite = std::function<QCoro::Task<AdminSettingsWriteOutcome>(
    Json body, std::shared_ptr<RetryKey<Json>> key)>;

// A dialog's write once its owner went: nothing is sent.
QCoro::Task<AdminSettingsWriteOutcome> adminSettingsOwnerGone();

// Shows `dialog` (one with `setSubmit`) until it closes, then lets it go. The dialog stays while
// its write runs and after a refusal, so nothing typed is lost; one key serves a new record
// from the first try to the last.
template<class Dialog>
QCoro::Task<> editAdminSettingsRecord(QPointer<QWidget> owner, Dialog *dialog,
                                      AdminSettingsRecordWrite write)
{
    const QPointer<Dialog> held(dialog);
    const auto key = std::make_shared<RetryKey<Json>>();
    dialog->setSubmit([owner, key, write = std::move(write)](Json body) {
        if (!owner)
            return adminSettingsOwnerGone();
        return write(std::move(body), key);
    });
    co_await showModal(dialog);
    if (held)
        held->deleteLater();
}

// Shows `dialog` (one with `result`) until it closes, then lets it go: the record it was left
// with, none when it was cancelled or went.
template<class Dialog> QCoro::Task<std::optional<Json>> askAdminSettingsRecord(Dialog *dialog)
{
    const QPointer<Dialog> held(dialog);
    co_await showModal(dialog);
    std::optional<Json> record;
    if (held) {
        record = held->result();
        held->deleteLater();
    }
    co_return record;
}

// Asks `question` under `title` with a destructive `button` and "Cancel"; `act` runs only on
// yes, and only while `owner` is there.
QCoro::Task<> confirmAdminSettingsRecord(QPointer<QWidget> owner, QString title, QString question,
                                         QString button, std::function<QCoro::Task<>()> act);

} // namespace kelvra
