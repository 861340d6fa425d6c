#pragma once
// The one form for who works, in which role, on which day and from when to when: a rostered
// shift (saved through the shift calls), an open shift posted for cover (saved through the
// open shift calls) or one coverage row of a schedule template (nothing sent; the row comes
// back to the template dialog).

#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace kelvra {

class ProviderContainer;

enum class ShiftEditorMode { RosterShift, OpenShift, TemplateRow };

struct ShiftEditorRequest {
    ShiftEditorMode mode = ShiftEditorMode::RosterShift;
    // The server's object being edited (a shift, an open shift or a coverage row); none for new.
    std::optional<Json> edited;
    // Roster mode only.
    std::optional<QDate> initialDate;
    QString initialStaffId;
    // Template-row mode only: the template repeats every day.
    bool dailyTemplate = false;
};

struct ShiftEditorResult {
    // Roster and open-shift modes: yes after a successful save.
    bool saved = false;
    // Template-row mode: the row made.
    std::optional<Json> row;
};

// Shown modally over `parent`; resolves when the dialog closes (a cancel gives neither).
QCoro::Task<ShiftEditorResult> showShiftEditorDialog(QWidget *parent, ProviderContainer &container,
                                                     ShiftEditorRequest request);

} // namespace kelvra
