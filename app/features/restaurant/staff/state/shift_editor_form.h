#pragma once
// The shift editor without widgets: its start values read from the edited object, the
// duration summary, the field checks, and the object it sends or returns (a rostered shift, an
// open shift or a template row). Date-times are built from the day and the two clock times as
// local wall-clock text ("2025-03-07T22:00:00.000", no zone), never through the device's time
// zone, so a night that changes the clocks cannot move a shift.

#include "data/models/restaurant/shift_records.h"
#include "data/models/restaurant/staff_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QTime>

#include <optional>

namespace kelvra {

// The three purposes of the editor (the dialog's own mode, mirrored without widgets).
enum class ShiftEditorFormMode { rosterShift, openShift, templateRow };

struct ShiftEditorFormStart {
    std::optional<ShiftRecord> edited;
    std::optional<QDate> initialDate;
    QString initialStaffId;
    bool dailyTemplate = false;
    QDate today;
};

// What saving yields: the text that stops it, or the object to send (roster and open-shift
// modes) or to return (template-row mode).
struct ShiftEditorOutcome {
    std::optional<QString> error;
    Json object;
};

class ShiftEditorForm {
public:
    ShiftEditorForm(ShiftEditorFormMode mode, const ShiftEditorFormStart &start);

    static QString spanMessage()
    {
        return QStringLiteral("End must be after start and break shorter than shift. Use Next "
                              "day for overnight shifts.");
    }
    static QString dayLimitMessage()
    {
        return QStringLiteral("Open and template shifts must fit within 24 hours.");
    }

    ShiftEditorFormMode mode() const { return m_mode; }
    bool editing() const { return m_editing; }
    // The edited object's "id" as text; none for a new one.
    const std::optional<QString> &editedId() const { return m_editedId; }
    QString title() const;
    bool dailyTemplate() const { return m_dailyTemplate; }

    QDate day;
    QTime start;
    QTime end;
    bool nextDay = false;
    QString staffId;
    QString role;
    QString breakText;
    QString notes;
    QString slotsText;
    int dayOfWeek = 0; // 0 Sunday .. 6 Saturday
    bool urgent = false;

    // The role wire names offered: the thirteen roles, then the current text when it is none.
    QList<QString> roleChoices() const;
    // Sets the member and replaces the role with theirs.
    void chooseStaff(const RestaurantStaffModel &member);
    // While the role is empty: the chosen member's role, from a list of any status.
    void fillRoleFrom(const QList<RestaurantStaffModel> &staff);

    QString durationSummary() const;

    // Field checks; none when the field is fine.
    std::optional<QString> staffError(const QList<RestaurantStaffModel> &staff) const;
    std::optional<QString> roleError() const;
    std::optional<QString> breakError() const;
    std::optional<QString> slotsError() const;

    // Start and end as sent ("yyyy-MM-ddTHH:mm:00.000"); the end on the next day when flagged.
    QString startText() const;
    QString endText() const;
    // The span and break checks, then the object of the mode.
    ShiftEditorOutcome outcome() const;

private:
    int spanMinutes() const;
    int breakMinutes() const;

    ShiftEditorFormMode m_mode;
    bool m_editing = false;
    std::optional<QString> m_editedId;
    bool m_dailyTemplate = false;
};

} // namespace kelvra
