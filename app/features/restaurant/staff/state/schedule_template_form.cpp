#include "features/restaurant/staff/state/schedule_template_form.h"

#include "data/api/restaurant/schedule_template_api.h"
#include "data/api/restaurant/schedule_template_api_provider.h"
#include "data/api/uncertain_outcome.h"
#include "features/restaurant/staff/state/schedule_label.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "foundation/state/provider_container.h"
#include "session/entries/restaurant_context_provider.h"

#include <cmath>
#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const char *const kScheduleTemplateWeekDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};

QString scheduleTemplateClock(const Json &value)
{
    return value.is_null() ? QString() : json::textOf(value).left(5);
}

// 0 for Sunday up to 6 for Saturday; none for anything else.
std::optional<int> scheduleTemplateDayOf(const Json &row)
{
    const Json &day = json::member(row, "day_of_week");
    if (!day.is_number())
        return std::nullopt;
    const double whole = std::trunc(day.get<double>());
    if (whole < 0 || whole > 6)
        return std::nullopt;
    return static_cast<int>(whole);
}

int scheduleTemplateSunday0(const QDate &day)
{
    return day.dayOfWeek() % 7;
}

std::optional<QString> scheduleTemplateSelected(ProviderContainer &container)
{
    return container.read(selectedRestaurantIdProvider);
}

} // namespace

QString templateRowLabel(const Json &row, bool daily)
{
    QString day = u"Every day"_s;
    if (!daily) {
        const std::optional<int> weekday = scheduleTemplateDayOf(row);
        day = weekday ? QString::fromLatin1(kScheduleTemplateWeekDays[*weekday]) : u"—"_s;
    }
    return day + u" | "_s + scheduleTemplateClock(json::member(row, "start_time")) + u" - "_s +
           scheduleTemplateClock(json::member(row, "end_time")) + u" | "_s +
           scheduleLabel(json::toQString(json::member(row, "role")));
}

int templateRowSlots(const Json &row)
{
    const Json &count = json::member(row, "staff_count");
    double value = 1;
    if (count.is_number())
        value = std::trunc(count.get<double>());
    else if (count.is_string())
        value = json::parseIntegerText(json::textOf(count)).value_or(1);
    return static_cast<int>(std::clamp(value, 1.0, 50.0));
}

QString templateSlotCountText(int slots)
{
    return QString::number(slots) + (slots == 1 ? u" staff slot"_s : u" staff slots"_s);
}

// ---- editing ----

ScheduleTemplateForm::ScheduleTemplateForm(std::optional<ScheduleTemplateRecord> edited)
{
    if (!edited)
        return;
    m_templateId = edited->id();
    name = edited->name();
    description = edited->description();
    type = edited->daily() ? u"daily"_s : u"weekly"_s;
    isActive = edited->active();
    rows = edited->rows();
}

QString ScheduleTemplateForm::title() const
{
    return isNew() ? u"Create schedule template"_s : u"Edit schedule template"_s;
}

ShiftRecord ScheduleTemplateForm::rowShift(int at) const
{
    return ShiftRecord::fromJson(rows.at(at));
}

void ScheduleTemplateForm::addRow(Json row)
{
    rows.append(std::move(row));
}

void ScheduleTemplateForm::replaceRow(int at, Json row)
{
    if (at >= 0 && at < rows.size())
        rows[at] = std::move(row);
}

void ScheduleTemplateForm::removeRow(int at)
{
    if (at >= 0 && at < rows.size())
        rows.removeAt(at);
}

QString ScheduleTemplateForm::rowDetails(const Json &row)
{
    const Json &breakMinutes = json::member(row, "break_minutes");
    const QString minutes = breakMinutes.is_null() ? u"0"_s : json::textOf(breakMinutes);
    return templateSlotCountText(templateRowSlots(row)) + u" | "_s + minutes + u" min break"_s;
}

std::optional<QString> ScheduleTemplateForm::nameError(const QString &text)
{
    if (text.trimmed().isEmpty())
        return u"Name is required"_s;
    return std::nullopt;
}

std::optional<QString> ScheduleTemplateForm::rowsError() const
{
    if (rows.isEmpty())
        return u"Add at least one shift."_s;
    return std::nullopt;
}

Json ScheduleTemplateForm::body() const
{
    Json shifts = Json::array();
    for (const Json &row : rows)
        shifts.push_back(row);
    Json out = Json::object();
    out["name"] = name.trimmed().toStdString();
    out["description"] = description.trimmed().toStdString();
    out["type"] = daily() ? "daily" : "weekly";
    out["is_active"] = isActive;
    out["shifts"] = std::move(shifts);
    return out;
}

QCoro::Task<ScheduleTemplateOutcome> ScheduleTemplateForm::save(ProviderContainer &container,
                                                                std::optional<QString> openedFor,
                                                                ScheduleTemplateForm form,
                                                                QString key)
{
    if (!openedFor || scheduleTemplateSelected(container) != openedFor)
        co_return ScheduleTemplateOutcome(false, scheduleTemplateReopenMessage());
    const auto api = container.read(scheduleTemplateApiProvider);
    Json body = form.body();
    try {
        if (form.templateId()) {
            auto updating = api->update(*form.templateId(), std::move(body));
            co_await std::move(updating);
        } else {
            auto creating = api->create(std::move(body), key);
            co_await std::move(creating);
        }
    } catch (...) {
        co_return ScheduleTemplateOutcome(false, schedulingErrorMessage(std::current_exception()));
    }
    if (scheduleTemplateSelected(container) != openedFor)
        co_return ScheduleTemplateOutcome(
            false, u"Restaurant changed. Check the original restaurant for the saved template."_s);
    co_return ScheduleTemplateOutcome(true, QString());
}

// ---- applying ----

ScheduleTemplateApplyForm::ScheduleTemplateApplyForm(ScheduleTemplateRecord scheduleTemplate,
                                                     const QDate &today)
    : m_template(std::move(scheduleTemplate))
    , m_rows(m_template.rows())
    , m_daily(m_template.daily())
    , m_first(today)
    , m_last(today.addDays(6))
{
    for (const Json &row : m_rows)
        m_assignments.append(QStringList(templateRowSlots(row), QString()));
}

QString ScheduleTemplateApplyForm::title() const
{
    return u"Apply "_s + m_template.name();
}

QString ScheduleTemplateApplyForm::templateId() const
{
    return m_template.id().value_or(QString());
}

void ScheduleTemplateApplyForm::setRange(const QDate &first, const QDate &last)
{
    if (!first.isValid() || !last.isValid() || last < first)
        return;
    m_first = first;
    m_last = last;
}

int ScheduleTemplateApplyForm::occurrences(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return 0;
    const qint64 days = m_first.daysTo(m_last) + 1;
    if (days <= 0)
        return 0;
    if (m_daily)
        return static_cast<int>(days);
    const std::optional<int> weekday = scheduleTemplateDayOf(m_rows.at(row));
    if (!weekday)
        return 0;
    int count = 0;
    for (QDate day = m_first; day <= m_last; day = day.addDays(1))
        if (scheduleTemplateSunday0(day) == *weekday)
            ++count;
    return count;
}

QList<int> ScheduleTemplateApplyForm::occurringRows() const
{
    QList<int> out;
    for (int row = 0; row < m_rows.size(); ++row)
        if (occurrences(row) > 0)
            out.append(row);
    return out;
}

int ScheduleTemplateApplyForm::shiftCount() const
{
    int total = 0;
    for (int row = 0; row < m_rows.size(); ++row)
        total += occurrences(row) * static_cast<int>(m_assignments.at(row).size());
    return total;
}

void ScheduleTemplateApplyForm::assign(int row, int slot, const QString &staffId)
{
    if (row < 0 || row >= m_assignments.size() || slot < 0 || slot >= m_assignments.at(row).size())
        return;
    m_assignments[row][slot] = staffId;
}

std::optional<QString> ScheduleTemplateApplyForm::assignmentError() const
{
    bool unassigned = shiftCount() == 0;
    for (int row : occurringRows())
        for (const QString &staff : m_assignments.at(row))
            unassigned = unassigned || staff.isEmpty();
    if (unassigned)
        return u"Assign staff to every slot that occurs in this date range."_s;
    return std::nullopt;
}

Json ScheduleTemplateApplyForm::staffAssignments() const
{
    Json out = Json::object();
    for (int row : occurringRows()) {
        Json staff = Json::array();
        for (const QString &id : m_assignments.at(row))
            staff.push_back(id.toStdString());
        const Json &id = json::member(m_rows.at(row), "id");
        out[(id.is_null() ? QString() : json::textOf(id)).toStdString()] = std::move(staff);
    }
    return out;
}

QString ScheduleTemplateApplyForm::previewText() const
{
    return u"Preview: %1 shifts. Assignments repeat on matching dates."_s.arg(shiftCount());
}

QString ScheduleTemplateApplyForm::reviewLabel() const
{
    return u"Review %1 shifts"_s.arg(shiftCount());
}

QString ScheduleTemplateApplyForm::confirmTitle() const
{
    return u"Create %1 roster shifts?"_s.arg(shiftCount());
}

QString ScheduleTemplateApplyForm::confirmMessage()
{
    return u"Existing shifts are kept. If any assignment overlaps or is invalid, nothing is "
           "created. The same assigned staff cover each repeat of their template slot."_s;
}

QCoro::Task<ScheduleTemplateOutcome>
ScheduleTemplateApplyForm::apply(ProviderContainer &container, std::optional<QString> openedFor,
                                 ScheduleTemplateApplyForm form, QString key)
{
    if (!openedFor || scheduleTemplateSelected(container) != openedFor)
        co_return ScheduleTemplateOutcome(false, scheduleTemplateReopenMessage());
    const auto api = container.read(scheduleTemplateApiProvider);
    try {
        auto applying =
            api->apply(form.templateId(), form.firstDay().toString(u"yyyy-MM-dd"_s),
                       form.lastDay().toString(u"yyyy-MM-dd"_s), form.staffAssignments(), key);
        co_await std::move(applying);
    } catch (...) {
        co_return ScheduleTemplateOutcome(false, schedulingErrorMessage(std::current_exception()));
    }
    if (scheduleTemplateSelected(container) != openedFor)
        co_return ScheduleTemplateOutcome(
            false, u"Restaurant changed. Check the original restaurant roster for the applied "
                   "shifts."_s);
    co_return ScheduleTemplateOutcome(true, QString());
}

QString ScheduleTemplateWriteKey::keyFor(const Json &request)
{
    if (m_key.isEmpty() || m_request != request) {
        m_request = request;
        m_key = newIdempotencyKey();
    }
    return m_key;
}

} // namespace kelvra
