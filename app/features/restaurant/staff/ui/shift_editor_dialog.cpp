#include "features/restaurant/staff/ui/shift_editor_dialog.h"

#include "features/restaurant/staff/state/schedule_label.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "features/restaurant/staff/state/shift_editor_save.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QToolButton>

#include <exception>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kShiftEditorNotesLimit = 500;

ShiftEditorFormMode shiftEditorFormMode(ShiftEditorMode mode)
{
    switch (mode) {
    case ShiftEditorMode::OpenShift:
        return ShiftEditorFormMode::openShift;
    case ShiftEditorMode::TemplateRow:
        return ShiftEditorFormMode::templateRow;
    case ShiftEditorMode::RosterShift:
        break;
    }
    return ShiftEditorFormMode::rosterShift;
}

QLabel *shiftEditorHeading(const QString &text, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, u"titleSmall"_s, parent);
    label->setObjectName(u"shiftEditorHeading"_s);
    return label;
}

QLabel *shiftEditorFieldError(const QString &name, QWidget *parent)
{
    QLabel *label = styledPlainLabel(QString(), u"bodySmall"_s, parent);
    label->setObjectName(name);
    label->setProperty("error", true);
    label->setWordWrap(true);
    label->hide();
    return label;
}

QLabel *shiftEditorCaption(const QString &text, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, u"labelMedium"_s, parent);
    label->setProperty("muted", true);
    return label;
}

QString shiftEditorClockText(const QTime &time)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(time, u"HH:mm"_s);
}

} // namespace

ShiftEditorDialog::ShiftEditorDialog(QWidget *parent, ProviderContainer &container,
                                     ShiftEditorRequest request)
    : QDialog(parent)
    , m_container(container)
    , m_form(shiftEditorFormMode(request.mode),
             ShiftEditorFormStart{.edited = request.edited,
                                  .initialDate = request.initialDate,
                                  .initialStaffId = request.initialStaffId,
                                  .dailyTemplate = request.dailyTemplate,
                                  .today = container.read(clockProvider)->now().date()})
    , m_restaurantId(container.read(selectedRestaurantIdProvider))
    , m_idempotencyKey(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    setObjectName(u"shiftEditorDialog"_s);
    setWindowTitle(m_form.title());
    const ColorScheme &colors = appliedTheme().colors();
    const ShiftEditorFormMode mode = m_form.mode();
    const bool roster = mode == ShiftEditorFormMode::rosterShift;
    const bool open = mode == ShiftEditorFormMode::openShift;
    const bool templateRow = mode == ShiftEditorFormMode::templateRow;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(10);
    m_title = styledPlainLabel(m_form.title(), u"titleLarge"_s, this);
    m_title->setObjectName(u"shiftEditorTitle"_s);
    outer->addWidget(m_title);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *fields = new QVBoxLayout(body);
    fields->setContentsMargins(0, 0, 8, 0);
    fields->setSpacing(8);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    m_error = styledPlainLabel(QString(), u"bodyMedium"_s, body);
    m_error->setObjectName(u"shiftEditorError"_s);
    m_error->setProperty("error", true);
    m_error->setWordWrap(true);
    m_error->hide();
    fields->addWidget(m_error);

    auto *staffHeading = new QHBoxLayout;
    staffHeading->addWidget(shiftEditorHeading(roster ? u"Staff & role"_s : u"Coverage"_s, body),
                            1);
    if (roster) {
        m_refreshStaff = new QToolButton(body);
        m_refreshStaff->setObjectName(u"shiftEditorRefreshStaff"_s);
        m_refreshStaff->setIcon(lineIcon(LineIcon::refresh, colors.onSurface, colors.outline));
        m_refreshStaff->setToolTip(u"Refresh staff"_s);
        m_refreshStaff->setAutoRaise(true);
        staffHeading->addWidget(m_refreshStaff);
        connect(m_refreshStaff, &QToolButton::clicked, this,
                [this] { m_container.invalidate(schedulingStaffProvider); });
    }
    fields->addLayout(staffHeading);

    if (roster) {
        m_staffLoading = new QProgressBar(body);
        m_staffLoading->setObjectName(u"shiftEditorStaffLoading"_s);
        m_staffLoading->setRange(0, 0);
        m_staffLoading->setMaximumHeight(4);
        m_staffLoading->setTextVisible(false);
        fields->addWidget(m_staffLoading);
        m_staffFailure = new QWidget(body);
        auto *failureRow = new QHBoxLayout(m_staffFailure);
        failureRow->setContentsMargins(0, 0, 0, 0);
        m_staffFailureText = styledPlainLabel(QString(), u"bodyMedium"_s, m_staffFailure);
        m_staffFailureText->setObjectName(u"shiftEditorStaffFailure"_s);
        m_staffFailureText->setProperty("error", true);
        m_staffFailureText->setWordWrap(true);
        failureRow->addWidget(m_staffFailureText, 1);
        QPushButton *retry = makeButton(ButtonKind::text, u"Retry staff"_s, m_staffFailure);
        retry->setObjectName(u"shiftEditorRetryStaff"_s);
        failureRow->addWidget(retry);
        connect(retry, &QPushButton::clicked, this,
                [this] { m_container.invalidate(schedulingStaffProvider); });
        fields->addWidget(m_staffFailure);
        fields->addWidget(shiftEditorCaption(u"Staff member"_s, body));
        m_staff = new QComboBox(body);
        m_staff->setObjectName(u"shiftEditorStaff"_s);
        m_staff->setPlaceholderText(u"Staff member"_s);
        fields->addWidget(m_staff);
        m_staffError = shiftEditorFieldError(u"shiftEditorStaffError"_s, body);
        fields->addWidget(m_staffError);
        connect(m_staff, &QComboBox::activated, this, [this](int index) {
            const QString id = m_staff->itemData(index).toString();
            const AsyncValue<QList<RestaurantStaffModel>> staff =
                m_container.read(schedulingStaffProvider);
            if (!staff.hasValue())
                return;
            for (const RestaurantStaffModel &member : staff.value()) {
                if (member.id() == id) {
                    m_form.chooseStaff(member);
                    break;
                }
            }
            showFieldError(m_staffError, std::nullopt);
            renderRoles();
        });
    }

    fields->addWidget(shiftEditorCaption(u"Role"_s, body));
    m_role = new QComboBox(body);
    m_role->setObjectName(u"shiftEditorRole"_s);
    m_role->setPlaceholderText(u"Role"_s);
    fields->addWidget(m_role);
    m_roleError = shiftEditorFieldError(u"shiftEditorRoleError"_s, body);
    fields->addWidget(m_roleError);
    connect(m_role, &QComboBox::activated, this, [this](int index) {
        m_form.role = m_role->itemData(index).toString();
        showFieldError(m_roleError, std::nullopt);
    });

    fields->addWidget(shiftEditorHeading(u"Schedule"_s, body));
    if (templateRow) {
        if (!m_form.dailyTemplate()) {
            fields->addWidget(shiftEditorCaption(u"Day of week"_s, body));
            m_weekday = new QComboBox(body);
            m_weekday->setObjectName(u"shiftEditorWeekday"_s);
            const QStringList names{u"Sunday"_s,   u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s,
                                    u"Thursday"_s, u"Friday"_s, u"Saturday"_s};
            for (int day = 0; day < names.size(); ++day)
                m_weekday->addItem(names.at(day), day);
            m_weekday->setCurrentIndex(m_weekday->findData(m_form.dayOfWeek));
            fields->addWidget(m_weekday);
            connect(m_weekday, &QComboBox::activated, this,
                    [this](int index) { m_form.dayOfWeek = m_weekday->itemData(index).toInt(); });
        }
    } else {
        m_dayButton = makeButton(ButtonKind::outlined,
                                 lineIcon(LineIcon::dateRange, colors.primary, colors.outline),
                                 QString(), body);
        m_dayButton->setObjectName(u"shiftEditorDay"_s);
        fields->addWidget(m_dayButton);
        connect(m_dayButton, &QPushButton::clicked, this,
                [this] { m_tasks.start(pickDay(), u"[Shift editor] day"_s); });
    }
    auto *times = new QHBoxLayout;
    m_startButton = makeButton(ButtonKind::outlined, QString(), body);
    m_startButton->setObjectName(u"shiftEditorStart"_s);
    m_endButton = makeButton(ButtonKind::outlined, QString(), body);
    m_endButton->setObjectName(u"shiftEditorEnd"_s);
    times->addWidget(m_startButton, 1);
    times->addWidget(m_endButton, 1);
    fields->addLayout(times);
    connect(m_startButton, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickTime(true), u"[Shift editor] start"_s); });
    connect(m_endButton, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickTime(false), u"[Shift editor] end"_s); });
    m_nextDay = new QCheckBox(u"End on next day"_s, body);
    m_nextDay->setObjectName(u"shiftEditorNextDay"_s);
    m_nextDay->setProperty("switch", true);
    fields->addWidget(m_nextDay);
    connect(m_nextDay, &QCheckBox::toggled, this, [this](bool on) { setNextDay(on); });

    auto *summaryBox = new QFrame(body);
    summaryBox->setObjectName(u"shiftEditorSummaryBox"_s);
    summaryBox->setProperty("card", true);
    auto *summaryRow = new QHBoxLayout(summaryBox);
    summaryRow->setContentsMargins(12, 8, 12, 8);
    m_summary = styledPlainLabel(QString(), u"bodyMedium"_s, summaryBox);
    m_summary->setObjectName(u"shiftEditorSummary"_s);
    m_summary->setWordWrap(true);
    summaryRow->addWidget(m_summary);
    fields->addWidget(summaryBox);

    fields->addWidget(shiftEditorHeading(open ? u"Posting details"_s : u"Break & notes"_s, body));
    if (!open) {
        fields->addWidget(shiftEditorCaption(u"Scheduled break (minutes)"_s, body));
        m_break = new QLineEdit(m_form.breakText, body);
        m_break->setObjectName(u"shiftEditorBreak"_s);
        m_break->setInputMethodHints(Qt::ImhDigitsOnly);
        fields->addWidget(m_break);
        QLabel *hint = shiftEditorCaption(u"Included in the scheduled shift duration."_s, body);
        fields->addWidget(hint);
        m_breakError = shiftEditorFieldError(u"shiftEditorBreakError"_s, body);
        fields->addWidget(m_breakError);
        connect(m_break, &QLineEdit::textEdited, this, [this](const QString &text) {
            m_form.breakText = text;
            showFieldError(m_breakError, std::nullopt);
            renderTimes();
        });
    }
    if (templateRow) {
        fields->addWidget(shiftEditorCaption(u"Staff slots"_s, body));
        m_slots = new QLineEdit(m_form.slotsText, body);
        m_slots->setObjectName(u"shiftEditorSlots"_s);
        m_slots->setInputMethodHints(Qt::ImhDigitsOnly);
        fields->addWidget(m_slots);
        m_slotsError = shiftEditorFieldError(u"shiftEditorSlotsError"_s, body);
        fields->addWidget(m_slotsError);
        connect(m_slots, &QLineEdit::textEdited, this, [this](const QString &text) {
            m_form.slotsText = text;
            showFieldError(m_slotsError, std::nullopt);
        });
    }
    if (open) {
        m_urgent = new QCheckBox(u"Urgent coverage"_s, body);
        m_urgent->setObjectName(u"shiftEditorUrgent"_s);
        m_urgent->setProperty("switch", true);
        m_urgent->setChecked(m_form.urgent);
        fields->addWidget(m_urgent);
        connect(m_urgent, &QCheckBox::toggled, this, [this](bool on) { m_form.urgent = on; });
    }
    fields->addWidget(shiftEditorCaption(u"Notes (optional)"_s, body));
    m_notes = new QPlainTextEdit(m_form.notes, body);
    m_notes->setObjectName(u"shiftEditorNotes"_s);
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 2 + 16);
    fields->addWidget(m_notes);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        QString text = m_notes->toPlainText();
        if (text.size() > kShiftEditorNotesLimit) {
            text.truncate(kShiftEditorNotesLimit);
            const QSignalBlocker quiet(m_notes);
            m_notes->setPlainText(text);
            m_notes->moveCursor(QTextCursor::End);
        }
        m_form.notes = text;
    });
    if (open) {
        QLabel *claims = shiftEditorCaption(
            u"Claims require manager approval before a roster shift is created."_s, body);
        claims->setWordWrap(true);
        fields->addWidget(claims);
    }
    fields->addStretch(1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"shiftEditorCancel"_s);
    m_cancel->setAutoDefault(false);
    m_save = makeButton(ButtonKind::filled, u"Save shift"_s, this);
    m_save->setObjectName(u"shiftEditorSave"_s);
    m_save->setAutoDefault(false);
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);
    outer->addLayout(actions);
    connect(m_cancel, &QPushButton::clicked, this, &ShiftEditorDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &ShiftEditorDialog::save);

    // Every mode watches the staff list: roster mode shows it, and the role filling reads it.
    m_staffWatch = m_container.listen(
        schedulingStaffProvider,
        [this](const AsyncValue<QList<RestaurantStaffModel>> *,
               const AsyncValue<QList<RestaurantStaffModel>> &) { renderStaff(); });
    renderStaff();
    renderTimes();
    resize(520, 720);
}

ShiftEditorDialog::~ShiftEditorDialog()
{
    m_tasks.end();
}

QString ShiftEditorDialog::fieldError(const QString &field) const
{
    QLabel *label = field == u"staff"_s   ? m_staffError
                    : field == u"role"_s  ? m_roleError
                    : field == u"break"_s ? m_breakError
                    : field == u"slots"_s ? m_slotsError
                                          : nullptr;
    return label && !label->isHidden() ? label->text() : QString();
}

void ShiftEditorDialog::showFieldError(QLabel *label, const std::optional<QString> &error)
{
    if (!label)
        return;
    label->setText(error.value_or(QString()));
    label->setVisible(error.has_value());
}

void ShiftEditorDialog::renderStaff()
{
    const AsyncValue<QList<RestaurantStaffModel>> staff = m_container.read(schedulingStaffProvider);
    if (staff.hasValue() && !staff.hasError()) {
        const QString before = m_form.role;
        m_form.fillRoleFrom(staff.value());
        if (before != m_form.role || m_role->count() == 0)
            renderRoles();
    } else if (m_role->count() == 0) {
        renderRoles();
    }
    if (m_form.mode() != ShiftEditorFormMode::rosterShift) {
        setSaving(m_saving);
        return;
    }
    const bool loading = staff.isLoading() && !staff.hasValue() && !staff.hasError();
    const bool failed = staff.hasError() && !staff.isLoading();
    m_staffLoading->setVisible(staff.isLoading());
    m_staffFailure->setVisible(failed);
    if (failed)
        m_staffFailureText->setText(u"Cannot load staff: "_s +
                                    schedulingErrorMessage(staff.error()));
    const bool listed = staff.hasValue() && !failed && !loading;
    m_staff->setVisible(listed);
    m_staff->clear();
    if (listed) {
        for (const RestaurantStaffModel &member : staff.value())
            if (member.status() == StaffStatus::active)
                m_staff->addItem(member.fullName(), member.id());
        m_staff->setCurrentIndex(m_form.staffId.isEmpty() ? -1 : m_staff->findData(m_form.staffId));
    }
    setSaving(m_saving);
}

void ShiftEditorDialog::renderRoles()
{
    m_role->clear();
    for (const QString &wire : m_form.roleChoices())
        m_role->addItem(scheduleLabel(wire), wire);
    m_role->setCurrentIndex(m_form.role.isEmpty() ? -1 : m_role->findData(m_form.role));
}

void ShiftEditorDialog::renderTimes()
{
    if (m_dayButton)
        m_dayButton->setText(QLocale(QLocale::English, QLocale::UnitedStates)
                                 .toString(m_form.day, u"MMM d, yyyy"_s));
    m_startButton->setText(u"Start: "_s + shiftEditorClockText(m_form.start));
    m_endButton->setText(u"End: "_s + shiftEditorClockText(m_form.end));
    {
        const QSignalBlocker quiet(m_nextDay);
        m_nextDay->setChecked(m_form.nextDay);
    }
    m_summary->setText(m_form.durationSummary());
}

void ShiftEditorDialog::setDay(const QDate &day)
{
    if (!day.isValid())
        return;
    m_form.day = day;
    renderTimes();
}

void ShiftEditorDialog::setStartTime(const QTime &time)
{
    m_form.start = QTime(time.hour(), time.minute());
    renderTimes();
}

void ShiftEditorDialog::setEndTime(const QTime &time)
{
    m_form.end = QTime(time.hour(), time.minute());
    renderTimes();
}

void ShiftEditorDialog::setNextDay(bool on)
{
    m_form.nextDay = on;
    renderTimes();
}

void ShiftEditorDialog::setSaving(bool saving)
{
    m_saving = saving;
    for (QWidget *input : std::initializer_list<QWidget *>{
             m_refreshStaff, m_staff, m_role, m_weekday, m_dayButton, m_startButton, m_endButton,
             m_nextDay, m_break, m_slots, m_urgent, m_notes, m_cancel}) {
        if (input)
            input->setEnabled(!saving);
    }
    bool staffLoaded = true;
    if (m_form.mode() == ShiftEditorFormMode::rosterShift) {
        const AsyncValue<QList<RestaurantStaffModel>> staff =
            m_container.read(schedulingStaffProvider);
        staffLoaded = staff.hasValue() && !staff.hasError();
    }
    m_save->setText(saving ? u"Saving..."_s : u"Save shift"_s);
    m_save->setEnabled(!saving && staffLoaded);
}

void ShiftEditorDialog::reject()
{
    // No dismissal while a save runs, not even by Escape.
    if (m_saving)
        return;
    QDialog::reject();
}

void ShiftEditorDialog::save()
{
    if (m_saving)
        return;
    m_tasks.start(runSave(), u"[Shift editor] save"_s);
}

QCoro::Task<> ShiftEditorDialog::runSave()
{
    const TaskScope::Token open = m_tasks.token();
    bool valid = true;
    auto check = [&valid, this](QLabel *label, std::optional<QString> error) {
        showFieldError(label, error);
        if (error)
            valid = false;
    };
    const ShiftEditorFormMode mode = m_form.mode();
    if (mode == ShiftEditorFormMode::rosterShift) {
        const AsyncValue<QList<RestaurantStaffModel>> staff =
            m_container.read(schedulingStaffProvider);
        check(m_staffError,
              m_form.staffError(staff.hasValue() ? staff.value() : QList<RestaurantStaffModel>()));
    }
    check(m_roleError, m_form.roleError());
    if (mode != ShiftEditorFormMode::openShift)
        check(m_breakError, m_form.breakError());
    if (mode == ShiftEditorFormMode::templateRow)
        check(m_slotsError, m_form.slotsError());
    if (!valid)
        co_return;

    auto showError = [this](const std::optional<QString> &error) {
        m_error->setText(error.value_or(QString()));
        m_error->setVisible(error.has_value());
    };
    if (mode != ShiftEditorFormMode::templateRow &&
        (!m_restaurantId || m_container.read(selectedRestaurantIdProvider) != m_restaurantId)) {
        showError(restaurantChangedMessage());
        co_return;
    }
    const ShiftEditorOutcome outcome = m_form.outcome();
    if (outcome.error) {
        showError(outcome.error);
        co_return;
    }
    if (mode == ShiftEditorFormMode::templateRow) {
        m_result.row = outcome.object;
        accept();
        co_return;
    }

    setSaving(true);
    showError(std::nullopt);
    std::exception_ptr failure;
    try {
        auto saving =
            saveShiftEditorObject(m_container, ShiftEditorSave{.mode = mode,
                                                               .restaurantId = *m_restaurantId,
                                                               .editedId = m_form.editedId(),
                                                               .body = outcome.object,
                                                               .idempotencyKey = m_idempotencyKey});
        co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!open || !isVisible())
        co_return;
    setSaving(false);
    if (failure) {
        showError(schedulingErrorMessage(failure));
        co_return;
    }
    if (m_container.read(selectedRestaurantIdProvider) != m_restaurantId) {
        showError(savedElsewhereMessage());
        co_return;
    }
    m_result.saved = true;
    accept();
}

QCoro::Task<> ShiftEditorDialog::pickDay()
{
    const TaskScope::Token open = m_tasks.token();
    const QDate today = m_container.read(clockProvider)->now().date();
    QPointer<QDialog> picker = new QDialog(this);
    picker->setObjectName(u"shiftEditorDayPicker"_s);
    picker->setWindowTitle(u"Day"_s);
    auto *column = new QVBoxLayout(picker);
    auto *calendar = new QCalendarWidget(picker);
    calendar->setObjectName(u"shiftEditorDayCalendar"_s);
    calendar->setMinimumDate(QDate(2020, 1, 1));
    calendar->setMaximumDate(QDate(today.year() + 3, 1, 1));
    calendar->setSelectedDate(m_form.day);
    column->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, picker);
    connect(buttons, &QDialogButtonBox::accepted, picker, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, picker, &QDialog::reject);
    column->addWidget(buttons);
    auto showing = showModal(picker);
    const int result = co_await std::move(showing);
    const QDate picked = picker ? calendar->selectedDate() : QDate();
    if (picker)
        picker->deleteLater();
    if (!open || result != QDialog::Accepted)
        co_return;
    setDay(picked);
}

QCoro::Task<> ShiftEditorDialog::pickTime(bool start)
{
    const TaskScope::Token open = m_tasks.token();
    QPointer<QDialog> picker = new QDialog(this);
    picker->setObjectName(u"shiftEditorTimePicker"_s);
    picker->setWindowTitle(start ? u"Start"_s : u"End"_s);
    auto *column = new QVBoxLayout(picker);
    auto *edit = new QTimeEdit(start ? m_form.start : m_form.end, picker);
    edit->setObjectName(u"shiftEditorTimeEdit"_s);
    edit->setDisplayFormat(u"HH:mm"_s);
    column->addWidget(edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, picker);
    connect(buttons, &QDialogButtonBox::accepted, picker, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, picker, &QDialog::reject);
    column->addWidget(buttons);
    auto showing = showModal(picker);
    const int result = co_await std::move(showing);
    const QTime picked = picker ? edit->time() : QTime();
    if (picker)
        picker->deleteLater();
    if (!open || result != QDialog::Accepted || !picked.isValid())
        co_return;
    if (start)
        setStartTime(picked);
    else
        setEndTime(picked);
}

QCoro::Task<ShiftEditorResult> showShiftEditorDialog(QWidget *parent, ProviderContainer &container,
                                                     ShiftEditorRequest request)
{
    QPointer<ShiftEditorDialog> dialog =
        new ShiftEditorDialog(parent, container, std::move(request));
    auto showing = showModal(dialog);
    co_await std::move(showing);
    ShiftEditorResult result;
    if (dialog) {
        result = dialog->result();
        dialog->deleteLater();
    }
    co_return result;
}

} // namespace kelvra

#include "moc_shift_editor_dialog.cpp"
