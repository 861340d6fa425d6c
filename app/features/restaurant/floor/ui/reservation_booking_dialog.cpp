#include "features/restaurant/floor/ui/reservation_booking_dialog.h"

#include "features/restaurant/floor/state/reservation_booking_form.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/file_picker.h"
#include "ui_common/held_dialog.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QLabel *bookingNotice(const QString &text, bool isError, QWidget *parent)
{
    QLabel *notice = plainLabel(text, parent);
    notice->setObjectName(isError ? u"bookingErrorNotice"_s : u"bookingNotice"_s);
    notice->setWordWrap(true);
    const ColorScheme &colors = appliedTheme().colors();
    QColor back = isError ? colors.error : colors.secondaryContainer;
    if (isError)
        back.setAlphaF(0.12);
    const QColor fore = isError ? colors.error : colors.onSecondaryContainer;
    notice->setStyleSheet(
        u"QLabel { background: %1; color: %2; border-radius: 8px; padding: 12px; }"_s.arg(
            back.name(QColor::HexArgb), fore.name()));
    return notice;
}

QLabel *bookingHeading(const QString &text, QWidget *parent)
{
    QLabel *heading = plainLabel(text, parent);
    heading->setObjectName(u"bookingHeading"_s);
    QFont font = heading->font();
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    return heading;
}

} // namespace

ReservationBookingDialog::ReservationBookingDialog(ProviderContainer &container,
                                                   const TableModel &table, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_form(makeReservationBookingForm(container, table.id(), table.name()))
    , m_tasks(std::make_unique<TaskScope>())
{
    setObjectName(u"ReservationBookingDialog"_s);
    auto *outer = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    content->setFixedWidth(480);
    auto *column = new QVBoxLayout(content);
    m_summary = plainLabel(QString(), content);
    m_summary->setObjectName(u"bookingSummary"_s);
    column->addWidget(m_summary);

    column->addWidget(plainLabel(u"Guest name"_s, content));
    m_guest = new QLineEdit(content);
    m_guest->setObjectName(u"bookingGuest"_s);
    m_guest->setMaxLength(255);
    column->addWidget(m_guest);
    column->addWidget(plainLabel(u"Phone (optional)"_s, content));
    m_phone = new QLineEdit(content);
    m_phone->setObjectName(u"bookingPhone"_s);
    m_phone->setMaxLength(20);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(m_phone);
    column->addWidget(plainLabel(u"Party size"_s, content));
    m_partySize = new QLineEdit(u"2"_s, content);
    m_partySize->setObjectName(u"bookingPartySize"_s);
    m_partySize->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(m_partySize);
    m_partyMessage = plainLabel(ReservationBookingForm::partySizeMessage(), content);
    m_partyMessage->setObjectName(u"bookingPartySizeMessage"_s);
    m_partyMessage->hide();
    column->addWidget(m_partyMessage);
    connect(m_partySize, &QLineEdit::textEdited, this, [this] {
        m_partyMessage->hide();
        m_form->invalidate();
    });

    m_pickWhen = makeButton(ButtonKind::outlined, u"Change date / time"_s, content);
    m_pickWhen->setObjectName(u"bookingPickWhen"_s);
    connect(m_pickWhen, &QPushButton::clicked, this, [this] { pickWhen(); });
    column->addWidget(m_pickWhen, 0, Qt::AlignLeft);

    column->addWidget(plainLabel(u"Duration"_s, content));
    m_duration = new QComboBox(content);
    m_duration->setObjectName(u"bookingDuration"_s);
    for (int minutes : {30, 60, 90, 120, 150, 180})
        m_duration->addItem(QString::number(minutes) + u" minutes"_s, minutes);
    m_duration->setCurrentIndex(2);
    connect(m_duration, &QComboBox::activated, this,
            [this](int index) { m_form->setDuration(m_duration->itemData(index).toInt()); });
    column->addWidget(m_duration);

    m_section = new QWidget(content);
    m_sectionColumn = new QVBoxLayout(m_section);
    m_sectionColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_section);
    m_check = makeButton(ButtonKind::text, u"Check availability"_s, content);
    m_check->setObjectName(u"bookingCheck"_s);
    connect(m_check, &QPushButton::clicked, this, [this] { startCheck(); });
    column->addWidget(m_check, 0, Qt::AlignLeft);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    m_left = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_left->setObjectName(u"bookingLeft"_s);
    connect(m_left, &QPushButton::clicked, this, [this] {
        if (!m_form->isSaving())
            QDialog::reject();
    });
    buttons->addWidget(m_left);
    buttons->addStretch(1);
    m_save = makeButton(ButtonKind::filled, u"Confirm reservation"_s, this);
    m_save->setObjectName(u"bookingSave"_s);
    m_save->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    buttons->addWidget(m_save);
    outer->addLayout(buttons);

    m_form->onChanged([this] { present(); });
    present();
    // The first check, once the dialog has drawn.
    QPointer<ReservationBookingDialog> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->startCheck();
        },
        Qt::QueuedConnection);
}

ReservationBookingDialog::~ReservationBookingDialog()
{
    m_tasks->end();
    m_form->onChanged({});
}

void ReservationBookingDialog::reject()
{
    // Escape and back navigation are refused while a save is under way.
    if (m_form->isSaving())
        return;
    QDialog::reject();
}

void ReservationBookingDialog::closeEvent(QCloseEvent *event)
{
    if (m_form->isSaving()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ReservationBookingDialog::startCheck()
{
    if (!ReservationBookingForm::partySizeOf(m_partySize->text())) {
        m_partyMessage->show();
        return;
    }
    m_tasks->start(
        [](ReservationBookingForm *form, QString party, TaskScope::Token open) -> QCoro::Task<> {
            co_await form->check(party);
            (void)open;
        }(m_form.get(), m_partySize->text(), m_tasks->token()),
        u"booking check"_s);
}

void ReservationBookingDialog::save()
{
    if (!ReservationBookingForm::partySizeOf(m_partySize->text())) {
        m_partyMessage->show();
        return;
    }
    QPointer<ReservationBookingDialog> self(this);
    m_tasks->start(
        [](QPointer<ReservationBookingDialog> dialog, ReservationBookingForm *form, QString guest,
           QString phone, QString party) -> QCoro::Task<> {
            const std::optional<ReservationModel> booked = co_await form->save(guest, phone, party);
            if (!dialog || !booked)
                co_return;
            dialog->m_result = booked;
            dialog->accept();
        }(self, m_form.get(), m_guest->text(), m_phone->text(), m_partySize->text()),
        u"booking save"_s);
}

void ReservationBookingDialog::pickWhen()
{
    const QDateTime now = m_container.read(clockProvider)->now().toLocalTime();
    m_tasks->start(
        [](QPointer<ReservationBookingDialog> dialog, QDateTime now,
           QDateTime when) -> QCoro::Task<> {
            // The day first, then the hour and minute on it; either cancelled changes nothing.
            auto picking = filePicker().pickDate(dialog, when.date(), now.date(),
                                                 now.addSecs(31'536'000).date());
            const std::optional<QDate> day = co_await std::move(picking);
            if (!dialog || !day)
                co_return;
            auto timing = pickTimeOfDay(dialog, QTime(when.time().hour(), when.time().minute()),
                                        u"bookingTimePicker"_s);
            const std::optional<QTime> time = co_await std::move(timing);
            if (!dialog || !time)
                co_return;
            co_await dialog->m_form->chooseStart(
                QDateTime(*day, QTime(time->hour(), time->minute())), dialog->m_partySize->text());
        }(QPointer<ReservationBookingDialog>(this), now, m_form->when()),
        u"booking start"_s);
}

QStringList ReservationBookingDialog::shownTexts() const
{
    QStringList texts;
    for (QLabel *label : m_section->findChildren<QLabel *>())
        if (!label->property("gone").toBool())
            texts << label->text();
    return texts;
}

QList<QPushButton *> ReservationBookingDialog::tableChips() const
{
    QList<QPushButton *> out;
    for (QPushButton *chip : m_section->findChildren<QPushButton *>(u"bookingTableChip"_s))
        if (!chip->property("gone").toBool())
            out << chip;
    return out;
}

QList<QPushButton *> ReservationBookingDialog::timeChips() const
{
    QList<QPushButton *> out;
    for (QPushButton *chip : m_section->findChildren<QPushButton *>(u"bookingTimeChip"_s))
        if (!chip->property("gone").toBool())
            out << chip;
    return out;
}

void ReservationBookingDialog::present()
{
    const ReservationBookingForm &form = *m_form;
    setWindowTitle(u"Reserve "_s + form.tableName());
    const QDateTime end = form.when().addSecs(60 * form.durationMinutes());
    m_summary->setText(form.tableName() + u" · "_s + ReservationBookingForm::timeText(form.when()) +
                       u"\n"_s + QString::number(form.durationMinutes()) + u" minutes · ends "_s +
                       ReservationBookingForm::timeText(end));
    const bool locked = form.isLocked();
    for (QWidget *input : {static_cast<QWidget *>(m_guest), static_cast<QWidget *>(m_phone),
                           static_cast<QWidget *>(m_partySize), static_cast<QWidget *>(m_pickWhen),
                           static_cast<QWidget *>(m_duration)})
        input->setEnabled(!locked);

    while (QLayoutItem *item = m_sectionColumn->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->setProperty("gone", true);
            for (QWidget *child : widget->findChildren<QWidget *>())
                child->setProperty("gone", true);
            widget->deleteLater();
        }
        delete item;
    }
    if (form.errorText())
        m_sectionColumn->addWidget(bookingNotice(*form.errorText(), true, m_section));
    if (form.isChecking()) {
        auto *bar = new QProgressBar(m_section);
        bar->setRange(0, 0);
        bar->setMaximumHeight(4);
        bar->setTextVisible(false);
        m_sectionColumn->addWidget(bar);
        m_sectionColumn->addWidget(plainLabel(u"Checking availability…"_s, m_section));
    } else if (!locked && form.bookingOptions()) {
        const ReservationBookingOptions &options = *form.bookingOptions();
        if (options.selectedTableAvailable)
            m_sectionColumn->addWidget(
                bookingNotice(u"Available for this booking"_s, false, m_section));
        else
            m_sectionColumn->addWidget(bookingNotice(
                options.conflicts.isEmpty() ? u"Table unavailable for this party or time"_s
                                            : u"Reservation conflict"_s,
                true, m_section));
        for (const ReservationConflict &conflict : options.conflicts)
            m_sectionColumn->addWidget(plainLabel(
                conflict.guestName + u" · "_s + QString::number(conflict.partySize) +
                    u" guests\n"_s +
                    ReservationBookingForm::timeText(conflict.startsAt.toLocalTime()) + u" – "_s +
                    ReservationBookingForm::timeText(conflict.endsAt.toLocalTime()),
                m_section));
        if (!options.selectedTableAvailable) {
            m_sectionColumn->addWidget(
                bookingHeading(u"Choose another table at the same time"_s, m_section));
            if (options.availableTables.isEmpty())
                m_sectionColumn->addWidget(
                    plainLabel(u"No other tables fit this booking."_s, m_section));
            for (const ReservationTableOption &option : options.availableTables) {
                QPushButton *chip = makeButton(ButtonKind::outlined,
                                               option.name + u" · "_s +
                                                   QString::number(option.capacity) + u" seats"_s,
                                               m_section);
                chip->setObjectName(u"bookingTableChip"_s);
                connect(chip, &QPushButton::clicked, this, [this, option] {
                    m_tasks->start(m_form->chooseTable(option, m_partySize->text()),
                                   u"booking table"_s);
                });
                m_sectionColumn->addWidget(chip, 0, Qt::AlignLeft);
            }
            m_sectionColumn->addWidget(
                bookingHeading(u"Later times for this table (next 3 hours)"_s, m_section));
            if (options.nearbyTimes.isEmpty())
                m_sectionColumn->addWidget(plainLabel(
                    u"No nearby times found. Choose another date or time."_s, m_section));
            for (const QDateTime &time : options.nearbyTimes) {
                // Shown and booked as the local wall-clock time it names.
                const QDateTime local = time.toLocalTime();
                QPushButton *chip = makeButton(ButtonKind::outlined,
                                               ReservationBookingForm::timeText(local), m_section);
                chip->setObjectName(u"bookingTimeChip"_s);
                connect(chip, &QPushButton::clicked, this, [this, local] {
                    m_tasks->start(m_form->chooseStart(local, m_partySize->text()),
                                   u"booking time"_s);
                });
                m_sectionColumn->addWidget(chip, 0, Qt::AlignLeft);
            }
        }
    }
    m_check->setVisible(!locked);
    m_check->setEnabled(!form.isChecking());
    m_left->setText(form.createdReservation() ? u"Close (booking saved)"_s : u"Cancel"_s);
    m_left->setEnabled(!form.isSaving());
    m_save->setText(form.isSaving()             ? u"Saving…"_s
                    : form.createdReservation() ? u"Retry confirmation"_s
                                                : u"Confirm reservation"_s);
    m_save->setEnabled(form.canSave());
}

QCoro::Task<std::optional<ReservationModel>>
bookReservation(QWidget *parent, ProviderContainer &container, const TableModel &table)
{
    HeldDialog dialog(new ReservationBookingDialog(container, table, parent));
    const int result = co_await showModal(dialog.get());
    if (!dialog || result != QDialog::Accepted)
        co_return std::nullopt;
    co_return dialog->result();
}

} // namespace kelvra
