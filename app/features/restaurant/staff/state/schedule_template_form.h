#pragma once
// The rules of the schedule template dialogs, widget-free: a template's coverage rows and
// their labels, the editing form and its body, and the apply form (the range, a staff member
// per slot of every row that occurs in it, the shift count and the apply body). The saves
// capture the restaurant the dialog opened for and refuse to send, or to report success,
// while another one is selected. A create and an apply carry one "Idempotency-Key" per
// dialog while what they send is unchanged, so a resend after a lost answer makes nothing
// twice.

#include "data/models/restaurant/scheduling_records.h"
#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class ProviderContainer;

// "Friday | 17:00 - 23:00 | Server"; "Every day" as the day of a daily template.
QString templateRowLabel(const Json &row, bool daily);
// A row's staff slots: `staff_count` as a whole number within 1 to 50 (1 when unreadable).
int templateRowSlots(const Json &row);
// "2 staff slots" ("1 staff slot").
QString templateSlotCountText(int slots);

// How a dialog's send ended: done, or the text it shows.
struct ScheduleTemplateOutcome {
    ScheduleTemplateOutcome() {}
    ScheduleTemplateOutcome(bool ok, QString text)
        : done(ok)
        , message(std::move(text))
    {}
    bool done = false;
    QString message;
};

inline QString scheduleTemplateReopenMessage()
{
    return QStringLiteral("Restaurant changed. Reopen this form.");
}

class ScheduleTemplateForm {
public:
    // None: a new template (weekly, active, no rows).
    explicit ScheduleTemplateForm(std::optional<ScheduleTemplateRecord> edited = std::nullopt);

    bool isNew() const { return !m_templateId.has_value(); }
    const std::optional<QString> &templateId() const { return m_templateId; }
    QString title() const;

    QString name;
    QString description;
    // "weekly" or "daily".
    QString type = QStringLiteral("weekly");
    bool isActive = true;
    // As they will be sent: rows never edited keep every key they came with.
    QList<Json> rows;

    bool daily() const { return type == QStringLiteral("daily"); }
    // An edited row replaces the old one wholly (its `id` included).
    // The row at `at` as the shift editor reads it.
    ShiftRecord rowShift(int at) const;
    void addRow(Json row);
    void replaceRow(int at, Json row);
    void removeRow(int at);
    // "2 staff slots | 30 min break".
    static QString rowDetails(const Json &row);

    // "Name is required" for a blank name.
    static std::optional<QString> nameError(const QString &text);
    // "Add at least one shift." without rows.
    std::optional<QString> rowsError() const;
    // name and description trimmed, type, is_active and the rows as "shifts".
    Json body() const;

    // Creates or updates; refused without a request when the selected restaurant is not
    // `openedFor`. `key` is the dialog's, reused while the body is unchanged.
    static QCoro::Task<ScheduleTemplateOutcome> save(ProviderContainer &container,
                                                     std::optional<QString> openedFor,
                                                     ScheduleTemplateForm form, QString key);

private:
    std::optional<QString> m_templateId;
};

class ScheduleTemplateApplyForm {
public:
    // The range runs from `today` to six days later; every slot starts unassigned.
    ScheduleTemplateApplyForm(ScheduleTemplateRecord scheduleTemplate, const QDate &today);

    QString title() const;
    QString templateId() const;
    bool daily() const { return m_daily; }
    const QList<Json> &rows() const { return m_rows; }
    QDate firstDay() const { return m_first; }
    QDate lastDay() const { return m_last; }
    void setRange(const QDate &first, const QDate &last);

    // The dates of the range on which the row at `row` occurs.
    int occurrences(int row) const;
    // The indexes of the rows that occur at least once, in order.
    QList<int> occurringRows() const;
    // Occurrences times slots, over every row.
    int shiftCount() const;

    // One staff id per slot, empty for an unassigned one.
    const QStringList &slots(int row) const { return m_assignments.at(row); }
    void assign(int row, int slot, const QString &staffId);

    // "Assign staff to every slot that occurs in this date range." when nothing would be made
    // or a slot of an occurring row is empty.
    std::optional<QString> assignmentError() const;
    // Each occurring row's id to its slots' staff ids, in slot order.
    Json staffAssignments() const;

    QString previewText() const;
    QString reviewLabel() const;
    QString confirmTitle() const;
    static QString confirmMessage();

    // Sends the apply; refused without a request when the selected restaurant is not
    // `openedFor`.
    static QCoro::Task<ScheduleTemplateOutcome> apply(ProviderContainer &container,
                                                      std::optional<QString> openedFor,
                                                      ScheduleTemplateApplyForm form, QString key);

private:
    ScheduleTemplateRecord m_template;
    QList<Json> m_rows;
    bool m_daily = false;
    QDate m_first;
    QDate m_last;
    QList<QStringList> m_assignments;
};

// The dialog's write key: the same while the request it guards is the same, a fresh one for
// a changed one.
class ScheduleTemplateWriteKey {
public:
    QString keyFor(const Json &request);

private:
    Json m_request;
    QString m_key;
};

} // namespace kelvra
