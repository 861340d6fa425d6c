#pragma once
// The editor's one write: a rostered shift through the shift calls (update with an id, create
// with the dialog's "Idempotency-Key" otherwise) or an open shift through the open shift calls
// of the restaurant captured when the dialog opened.

#include "features/restaurant/staff/state/shift_editor_form.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class ProviderContainer;

struct ShiftEditorSave {
    ShiftEditorFormMode mode = ShiftEditorFormMode::rosterShift;
    QString restaurantId;
    std::optional<QString> editedId;
    Json body;
    // Made once per dialog; the same on every try of a create.
    QString idempotencyKey;
};

// The server's answer is not kept: the pages reload what they show.
QCoro::Task<> saveShiftEditorObject(ProviderContainer &container, ShiftEditorSave save);

} // namespace kelvra
