#include "features/restaurant/staff/ui/schedule_template_dialog.h"

#include "data/models/restaurant/restaurant_staff_role.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "features/restaurant/staff/ui/shift_editor_dialog.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"
#include "ui_common/widgets/card_column.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *scheduleTemplateHeading(const QString &text, QWidget *parent)
{
    QLabel *heading = styledPlainLabel(text, u"titleSmall"_s, parent);
    heading->setWordWrap(true);
    return heading;
}

QLabel *scheduleTemplateErrorLabel(const QString &name, QWidget *parent)
{
    QLabel *error = plainLabel(QString(), parent);
    error->setObjectName(name);
    error->setProperty("error", true);
    error->setWordWrap(true);
    error->hide();
    return error;
}

QString scheduleTemplateDay(const QDate &day)
{
    return QLocale().toString(day, u"MMM d, yyyy"_s);
}

// The dialogs' scrolling body.
QVBoxLayout *scheduleTemplateBody(QDialog *dialog, QVBoxLayout *outer)
{
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    return column;
}

} // namespace

// ---- editing ------------------------------------------------------------------------------

ScheduleTemplateDialog::ScheduleTemplateDialog(
    ProviderContainer &container, std::optional<ScheduleTemplateRecord> scheduleTemplate,
    QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_form(std::move(scheduleTemplate))
    , m_openedFor(container.read(selectedRestaurantIdProvider))
{
    setObjectName(u"scheduleTemplateDialog"_s);
    setWindowTitle(m_form.title());
    resize(560, 680);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 20);
    outer->setSpacing(10);
    QLabel *title = styledPlainLabel(m_form.title(), u"headlineSmall"_s, this);
    title->setObjectName(u"scheduleTemplateTitle"_s);
    outer->addWidget(title);
    m_error = scheduleTemplateErrorLabel(u"scheduleTemplateError"_s, this);
    outer->addWidget(m_error);

    QVBoxLayout *column = scheduleTemplateBody(this, outer);
    QWidget *content = column->parentWidget();
    column->addWidget(plainLabel(u"Template name"_s, content));
    m_name = new QLineEdit(m_form.name, content);
    m_name->setObjectName(u"scheduleTemplateName"_s);
    m_name->setMaxLength(255);
    column->addWidget(m_name);
    m_nameError = scheduleTemplateErrorLabel(u"scheduleTemplateNameError"_s, content);
    column->addWidget(m_nameError);
    column->addWidget(plainLabel(u"Description (optional)"_s, content));
    m_description = new QLineEdit(m_form.description, content);
    m_description->setObjectName(u"scheduleTemplateDescription"_s);
    column->addWidget(m_description);
    column->addWidget(plainLabel(u"Repeat pattern"_s, content));
    m_repeat = new QComboBox(content);
    m_repeat->setObjectName(u"scheduleTemplateRepeat"_s);
    m_repeat->addItem(u"Weekly - selected weekdays"_s, u"weekly"_s);
    m_repeat->addItem(u"Daily - every selected date"_s, u"daily"_s);
    m_repeat->setCurrentIndex(m_form.daily() ? 1 : 0);
    column->addWidget(m_repeat);
    if (!m_form.isNew()) {
        m_active = new QCheckBox(u"Active"_s, content);
        m_active->setObjectName(u"scheduleTemplateActive"_s);
        m_active->setChecked(m_form.isActive);
        column->addWidget(m_active);
        QLabel *hint = plainLabel(u"Inactive templates cannot be applied."_s, content);
        hint->setProperty("muted", true);
        column->addWidget(hint);
        connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_form.isActive = on; });
    }

    column->addSpacing(8);
    column->addWidget(scheduleTemplateHeading(u"Coverage shifts"_s, content));
    QLabel *coverage = plainLabel(
        u"Set the roles and times you need. Choose staff when you apply this template."_s, content);
    coverage->setWordWrap(true);
    coverage->setProperty("muted", true);
    column->addWidget(coverage);

    m_empty = new QFrame(content);
    m_empty->setObjectName(u"scheduleTemplateNoRows"_s);
    m_empty->setProperty("card", true);
    auto *emptyColumn = new QVBoxLayout(m_empty);
    auto *emptyIcon = new QLabel(m_empty);
    emptyIcon->setPixmap(
        lineIconPixmap(LineIcon::dateRange, colors.onSurfaceVariant, 28, devicePixelRatioF()));
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignHCenter);
    QLabel *emptyTitle =
        styledPlainLabel(u"Start with your first coverage shift"_s, u"titleSmall"_s, m_empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyTitle);
    QLabel *emptyLine = plainLabel(u"For example: two servers for dinner service."_s, m_empty);
    emptyLine->setAlignment(Qt::AlignCenter);
    emptyLine->setProperty("muted", true);
    emptyColumn->addWidget(emptyLine);
    column->addWidget(m_empty);

    m_rows = new CardColumn(QMargins(0, 0, 0, 0), 6, content);
    column->addWidget(m_rows);

    m_addRow = makeButton(ButtonKind::outlined, lineIcon(LineIcon::plus, colors.primary),
                          u"Add template shift"_s, content);
    m_addRow->setObjectName(u"scheduleTemplateAddRow"_s);
    column->addWidget(m_addRow, 0, Qt::AlignLeft);
    column->addStretch(1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"scheduleTemplateCancel"_s);
    m_cancel->setAutoDefault(false);
    m_save = makeButton(ButtonKind::filled, u"Save template"_s, this);
    m_save->setObjectName(u"scheduleTemplateSave"_s);
    m_save->setAutoDefault(false);
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);
    outer->addLayout(actions);

    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_form.name = text;
        m_nameError->hide();
    });
    connect(m_description, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form.description = text; });
    connect(m_repeat, &QComboBox::currentIndexChanged, this, [this](int) {
        // Only the labels follow; each row keeps its weekday.
        m_form.type = m_repeat->currentData().toString();
        renderRows();
    });
    connect(m_addRow, &QPushButton::clicked, this,
            [this] { m_tasks.start(editRow(-1), u"[ScheduleTemplate] add row"_s); });
    connect(m_cancel, &QPushButton::clicked, this, &ScheduleTemplateDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &ScheduleTemplateDialog::save);
    renderRows();
}

ScheduleTemplateDialog::~ScheduleTemplateDialog()
{
    m_tasks.end();
}

QStringList ScheduleTemplateDialog::rowLabels() const
{
    QStringList out;
    for (const Json &row : m_form.rows)
        out << templateRowLabel(row, m_form.daily());
    return out;
}

void ScheduleTemplateDialog::renderRows()
{
    m_rows->clear();
    m_empty->setVisible(m_form.rows.isEmpty());
    for (int at = 0; at < m_form.rows.size(); ++at) {
        const Json &row = m_form.rows.at(at);
        auto *card = new QFrame(m_rows);
        card->setObjectName(u"scheduleTemplateRow"_s);
        card->setProperty("card", true);
        auto *line = new QHBoxLayout(card);
        line->setContentsMargins(12, 8, 8, 8);
        auto *texts = new QVBoxLayout;
        QLabel *label =
            styledPlainLabel(templateRowLabel(row, m_form.daily()), u"titleSmall"_s, card);
        label->setObjectName(u"scheduleTemplateRowLabel"_s);
        texts->addWidget(label);
        QLabel *details = plainLabel(ScheduleTemplateForm::rowDetails(row), card);
        details->setProperty("muted", true);
        texts->addWidget(details);
        line->addLayout(texts, 1);
        QPushButton *edit = makeButton(ButtonKind::text, u"Edit"_s, card);
        edit->setObjectName(u"scheduleTemplateRowEdit"_s);
        edit->setEnabled(!m_saving);
        QPushButton *remove = makeButton(ButtonKind::text, u"Remove"_s, card);
        remove->setObjectName(u"scheduleTemplateRowRemove"_s);
        remove->setEnabled(!m_saving);
        line->addWidget(edit);
        line->addWidget(remove);
        connect(edit, &QPushButton::clicked, this,
                [this, at] { m_tasks.start(editRow(at), u"[ScheduleTemplate] edit row"_s); });
        connect(remove, &QPushButton::clicked, this, [this, at] {
            m_form.removeRow(at);
            renderRows();
        });
        m_rows->addCard(card);
    }
}

QCoro::Task<> ScheduleTemplateDialog::editRow(int at)
{
    if (m_saving)
        co_return;
    const TaskScope::Token open = m_tasks.token();
    ShiftEditorRequest request;
    request.mode = ShiftEditorMode::TemplateRow;
    if (at >= 0 && at < m_form.rows.size())
        request.edited = m_form.rowShift(at);
    request.dailyTemplate = m_form.daily();
    auto editing = showShiftEditorDialog(this, m_container, request);
    const ShiftEditorResult result = co_await std::move(editing);
    if (!open || !result.row)
        co_return;
    if (at < 0)
        m_form.addRow(*result.row);
    else
        m_form.replaceRow(at, *result.row);
    renderRows();
}

void ScheduleTemplateDialog::showError(const std::optional<QString> &text)
{
    m_error->setText(text.value_or(QString()));
    m_error->setVisible(text.has_value());
}

void ScheduleTemplateDialog::setSaving(bool saving)
{
    m_saving = saving;
    for (QWidget *input : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_description),
                           static_cast<QWidget *>(m_repeat), static_cast<QWidget *>(m_addRow),
                           static_cast<QWidget *>(m_cancel), static_cast<QWidget *>(m_save)})
        input->setEnabled(!saving);
    if (m_active)
        m_active->setEnabled(!saving);
    m_save->setText(saving ? u"Saving..."_s : u"Save template"_s);
    renderRows();
}

void ScheduleTemplateDialog::save()
{
    if (m_saving)
        return;
    if (const std::optional<QString> error = ScheduleTemplateForm::nameError(m_form.name)) {
        m_nameError->setText(*error);
        m_nameError->show();
        return;
    }
    if (const std::optional<QString> error = m_form.rowsError()) {
        showError(error);
        return;
    }
    if (!m_openedFor || m_container.read(selectedRestaurantIdProvider) != m_openedFor) {
        showError(scheduleTemplateReopenMessage());
        return;
    }
    setSaving(true);
    showError(std::nullopt);
    m_tasks.start(sending(), u"[ScheduleTemplate] save"_s);
}

QCoro::Task<> ScheduleTemplateDialog::sending()
{
    const TaskScope::Token open = m_tasks.token();
    const QString key = m_form.isNew() ? m_key.keyFor(m_form.body()) : QString();
    auto saving = ScheduleTemplateForm::save(m_container, m_openedFor, m_form, key);
    const ScheduleTemplateOutcome outcome = co_await std::move(saving);
    if (!open)
        co_return;
    setSaving(false);
    if (outcome.done) {
        accept();
        co_return;
    }
    showError(outcome.message);
}

void ScheduleTemplateDialog::reject()
{
    // No escape while a request runs.
    if (m_saving)
        return;
    QDialog::reject();
}

// ---- applying -----------------------------------------------------------------------------

ApplyScheduleTemplateDialog::ApplyScheduleTemplateDialog(ProviderContainer &container,
                                                         ScheduleTemplateRecord scheduleTemplate,
                                                         QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_form(std::move(scheduleTemplate), container.read(clockProvider)->now().date())
    , m_openedFor(container.read(selectedRestaurantIdProvider))
{
    setObjectName(u"applyScheduleTemplateDialog"_s);
    setWindowTitle(m_form.title());
    resize(560, 640);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 20);
    outer->setSpacing(10);
    QLabel *title = styledPlainLabel(m_form.title(), u"headlineSmall"_s, this);
    title->setObjectName(u"applyTemplateTitle"_s);
    title->setWordWrap(true);
    outer->addWidget(title);
    m_error = scheduleTemplateErrorLabel(u"applyTemplateError"_s, this);
    outer->addWidget(m_error);

    m_range = makeButton(ButtonKind::outlined, lineIcon(LineIcon::dateRange, colors.primary),
                         QString(), this);
    m_range->setObjectName(u"applyTemplateRange"_s);
    outer->addWidget(m_range, 0, Qt::AlignLeft);
    m_preview = plainLabel(QString(), this);
    m_preview->setObjectName(u"applyTemplatePreview"_s);
    m_preview->setWordWrap(true);
    outer->addWidget(m_preview);
    m_refreshStaff = makeButton(ButtonKind::text, lineIcon(LineIcon::refresh, colors.primary),
                                u"Refresh staff"_s, this);
    m_refreshStaff->setObjectName(u"applyTemplateRefreshStaff"_s);
    outer->addWidget(m_refreshStaff, 0, Qt::AlignLeft);

    m_staffPages = new QStackedWidget(this);
    m_staffLoading = new QWidget(m_staffPages);
    auto *loadingColumn = new QVBoxLayout(m_staffLoading);
    auto *bar = new QProgressBar(m_staffLoading);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    loadingColumn->addWidget(bar);
    loadingColumn->addStretch(1);
    m_staffPages->addWidget(m_staffLoading);
    m_staffFailed = new QWidget(m_staffPages);
    auto *failedColumn = new QVBoxLayout(m_staffFailed);
    m_staffFailedText = plainLabel(QString(), m_staffFailed);
    m_staffFailedText->setObjectName(u"applyTemplateStaffError"_s);
    m_staffFailedText->setWordWrap(true);
    failedColumn->addWidget(m_staffFailedText);
    m_staffRetry = makeButton(ButtonKind::outlined, u"Retry"_s, m_staffFailed);
    m_staffRetry->setObjectName(u"applyTemplateStaffRetry"_s);
    failedColumn->addWidget(m_staffRetry, 0, Qt::AlignLeft);
    failedColumn->addStretch(1);
    m_staffPages->addWidget(m_staffFailed);
    auto *scroll = new QScrollArea(m_staffPages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The style's spacing between slots.
    m_slotsColumn = new CardColumn(QMargins(0, 0, 0, 0), -1, scroll);
    m_staffSlots = m_slotsColumn;
    scroll->setWidget(m_staffSlots);
    m_staffPages->addWidget(scroll);
    outer->addWidget(m_staffPages, 1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"applyTemplateCancel"_s);
    m_cancel->setAutoDefault(false);
    m_apply = makeButton(ButtonKind::filled, QString(), this);
    m_apply->setObjectName(u"applyTemplateApply"_s);
    m_apply->setAutoDefault(false);
    actions->addWidget(m_cancel);
    actions->addWidget(m_apply);
    outer->addLayout(actions);

    connect(m_range, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickRange(), u"[ApplyTemplate] range"_s); });
    const auto reloadStaff = [this] { m_container.invalidate(schedulingStaffProvider); };
    connect(m_refreshStaff, &QPushButton::clicked, this, reloadStaff);
    connect(m_staffRetry, &QPushButton::clicked, this, reloadStaff);
    connect(m_cancel, &QPushButton::clicked, this, &ApplyScheduleTemplateDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, &ApplyScheduleTemplateDialog::apply);
    m_staffWatch =
        m_container.listen(schedulingStaffProvider,
                           [this](const AsyncValue<QList<RestaurantStaffModel>> *,
                                  const AsyncValue<QList<RestaurantStaffModel>> &) { render(); });
    render();
}

ApplyScheduleTemplateDialog::~ApplyScheduleTemplateDialog()
{
    m_tasks.end();
}

QStringList ApplyScheduleTemplateDialog::rowLabels() const
{
    return m_rowLabels;
}

void ApplyScheduleTemplateDialog::render()
{
    m_range->setText(scheduleTemplateDay(m_form.firstDay()) + u" - "_s +
                     scheduleTemplateDay(m_form.lastDay()));
    m_preview->setText(m_form.previewText());
    const AsyncValue<QList<RestaurantStaffModel>> staff = m_container.read(schedulingStaffProvider);
    m_apply->setText(m_saving ? u"Creating..."_s : m_form.reviewLabel());
    m_apply->setEnabled(!m_saving && staff.hasValue() && !staff.isLoading());
    for (QWidget *input : {static_cast<QWidget *>(m_range), static_cast<QWidget *>(m_refreshStaff),
                           static_cast<QWidget *>(m_staffRetry), static_cast<QWidget *>(m_cancel)})
        input->setEnabled(!m_saving);
    renderStaff();
}

void ApplyScheduleTemplateDialog::renderStaff()
{
    const AsyncValue<QList<RestaurantStaffModel>> staff = m_container.read(schedulingStaffProvider);
    m_slotsColumn->clear();
    m_slotBoxes.clear();
    m_rowLabels.clear();
    if (staff.isLoading() || (!staff.hasValue() && !staff.hasError())) {
        m_staffPages->setCurrentWidget(m_staffLoading);
        return;
    }
    if (!staff.hasValue()) {
        m_staffFailedText->setText(u"Cannot load staff: "_s +
                                   schedulingErrorMessage(staff.error()));
        m_staffPages->setCurrentIndex(1);
        return;
    }
    QList<const RestaurantStaffModel *> active;
    for (const RestaurantStaffModel &member : staff.value())
        if (member.status() == StaffStatus::active)
            active.append(&member);
    for (int row : m_form.occurringRows()) {
        const QString label = templateRowLabel(m_form.rows().at(row), m_form.daily());
        m_rowLabels << label;
        QLabel *heading = styledPlainLabel(label, u"titleSmall"_s, m_staffSlots);
        heading->setObjectName(u"applyTemplateRowLabel"_s);
        m_slotsColumn->addCard(heading);
        const QStringList &slots = m_form.slots(row);
        for (int slot = 0; slot < slots.size(); ++slot) {
            auto *line = new QWidget(m_staffSlots);
            auto *lineRow = new QHBoxLayout(line);
            lineRow->setContentsMargins(0, 0, 0, 0);
            QLabel *caption = plainLabel(u"Staff slot %1"_s.arg(slot + 1), line);
            caption->setMinimumWidth(90);
            lineRow->addWidget(caption);
            auto *box = new QComboBox(line);
            box->setObjectName(u"applyTemplateSlot"_s);
            box->setPlaceholderText(u"Staff slot %1"_s.arg(slot + 1));
            box->setAccessibleName(u"Staff slot %1"_s.arg(slot + 1));
            for (const RestaurantStaffModel *member : active)
                box->addItem(member->fullName() + u" ("_s + wireText(member->role()) + u')',
                             member->id());
            box->setCurrentIndex(box->findData(slots.at(slot)));
            box->setEnabled(!m_saving);
            lineRow->addWidget(box, 1);
            connect(box, &QComboBox::activated, this, [this, box, row, slot](int index) {
                m_form.assign(row, slot, box->itemData(index).toString());
            });
            m_slotBoxes.append(box);
            m_slotsColumn->addCard(line);
        }
    }
    m_staffPages->setCurrentIndex(2);
}

void ApplyScheduleTemplateDialog::setRange(const QDate &first, const QDate &last)
{
    m_form.setRange(first, last);
    showError(std::nullopt);
    render();
}

QCoro::Task<> ApplyScheduleTemplateDialog::pickRange()
{
    const TaskScope::Token open = m_tasks.token();
    const QDate today = m_container.read(clockProvider)->now().date();
    QPointer<DateRangeDialog> picker =
        new DateRangeDialog(QDate(2020, 1, 1), QDate(today.year() + 3, 1, 1), m_form.firstDay(),
                            m_form.lastDay(), this);
    picker->setObjectName(u"applyTemplateRangePicker"_s);
    auto showing = showModal(picker);
    const int result = co_await std::move(showing);
    const QDate start = picker ? picker->startDay() : QDate();
    const QDate end = picker ? picker->endDay() : QDate();
    if (picker)
        picker->deleteLater();
    if (!open || result != QDialog::Accepted || m_saving)
        co_return;
    setRange(start, end);
}

void ApplyScheduleTemplateDialog::showError(const std::optional<QString> &text)
{
    m_error->setText(text.value_or(QString()));
    m_error->setVisible(text.has_value());
}

void ApplyScheduleTemplateDialog::setSaving(bool saving)
{
    m_saving = saving;
    render();
}

void ApplyScheduleTemplateDialog::apply()
{
    if (m_saving)
        return;
    if (const std::optional<QString> error = m_form.assignmentError()) {
        showError(error);
        return;
    }
    if (!m_openedFor || m_container.read(selectedRestaurantIdProvider) != m_openedFor) {
        showError(scheduleTemplateReopenMessage());
        return;
    }
    m_tasks.start(applying(), u"[ApplyTemplate] apply"_s);
}

QCoro::Task<> ApplyScheduleTemplateDialog::applying()
{
    const TaskScope::Token open = m_tasks.token();
    auto asking = confirm(this, m_form.confirmTitle(), ScheduleTemplateApplyForm::confirmMessage(),
                          u"Create shifts"_s, u"Back"_s);
    const bool yes = co_await std::move(asking);
    if (!open || !yes || !isVisible() || m_saving)
        co_return;
    if (m_container.read(selectedRestaurantIdProvider) != m_openedFor) {
        showError(scheduleTemplateReopenMessage());
        co_return;
    }
    setSaving(true);
    showError(std::nullopt);
    Json request = Json::object();
    request["template"] = m_form.templateId().toStdString();
    request["range"] = Json::array({m_form.firstDay().toString(Qt::ISODate).toStdString(),
                                    m_form.lastDay().toString(Qt::ISODate).toStdString()});
    request["staff_assignments"] = m_form.staffAssignments();
    const QString key = m_key.keyFor(request);
    auto sending = ScheduleTemplateApplyForm::apply(m_container, m_openedFor, m_form, key);
    const ScheduleTemplateOutcome outcome = co_await std::move(sending);
    if (!open)
        co_return;
    setSaving(false);
    if (outcome.done) {
        accept();
        co_return;
    }
    showError(outcome.message);
}

void ApplyScheduleTemplateDialog::reject()
{
    if (m_saving)
        return;
    QDialog::reject();
}

// ---- openers ------------------------------------------------------------------------------

QCoro::Task<bool> showScheduleTemplateDialog(QWidget *parent, ProviderContainer &container,
                                             std::optional<ScheduleTemplateRecord> scheduleTemplate)
{
    QPointer<ScheduleTemplateDialog> dialog =
        new ScheduleTemplateDialog(container, std::move(scheduleTemplate), parent);
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

QCoro::Task<bool> showApplyScheduleTemplateDialog(QWidget *parent, ProviderContainer &container,
                                                  ScheduleTemplateRecord scheduleTemplate)
{
    QPointer<ApplyScheduleTemplateDialog> dialog =
        new ApplyScheduleTemplateDialog(container, std::move(scheduleTemplate), parent);
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

} // namespace kelvra

#include "moc_schedule_template_dialog.cpp"
