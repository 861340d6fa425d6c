#include "features/sessions/ui/session_screen_parts.h"

#include "data/models/store_model.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "session/auth_state.h"
#include "ui_common/buttons.h"
#include "ui_common/file_picker.h"
#include "ui_common/line_icon.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr qint64 kSessionBackdateWindowSeconds = 5184000; // 60 days

QString sessionCss(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

QCoro::Task<std::optional<QDate>> pickSessionDay(QWidget *parent, QDate first, QDate last,
                                                 QDate initial)
{
    auto *dialog = new QDialog(parent);
    QPointer<QDialog> alive(dialog);
    dialog->setObjectName(u"sessionDatePicker"_s);
    dialog->setWindowTitle(u"Select a date"_s);
    auto *layout = new QVBoxLayout(dialog);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(initial);
    layout->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    const int code = co_await showModal(dialog);
    if (!alive)
        co_return std::nullopt;
    const QDate picked = calendar->selectedDate();
    dialog->deleteLater();
    if (code != QDialog::Accepted)
        co_return std::nullopt;
    co_return picked;
}

QCoro::Task<std::optional<QTime>> pickSessionTimeOfDay(QWidget *parent, QTime initial)
{
    return pickTimeOfDay(parent, initial, u"sessionTimePicker"_s);
}

} // namespace

QString sessionCurrencyCode(const AuthState &auth)
{
    const std::optional<StoreModel> &store = auth.selectedStore();
    if (store && store->currency() && !store->currency()->isEmpty())
        return *store->currency();
    return QString::fromLatin1(kDefaultCurrency);
}

SnackBar *showSessionMessage(QWidget *anchor, const QString &text, SessionMessageTone tone)
{
    SnackBar *bar = SnackBar::show(anchor, text);
    if (!bar)
        return nullptr;
    const ColorScheme &colors = appliedTheme().colors();
    QColor background = material::green700();
    QString name = u"success"_s;
    if (tone == SessionMessageTone::info) {
        background = material::blue700();
        name = u"info"_s;
    } else if (tone == SessionMessageTone::error) {
        background = colors.error;
        name = u"error"_s;
    }
    bar->setProperty("tone", name);
    bar->setStyleSheet(u"QFrame[snackBar=\"true\"] { background-color: %1; }\n"
                       u"QLabel { color: #FFFFFFFF; }"_s.arg(sessionCss(background)));
    return bar;
}

QLabel *sessionText(const QString &text, const char *role, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textStyle", QString::fromLatin1(role));
    return label;
}

QLabel *sessionFieldError(const QString &objectName, QWidget *parent)
{
    QLabel *label = sessionText(QString(), "bodySmall", parent);
    label->setObjectName(objectName);
    label->setProperty("error", true);
    label->setWordWrap(true);
    label->hide();
    return label;
}

void showSessionFieldError(QWidget *field, QLabel *line, const QString &text)
{
    line->setText(text);
    line->setVisible(!text.isEmpty());
    if (field)
        setStyleProperty(field, "error", !text.isEmpty());
}

std::optional<QString> sessionAmountProblem(const QString &typed, const QString &negative)
{
    TypedDecimalRule rule = typedMoneyRule();
    rule.allowNegative = true;
    const TypedDecimal amount = readTypedDecimal(typed, rule);
    switch (amount.refusal) {
    case TypedDecimalRefusal::tooManyDecimals:
    case TypedDecimalRefusal::tooLarge:
        return amount.problem;
    case TypedDecimalRefusal::none:
        if (*amount.scaled >= 0)
            return std::nullopt;
        break;
    case TypedDecimalRefusal::notANumber:
    case TypedDecimalRefusal::negative:
        return u"Please enter a valid amount"_s;
    }
    return negative.isEmpty() ? u"Please enter a valid amount"_s : negative;
}

SessionActionButton::SessionActionButton(const QString &label, const QIcon &icon,
                                         const QColor &background, const QColor &foreground,
                                         QWidget *parent)
    : QPushButton(parent)
    , m_label(label)
{
    setAutoDefault(false);
    setStyleSheet(u"QPushButton { background-color: %1; border: none; border-radius: 8px; }\n"
                  u"QPushButton:disabled { background-color: %2; }"_s.arg(
                      sessionCss(background), sessionCss(background.lighter(125))));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    row->addStretch(1);
    m_symbol = new QLabel(this);
    m_symbol->setPixmap(icon.pixmap(20, 20));
    m_symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_symbol);
    m_ring = new ProgressRing(18, 2.0, QColor(Qt::white), this);
    m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ring->hide();
    row->addWidget(m_ring);
    m_text = new QLabel(label, this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = m_text->font();
    font.setBold(true);
    m_text->setFont(font);
    m_text->setStyleSheet(u"color: %1; background: transparent;"_s.arg(sessionCss(foreground)));
    row->addWidget(m_text);
    row->addStretch(1);
}

void SessionActionButton::setBusy(bool busy, const QString &busyLabel)
{
    m_busy = busy;
    setEnabled(!busy);
    m_symbol->setVisible(!busy);
    m_ring->setVisible(busy);
    m_text->setText(busy && !busyLabel.isEmpty() ? busyLabel : m_label);
}

QString SessionActionButton::labelText() const
{
    return m_text->text();
}

SessionCountControl::SessionCountControl(const QString &buttonLabel, QWidget *parent)
    : QWidget(parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_button = makeButton(ButtonKind::outlined, buttonLabel, this);
    m_button->setObjectName(u"countByDenominationButton"_s);
    m_button->setAutoDefault(false);
    m_button->setIcon(lineIcon(LineIcon::calculator, colors.primary, colors.outline));
    connect(m_button, &QPushButton::clicked, this, &SessionCountControl::countRequested);
    row->addWidget(m_button, 1);

    m_chipFrame = new QFrame(this);
    m_chipFrame->setObjectName(u"countedChip"_s);
    m_chipFrame->setStyleSheet(
        u"QFrame#countedChip { background-color: %1; border-radius: 16px; }"_s.arg(
            sessionCss(colors.secondaryContainer)));
    auto *chipRow = new QHBoxLayout(m_chipFrame);
    chipRow->setContentsMargins(4, 0, 4, 0);
    chipRow->setSpacing(0);
    m_chip = makeButton(ButtonKind::text, QString(), m_chipFrame);
    m_chip->setObjectName(u"countedChipButton"_s);
    m_chip->setAutoDefault(false);
    m_chip->setIcon(lineIcon(LineIcon::calculator, colors.onSecondaryContainer, colors.outline));
    connect(m_chip, &QPushButton::clicked, this, &SessionCountControl::countRequested);
    chipRow->addWidget(m_chip);
    m_delete = new QToolButton(m_chipFrame);
    m_delete->setObjectName(u"countedChipDelete"_s);
    m_delete->setAutoRaise(true);
    m_delete->setToolTip(u"Clear count"_s);
    m_delete->setIcon(lineIcon(LineIcon::close, colors.onSecondaryContainer, colors.outline));
    connect(m_delete, &QToolButton::clicked, this, &SessionCountControl::countDropped);
    chipRow->addWidget(m_delete);
    row->addWidget(m_chipFrame, 0, Qt::AlignLeft);
    row->addStretch(0);
    setCounted(std::nullopt);
}

void SessionCountControl::setCounted(const std::optional<QString> &chipLabel)
{
    m_button->setVisible(!chipLabel);
    m_chipFrame->setVisible(chipLabel.has_value());
    if (chipLabel)
        m_chip->setText(*chipLabel);
}

bool SessionCountControl::showsChip() const
{
    return !m_chipFrame->isHidden();
}

SessionBackdateCard::SessionBackdateCard(const QString &title, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"backdateCard"_s);
    const ColorScheme &colors = appliedTheme().colors();
    QColor tint = colors.tertiary;
    tint.setAlpha(28);
    setStyleSheet(u"QFrame#backdateCard { background-color: %1; border-radius: 12px; }"_s.arg(
        sessionCss(tint)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(lineIconPixmap(LineIcon::history, colors.tertiary, 22, devicePixelRatioF()));
    header->addWidget(icon);
    QLabel *heading = sessionText(title, "titleSmall", this);
    heading->setObjectName(u"backdateTitle"_s);
    header->addWidget(heading, 1);
    m_switch = new QCheckBox(this);
    m_switch->setObjectName(u"backdateSwitch"_s);
    m_switch->setToolTip(title);
    // The switch shows the chosen time, never a click alone: the owner answers each press.
    connect(m_switch, &QCheckBox::clicked, this, [this](bool on) {
        m_switch->setChecked(!on);
        if (on)
            Q_EMIT switchedOn();
        else
            Q_EMIT switchedOff();
    });
    header->addWidget(m_switch);
    column->addLayout(header);

    m_note = sessionText(QString(), "bodySmall", this);
    m_note->setObjectName(u"backdateNote"_s);
    m_note->setProperty("muted", true);
    m_note->hide();
    column->addWidget(m_note);

    m_time = makeButton(ButtonKind::text, QString(), this);
    m_time->setObjectName(u"backdateTime"_s);
    m_time->setAutoDefault(false);
    m_time->setIcon(lineIcon(LineIcon::dateRange, colors.primary, colors.outline));
    m_time->hide();
    connect(m_time, &QPushButton::clicked, this, &SessionBackdateCard::timeTapped);
    column->addWidget(m_time, 0, Qt::AlignLeft);

    m_warning = sessionText(QString(), "bodySmall", this);
    m_warning->setObjectName(u"backdateWarning"_s);
    m_warning->setProperty("error", true);
    m_warning->setWordWrap(true);
    m_warning->hide();
    column->addWidget(m_warning);
}

void SessionBackdateCard::setNote(const std::optional<QString> &note)
{
    m_note->setText(note.value_or(QString()));
    m_note->setVisible(note.has_value());
}

void SessionBackdateCard::setBackdate(const std::optional<QDateTime> &backdate)
{
    m_switch->setChecked(backdate.has_value());
    m_time->setVisible(backdate.has_value());
    if (backdate)
        m_time->setText(sessionDateTimeText(backdate->toLocalTime()));
}

void SessionBackdateCard::setWarning(const std::optional<QString> &warning)
{
    m_warning->setText(warning.value_or(QString()));
    m_warning->setVisible(warning.has_value());
}

QString sessionDateTimeText(const QDateTime &moment)
{
    return moment.toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

QDateTime SessionPickWindow::lower() const
{
    return opened ? *opened : now.addSecs(-kSessionBackdateWindowSeconds);
}

QDateTime SessionPickWindow::start(const QDateTime &from) const
{
    QDateTime start = from > now ? now : from;
    const QDateTime floor = lower();
    return start < floor ? floor : start;
}

QDateTime SessionPickWindow::result(const QDate &day, const QTime &time) const
{
    QDateTime picked(day, QTime(time.hour(), time.minute(), 0), Qt::LocalTime);
    if (picked > now)
        picked = now.toLocalTime();
    if (opened && picked < *opened)
        picked = opened->toLocalTime();
    return picked;
}

SessionPickers SessionPickers::system()
{
    return SessionPickers{pickSessionDay, pickSessionTimeOfDay};
}

QCoro::Task<std::optional<QDateTime>> pickSessionDateTime(QWidget *parent, SessionPickers pickers,
                                                          SessionPickWindow window, QDateTime from)
{
    QPointer<QWidget> alive(parent);
    const QDateTime start = window.start(from);
    const QDateTime localStart = start.toLocalTime();
    auto askDay = pickers.date(parent, window.lower().date(), window.now.toLocalTime().date(),
                               localStart.date());
    const std::optional<QDate> day = co_await std::move(askDay);
    if (!day || !alive)
        co_return std::nullopt;
    auto askTime =
        pickers.time(parent, QTime(localStart.time().hour(), localStart.time().minute()));
    const std::optional<QTime> time = co_await std::move(askTime);
    if (!time || !alive)
        co_return std::nullopt;
    co_return window.result(*day, *time);
}

} // namespace kelvra

#include "moc_session_screen_parts.cpp"
