#include "features/transfers/ui/transfer_monitor_screen.h"

#include "data/api/failure_sentence.h"
#include "features/transfers/state/incoming_transfers_controller.h"
#include "features/transfers/state/transfer_monitor_provider.h"
#include "features/transfers/ui/incoming_transfers_view.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/segmented_buttons.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QMimeData>
#include <QtCore/QVariantAnimation>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr std::chrono::seconds kSensitiveClipboardLife{60};

QLabel *monitorText(const QString &text, const QString &style, QWidget *parent, bool muted = false)
{
    QLabel *label = styledPlainLabel(text, style, parent);
    label->setWordWrap(true);
    if (muted)
        label->setProperty("muted", true);
    return label;
}

QFrame *monitorCard(QWidget *parent, const QString &name)
{
    auto *card = new QFrame(parent);
    card->setObjectName(name);
    card->setProperty("card", true);
    return card;
}

// An information card of the pairing instructions; `warning` picks its tone.
QFrame *monitorInfoCard(LineIcon icon, const QString &title, const QString &text, bool warning,
                        QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *card = new QFrame(parent);
    card->setObjectName(u"transferInfoCard"_s);
    const QColor background = warning ? colors.secondaryContainer : colors.surfaceContainerHighest;
    card->setStyleSheet(u"QFrame#transferInfoCard { background: %1; border-radius: 8px; }"_s.arg(
        background.name()));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    auto *head = new QHBoxLayout;
    auto *iconLabel = new QLabel(card);
    iconLabel->setPixmap(lineIconPixmap(icon, colors.onSurface, 18));
    head->addWidget(iconLabel);
    QLabel *titleLabel = monitorText(title, u"titleSmall"_s, card);
    head->addWidget(titleLabel, 1);
    column->addLayout(head);
    column->addWidget(monitorText(text, u"bodySmall"_s, card));
    return card;
}

// A one-line decimal field dialog; none for "Cancel".
class TransferValueDialog : public QDialog {
public:
    TransferValueDialog(const QString &title, const QString &label, const QString &prefix,
                        const QString &start, const QString &note, QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(u"transferValueDialog"_s);
        setWindowTitle(title);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        column->addWidget(monitorText(title, u"headlineSmall"_s, this));
        if (!label.isEmpty())
            column->addWidget(monitorText(label, u"labelLarge"_s, this));
        auto *row = new QHBoxLayout;
        if (!prefix.isEmpty())
            row->addWidget(plainLabel(prefix, this));
        m_field = new QLineEdit(start, this);
        m_field->setObjectName(u"transferValueField"_s);
        row->addWidget(m_field, 1);
        column->addLayout(row);
        column->addWidget(monitorText(note, u"bodySmall"_s, this, true));
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
        m_save = makeButton(ButtonKind::filled, u"Save"_s, this);
        m_save->setObjectName(u"transferValueSave"_s);
        buttons->addWidget(cancel);
        buttons->addWidget(m_save);
        column->addLayout(buttons);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        m_field->setFocus();
    }
    QLineEdit *field() const { return m_field; }
    QPushButton *saveButton() const { return m_save; }

private:
    QLineEdit *m_field = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace

LineIcon transferDeviceIcon(const TransferIngestDeviceModel &device)
{
    return device.platform == u"ios"_s ? LineIcon::iphone : LineIcon::mobile;
}

void copySensitiveText(const QString &value, Clock &clock)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    auto *data = new QMimeData;
    data->setText(value);
    // Kept out of clipboard managers and the system's clipboard history.
    data->setData(u"x-kde-passwordManagerHint"_s, QByteArrayLiteral("secret"));
    const QByteArray no(4, '\0');
    data->setData(
        u"application/x-qt-windows-mime;value=\"ExcludeClipboardContentFromMonitorProcessing\""_s,
        no);
    data->setData(u"application/x-qt-windows-mime;value=\"CanIncludeInClipboardHistory\""_s, no);
    data->setData(u"application/x-qt-windows-mime;value=\"CanUploadToCloudClipboard\""_s, no);
    clipboard->setMimeData(data);
    std::shared_ptr<ClockTimer> timer = clock.createTimer();
    timer->start(std::chrono::duration_cast<std::chrono::milliseconds>(kSensitiveClipboardLife),
                 false, [value, timer]() mutable {
                     QClipboard *board = QGuiApplication::clipboard();
                     if (board && board->text() == value)
                         board->clear();
                     timer.reset();
                 });
}

// ---- the set-up flow ---------------------------------------------------------------------------

TransferSetupFlow::TransferSetupFlow(ProviderContainer &container, TransferMonitorSettings settings,
                                     QString ingestUrl, bool devicesOnly, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_controller(container)
    , m_settings(std::move(settings))
    , m_ingestUrl(std::move(ingestUrl))
    , m_devicesOnly(devicesOnly)
    , m_mode(m_settings.mode())
{
    setObjectName(u"transferSetupFlow"_s);
    const QString title = devicesOnly ? u"Add capture phone"_s : u"Set up transfer monitor"_s;
    setWindowTitle(title);
    if (parent && parent->window())
        resize(parent->window()->size());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 24);
    auto *head = new QHBoxLayout;
    QPushButton *close =
        makeButton(ButtonKind::text, lineIcon(LineIcon::close, appliedTheme().colors().onSurface),
                   QString(), this);
    close->setObjectName(u"transferSetupClose"_s);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    head->addWidget(close);
    head->addWidget(monitorText(title, u"titleLarge"_s, this), 1);
    column->addLayout(head);
    m_steps = new QStackedWidget(this);
    m_steps->addWidget(buildModeStep());
    m_steps->addWidget(buildDeviceStep());
    m_steps->addWidget(buildDoneStep());
    column->addWidget(m_steps, 1);
    showStep(devicesOnly ? Step::device : Step::mode);
}

TransferSetupFlow::~TransferSetupFlow()
{
    m_tasks.end();
}

void TransferSetupFlow::showStep(Step step)
{
    m_step = step;
    const int index = static_cast<int>(step);
    QWidget *leaving = m_steps->currentWidget();
    if (!leaving || index == m_steps->currentIndex() || !m_steps->isVisible()) {
        m_steps->setCurrentIndex(index);
        return;
    }
    // A cross-fade: the step left, as it looked, fades out over the next one fading in.
    if (m_fade)
        m_fade->stop();
    const QPixmap before = leaving->grab();
    m_steps->setCurrentIndex(index);
    QWidget *arriving = m_steps->currentWidget();
    auto *cover = new QLabel(m_steps);
    cover->setObjectName(u"transferStepFade"_s);
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover->setPixmap(before);
    cover->setGeometry(leaving->geometry());
    auto *coverOpacity = new QGraphicsOpacityEffect(cover);
    cover->setGraphicsEffect(coverOpacity);
    cover->show();
    cover->raise();
    auto *arrivingOpacity = new QGraphicsOpacityEffect(arriving);
    arrivingOpacity->setOpacity(0.0);
    arriving->setGraphicsEffect(arrivingOpacity);
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(int(kStepFade.count()));
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, cover,
            [coverOpacity, arrivingOpacity](const QVariant &value) {
                coverOpacity->setOpacity(1.0 - value.toDouble());
                arrivingOpacity->setOpacity(value.toDouble());
            });
    connect(m_fade, &QAbstractAnimation::finished, cover, [cover, arriving] {
        arriving->setGraphicsEffect(nullptr);
        cover->deleteLater();
    });
    connect(m_fade, &QObject::destroyed, cover, [cover, arriving] {
        arriving->setGraphicsEffect(nullptr);
        cover->deleteLater();
    });
    m_fade->start(QAbstractAnimation::DeleteWhenStopped);
}

bool TransferSetupFlow::isFading() const
{
    return m_fade && m_fade->state() == QAbstractAnimation::Running;
}

void TransferSetupFlow::chooseMode(const QString &mode)
{
    m_mode = mode;
    for (QPushButton *card : m_modeCards)
        card->setChecked(card->property("mode").toString() == mode);
    m_limitRow->setVisible(!m_controller.isRestaurant() && mode == u"auto"_s);
}

QWidget *TransferSetupFlow::buildModeStep()
{
    const bool restaurant = m_controller.isRestaurant();
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->addWidget(monitorText(u"How should payments be handled?"_s, u"titleMedium"_s, page));
    const struct {
        QString mode;
        LineIcon icon;
        QString title;
        QString text;
    } cards[] = {
        {u"record"_s, LineIcon::assignment, u"Record only"_s,
         restaurant ? u"Record alerts for review. Check for an alert manually at checkout."_s
                    : u"Alerts are listed for you to review and match to orders yourself. "
                      u"Recommended to start."_s},
        {u"auto"_s, LineIcon::bolt, restaurant ? u"Suggest at checkout"_s : u"Auto-match"_s,
         restaurant ? u"Check for exact-amount alerts when bank transfer is selected. The cashier "
                      u"must confirm before recording payment."_s
                    : u"When exactly one unpaid transfer order has the same amount, it is marked "
                      u"paid automatically. Ambiguous amounts always wait for you."_s},
    };
    for (const auto &card : cards) {
        QPushButton *button =
            makeButton(ButtonKind::outlined, lineIcon(card.icon, appliedTheme().colors().primary),
                       card.title + u"\n"_s + card.text, page);
        button->setObjectName(u"transferModeCard"_s);
        button->setProperty("mode", card.mode);
        button->setCheckable(true);
        button->setStyleSheet(u"text-align: left;"_s);
        connect(button, &QPushButton::clicked, this,
                [this, mode = card.mode] { chooseMode(mode); });
        column->addWidget(button);
        m_modeCards << button;
    }
    m_limitRow = new QWidget(page);
    auto *limit = new QVBoxLayout(m_limitRow);
    limit->setContentsMargins(0, 0, 0, 0);
    limit->addWidget(monitorText(u"Auto-match limit (optional)"_s, u"labelLarge"_s, m_limitRow));
    auto *field = new QHBoxLayout;
    field->addWidget(plainLabel(m_controller.currency() + QLatin1Char(' '), m_limitRow));
    m_limit = new QLineEdit(TransferMonitorController::limitFieldText(m_settings), m_limitRow);
    m_limit->setObjectName(u"transferLimitField"_s);
    field->addWidget(m_limit, 1);
    limit->addLayout(field);
    limit->addWidget(monitorText(u"Amounts above this always need manual confirmation."_s,
                                 u"bodySmall"_s, m_limitRow, true));
    column->addWidget(m_limitRow);
    column->addStretch(1);
    m_continue = makeButton(ButtonKind::filled, u"Continue"_s, page);
    m_continue->setObjectName(u"transferSetupContinue"_s);
    connect(m_continue, &QPushButton::clicked, this, [this] { showStep(Step::device); });
    column->addWidget(m_continue);
    chooseMode(m_mode);
    return page;
}

QWidget *TransferSetupFlow::buildDeviceStep()
{
    auto *page = new QWidget(this);
    auto *outer = new QVBoxLayout(page);
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget(scroll);
    auto *column = new QVBoxLayout(inner);
    column->addWidget(monitorText(u"Which phone sees the bank alerts?"_s, u"titleMedium"_s, inner));
    column->addWidget(
        monitorText(u"Pick the phone where the bank app is installed and logged in."_s,
                    u"bodyMedium"_s, inner, true));
    QPushButton *other = makeButton(
        ButtonKind::outlined, lineIcon(LineIcon::devices, appliedTheme().colors().primary),
        u"Another phone\nPair a different Android phone or iPhone. You will get a one-time code "
        u"to enter on that phone."_s,
        inner);
    other->setCheckable(true);
    other->setChecked(true);
    other->setStyleSheet(u"text-align: left;"_s);
    column->addWidget(other);
    m_pair = makeButton(ButtonKind::filled, u"Continue"_s, inner);
    m_pair->setObjectName(u"transferSetupPair"_s);
    connect(m_pair, &QPushButton::clicked, this,
            [this] { m_tasks.start(pairAndContinue(), u"[TransferSetup] pair"_s); });
    column->addWidget(m_pair);
    m_pairing = new QWidget(inner);
    m_pairingLayout = new QVBoxLayout(m_pairing);
    m_pairingLayout->setContentsMargins(0, 0, 0, 0);
    m_pairing->hide();
    column->addWidget(m_pairing);
    column->addStretch(1);
    scroll->setWidget(inner);
    outer->addWidget(scroll);
    return page;
}

QWidget *TransferSetupFlow::buildDoneStep()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    auto *icon = new QLabel(page);
    icon->setPixmap(lineIconPixmap(LineIcon::checkCircle, appliedTheme().colors().primary, 64));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    QLabel *on = monitorText(u"Transfer monitor is on"_s, u"headlineSmall"_s, page);
    on->setAlignment(Qt::AlignCenter);
    column->addWidget(on);
    QLabel *note = monitorText(u"Send yourself a small test transfer to confirm alerts arrive. "
                               u"Captured transfers appear in Settings → Bank Transfers."_s,
                               u"bodyMedium"_s, page, true);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    m_done = makeButton(ButtonKind::filled, u"Done"_s, page);
    m_done->setObjectName(u"transferSetupDone"_s);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(m_done, 0, Qt::AlignCenter);
    column->addStretch(1);
    return page;
}

QString TransferSetupFlow::tokenShown() const
{
    return m_tokenLabel ? m_tokenLabel->text() : QString();
}

QString TransferSetupFlow::urlShown() const
{
    return m_urlLabel ? m_urlLabel->text() : QString();
}

void TransferSetupFlow::showPairing()
{
    m_pair->hide();
    m_pairing->show();
    const ColorScheme &colors = appliedTheme().colors();
    QFrame *tokenCard = monitorCard(m_pairing, u"transferTokenCard"_s);
    auto *token = new QVBoxLayout(tokenCard);
    token->addWidget(monitorText(u"One-time pairing code"_s, u"titleMedium"_s, tokenCard));
    token->addWidget(monitorText(u"Shown only once. Keep it private — it lets the phone report "
                                 u"transfers to this store."_s,
                                 u"bodySmall"_s, tokenCard, true));
    const QString url = m_pairedUrl.isEmpty() ? m_ingestUrl : m_pairedUrl;
    for (const auto &[label, value, secret] :
         {std::tuple{u"Code"_s, m_token, true}, std::tuple{u"URL"_s, url, false}}) {
        auto *row = new QHBoxLayout;
        QLabel *name = plainLabel(label, tokenCard);
        name->setFixedWidth(48);
        row->addWidget(name);
        QLabel *shown = plainLabel(value, tokenCard);
        shown->setStyleSheet(u"font-family: monospace;"_s);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(shown, 1);
        (secret ? m_tokenLabel : m_urlLabel) = shown;
        auto *copy = makeButton(ButtonKind::text, lineIcon(LineIcon::note, colors.onSurface),
                                QString(), tokenCard);
        copy->setObjectName(u"transferCopy"_s);
        copy->setToolTip(u"Copy "_s + label);
        connect(copy, &QPushButton::clicked, this,
                [this, label = label, value = value, secret = secret] {
                    if (secret)
                        copySensitiveText(value, *m_container.read(clockProvider));
                    else
                        QGuiApplication::clipboard()->setText(value);
                    SnackBar::show(this, label + u" copied."_s);
                });
        m_copyButtons << copy;
        row->addWidget(copy);
        token->addLayout(row);
    }
    m_pairingLayout->addWidget(tokenCard);
    m_pairingLayout->addWidget(monitorInfoCard(
        LineIcon::chat, u"iPhone setup"_s,
        u"Contact Kelvra support for help setting up your iPhone. Keep the pairing code private."_s,
        false, m_pairing));
    m_pairingLayout->addWidget(monitorInfoCard(
        LineIcon::mobile, u"Android phone setup"_s,
        u"Install Kelvra POS on that phone, sign in, open Settings → Bank Transfers and choose "
        u"\"This phone\"."_s,
        false, m_pairing));
    m_pairingLayout->addWidget(monitorInfoCard(
        LineIcon::info, u"For this to work reliably"_s,
        u"• The code above is shown only once — unpairing the device invalidates it.\n"
        u"• The capture phone must stay on, online, and signed in to the bank app.\n"
        u"• Bank alert wording can change; captured alerts that cannot be read are still "
        u"recorded for manual review.\n"
        u"• This is an aid, not a guarantee — always reconcile against your bank statement."_s,
        true, m_pairing));
    m_finish = makeButton(ButtonKind::filled, u"Finish"_s, m_pairing);
    m_finish->setObjectName(u"transferSetupFinish"_s);
    connect(m_finish, &QPushButton::clicked, this,
            [this] { m_tasks.start(finish(), u"[TransferSetup] finish"_s); });
    m_pairingLayout->addWidget(m_finish);
}

QCoro::Task<> TransferSetupFlow::pairAndContinue()
{
    if (m_busy)
        co_return;
    const TaskScope::Token life = m_tasks.token();
    m_busy = true;
    m_pair->setEnabled(false);
    try {
        auto pairing = m_controller.pair();
        const TransferDevicePairing paired = co_await std::move(pairing);
        if (!life)
            co_return;
        m_token = paired.token;
        m_pairedUrl = paired.ingestUrl;
        showPairing();
    } catch (...) {
        if (!life)
            co_return;
        SnackBar::show(this, u"Pairing failed: "_s + failureSentence(std::current_exception()));
    }
    m_busy = false;
    m_pair->setEnabled(true);
}

QCoro::Task<> TransferSetupFlow::finish()
{
    if (m_busy)
        co_return;
    const TaskScope::Token life = m_tasks.token();
    m_busy = true;
    m_finish->setEnabled(false);
    try {
        auto saving = m_controller.finish(m_settings, m_devicesOnly, m_mode,
                                          m_limit ? m_limit->text() : QString());
        co_await std::move(saving);
        if (!life)
            co_return;
        showStep(Step::done);
    } catch (...) {
        if (!life)
            co_return;
        SnackBar::show(this, u"Failed to save: "_s + failureSentence(std::current_exception()));
    }
    m_busy = false;
    m_finish->setEnabled(true);
}

// ---- the page ----------------------------------------------------------------------------------

TransferMonitorScreen::TransferMonitorScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container)
{
    setObjectName(u"transferMonitorScreen"_s);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_watches.push_back(
        m_container.listen(transferMonitorSettingsProvider, [this](auto, auto) { rebuild(); }));
    rebuild();
}

TransferMonitorScreen::~TransferMonitorScreen()
{
    m_tasks.end();
}

QString TransferMonitorScreen::shown() const
{
    return m_shown;
}

void TransferMonitorScreen::notice(const QString &text)
{
    SnackBar::show(this, text);
}

void TransferMonitorScreen::rebuild()
{
    const AsyncValue<TransferMonitorSettingsRead> read =
        m_container.read(transferMonitorSettingsProvider);
    QString next;
    if (read.hasValue())
        next = read.value().settings.enabled() ? u"monitor"_s : u"intro"_s;
    else if (read.hasError())
        next = u"error"_s;
    else
        next = u"loading"_s;

    if (m_page) {
        m_layout->removeWidget(m_page);
        delete m_page;
    }
    m_watches.resize(1);
    m_setUp = m_retry = m_turnOff = m_lastRow = m_addPhone = nullptr;
    m_verify = nullptr;
    m_modes = nullptr;
    m_modeNote = m_devicesState = nullptr;
    m_devicesLayout = nullptr;
    m_modeButtons.clear();
    m_deviceRows.clear();
    m_transfers = nullptr;
    m_shown = next;

    if (next == u"loading"_s) {
        m_page = new QWidget(this);
        auto *column = new QVBoxLayout(m_page);
        column->addWidget(new ProgressRing(32, 3.0, QColor(), m_page), 0, Qt::AlignCenter);
    } else if (next == u"error"_s) {
        m_page = new QWidget(this);
        auto *column = new QVBoxLayout(m_page);
        column->addStretch(1);
        QLabel *text =
            monitorText(u"Could not load transfer monitor settings."_s, u"bodyLarge"_s, m_page);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        m_retry = makeButton(ButtonKind::text, u"Retry"_s, m_page);
        m_retry->setObjectName(u"transferMonitorRetry"_s);
        connect(m_retry, &QPushButton::clicked, this, [this] { m_controller.refresh(); });
        column->addWidget(m_retry, 0, Qt::AlignCenter);
        column->addStretch(1);
    } else if (next == u"intro"_s) {
        m_page = buildIntro();
    } else {
        m_page = buildMonitor(read.value().settings);
    }
    m_layout->addWidget(m_page);
}

QWidget *TransferMonitorScreen::buildIntro()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *page = new QWidget(this);
    auto *outer = new QHBoxLayout(page);
    auto *box = new QWidget(page);
    box->setMaximumWidth(420);
    auto *column = new QVBoxLayout(box);
    column->addStretch(1);
    auto *bell = new QLabel(box);
    bell->setPixmap(lineIconPixmap(LineIcon::bellActive, colors.primary, 56));
    bell->setAlignment(Qt::AlignCenter);
    column->addWidget(bell);
    QLabel *heading =
        monitorText(u"Verify bank transfers automatically"_s, u"headlineSmall"_s, box);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    QLabel *text = monitorText(
        u"When a customer pays by transfer, your phone already shows a \"Funds Received\" alert "
        u"from the bank app. The monitor records those alerts here so you can confirm payments "
        u"without checking the bank app."_s,
        u"bodyMedium"_s, box, true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    m_setUp = makeButton(ButtonKind::filled, lineIcon(LineIcon::star, colors.onPrimary),
                         u"Set up in 2 minutes"_s, box);
    m_setUp->setObjectName(u"transferMonitorSetUp"_s);
    connect(m_setUp, &QPushButton::clicked, this,
            [this] { m_tasks.start(startSetup(false), u"[TransferMonitor] set up"_s); });
    column->addWidget(m_setUp, 0, Qt::AlignCenter);
    QLabel *note = monitorText(u"Supports BML app notifications on Android. Contact Kelvra support "
                               u"for help with iPhone setup."_s,
                               u"bodySmall"_s, box, true);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    column->addStretch(1);
    outer->addStretch(1);
    outer->addWidget(box);
    outer->addStretch(1);
    return page;
}

QWidget *TransferMonitorScreen::buildMonitor(const TransferMonitorSettings &settings)
{
    const ColorScheme &colors = appliedTheme().colors();
    const bool restaurant = m_controller.isRestaurant();
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget(scroll);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    // The status card.
    QFrame *status = monitorCard(inner, u"transferStatusCard"_s);
    auto *card = new QVBoxLayout(status);
    auto *head = new QHBoxLayout;
    auto *bell = new QLabel(status);
    bell->setPixmap(lineIconPixmap(LineIcon::bellActive, colors.primary, 22));
    head->addWidget(bell);
    head->addWidget(monitorText(u"Monitor is on"_s, u"titleMedium"_s, status), 1);
    m_turnOff = makeButton(ButtonKind::text, u"Turn off"_s, status);
    m_turnOff->setObjectName(u"transferMonitorTurnOff"_s);
    connect(m_turnOff, &QPushButton::clicked, this, [this, settings] {
        m_tasks.start(disableMonitor(settings), u"[TransferMonitor] turn off"_s);
    });
    head->addWidget(m_turnOff);
    card->addLayout(head);

    auto *modes = new QHBoxLayout;
    m_modes = new SegmentedButtons(status);
    m_modes->setObjectName(u"transferModeSegments"_s);
    const QList<std::pair<QString, QString>> segments =
        restaurant ? QList<std::pair<QString, QString>>{{u"record"_s, u"Record only"_s},
                                                        {u"auto"_s, u"Suggest at checkout"_s}}
                   : QList<std::pair<QString, QString>>{{u"record"_s, u"Record only"_s},
                                                        {u"auto"_s, u"Auto-match"_s}};
    for (const auto &[mode, label] : segments) {
        // The retail segments carry the check list and the lightning bolt; the restaurant's none.
        QPushButton *segment = m_modes->addSegment(
            mode, label,
            restaurant ? QIcon()
                       : lineIcon(mode == u"auto"_s ? LineIcon::bolt : LineIcon::assignment,
                                  colors.primary));
        segment->setObjectName(u"transferModeSegment"_s);
        m_modeButtons << segment;
    }
    m_modes->setSelected(settings.mode());
    connect(m_modes, &SegmentedButtons::chosen, this, [this, settings](const QString &mode) {
        m_tasks.start(save(settings.copyWith({.mode = mode})), u"[TransferMonitor] mode"_s);
    });
    modes->addWidget(m_modes);
    modes->addStretch(1);
    card->addLayout(modes);
    const QString modeNote =
        restaurant
            ? u"Suggestions require cashier confirmation. Alerts are not bank confirmation."_s
            : m_controller.autoModeLine(settings);
    if (!modeNote.isEmpty()) {
        m_modeNote = monitorText(modeNote, u"bodySmall"_s, status, true);
        m_modeNote->setObjectName(u"transferModeNote"_s);
        card->addWidget(m_modeNote);
    }

    // The switch row: the title over its muted subtitle, the switch at the end.
    auto *verifyRow = new QHBoxLayout;
    auto *verifyTexts = new QVBoxLayout;
    verifyTexts->setSpacing(2);
    QLabel *verifyTitle = monitorText(u"Verify at POS checkout"_s, u"bodyLarge"_s, status);
    verifyTexts->addWidget(verifyTitle);
    verifyTexts->addWidget(monitorText(
        restaurant
            ? u"Automatically check for alerts when bank transfer is selected. You can still "
              u"check manually when this is off."_s
            : u"Wait for the live bank alert when tendering a transfer sale. Off = cashier "
              u"confirms on trust, as before."_s,
        u"bodySmall"_s, status, true));
    verifyRow->addLayout(verifyTexts, 1);
    m_verify = new SwitchToggle(status);
    m_verify->setObjectName(u"transferVerifySwitch"_s);
    m_verify->setAccessibleName(verifyTitle->text());
    m_verify->setChecked(settings.posDialog());
    connect(m_verify, &QAbstractButton::toggled, this, [this, settings](bool on) {
        m_tasks.start(save(settings.copyWith({.posDialog = on})), u"[TransferMonitor] verify"_s);
    });
    verifyRow->addWidget(m_verify, 0, Qt::AlignVCenter);
    card->addLayout(verifyRow);

    m_lastRow = makeButton(
        ButtonKind::text, lineIcon(LineIcon::edit, colors.onSurface),
        restaurant ? u"Search window\n"_s + TransferMonitorController::windowSubtitle(settings)
                   : u"Amount tolerance\n"_s + m_controller.toleranceSubtitle(settings),
        status);
    m_lastRow->setObjectName(u"transferLastRow"_s);
    m_lastRow->setStyleSheet(u"text-align: left;"_s);
    connect(m_lastRow, &QPushButton::clicked, this, [this, restaurant] {
        m_tasks.start(restaurant ? editWindow() : editTolerance(), u"[TransferMonitor] edit"_s);
    });
    card->addWidget(m_lastRow);
    column->addWidget(status);

    // The capture phones.
    QFrame *devices = monitorCard(inner, u"transferDevicesCard"_s);
    m_devicesLayout = new QVBoxLayout(devices);
    auto *devicesHead = new QHBoxLayout;
    devicesHead->addWidget(monitorText(u"Capture phones"_s, u"titleMedium"_s, devices), 1);
    m_addPhone =
        makeButton(ButtonKind::text, lineIcon(LineIcon::plus, colors.primary), u"Add"_s, devices);
    m_addPhone->setObjectName(u"transferAddPhone"_s);
    connect(m_addPhone, &QPushButton::clicked, this,
            [this] { m_tasks.start(startSetup(true), u"[TransferMonitor] add phone"_s); });
    devicesHead->addWidget(m_addPhone);
    m_devicesLayout->addLayout(devicesHead);
    m_devicesState = monitorText(QString(), u"bodySmall"_s, devices, true);
    m_devicesState->setObjectName(u"transferDevicesState"_s);
    m_devicesLayout->addWidget(m_devicesState);
    column->addWidget(devices);
    m_watches.push_back(m_container.listen(transferIngestDevicesProvider,
                                           [this](auto, auto) { rebuildDevices(); }));

    m_transfers = new IncomingTransfersView(m_container, std::nullopt, inner);
    column->addWidget(m_transfers);
    column->addStretch(1);
    scroll->setWidget(inner);
    auto *pull = new PullToRefreshWatcher(scroll);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this,
            [this] { m_controller.refresh(); });
    rebuildDevices();
    return scroll;
}

void TransferMonitorScreen::rebuildDevices()
{
    if (!m_devicesLayout)
        return;
    for (QWidget *row : m_deviceRows) {
        m_devicesLayout->removeWidget(row);
        delete row;
    }
    m_deviceRows.clear();
    const AsyncValue<QList<TransferIngestDeviceModel>> devices =
        m_container.read(transferIngestDevicesProvider);
    QString state;
    if (devices.hasValue() && devices.value().isEmpty())
        state = u"No capture phone paired yet."_s;
    else if (!devices.hasValue() && devices.hasError())
        state = u"Failed to load devices"_s;
    else if (!devices.hasValue())
        state = u"Loading…"_s;
    m_devicesState->setText(state);
    m_devicesState->setHidden(state.isEmpty());
    if (!devices.hasValue())
        return;
    const ColorScheme &colors = appliedTheme().colors();
    const QDateTime now = m_container.read(clockProvider)->now();
    for (const TransferIngestDeviceModel &device : devices.value()) {
        auto *row = new QWidget(m_devicesState->parentWidget());
        row->setObjectName(u"transferDeviceRow"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *icon = new QLabel(row);
        icon->setObjectName(u"transferDeviceIcon"_s);
        const LineIcon phone = transferDeviceIcon(device);
        icon->setPixmap(lineIconPixmap(phone, colors.onSurface, 22));
        icon->setProperty("lineIcon", static_cast<int>(phone));
        line->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->addWidget(monitorText(device.name, u"bodyLarge"_s, row));
        texts->addWidget(monitorText(device.lastSeenAt
                                         ? u"Last alert: "_s + relativeTime(*device.lastSeenAt, now)
                                         : u"No alerts received yet"_s,
                                     u"bodySmall"_s, row, true));
        line->addLayout(texts, 1);
        QPushButton *unpair = makeButton(
            ButtonKind::text, lineIcon(LineIcon::blocked, colors.onSurface), QString(), row);
        unpair->setObjectName(u"transferUnpair"_s);
        unpair->setToolTip(u"Unpair"_s);
        connect(unpair, &QPushButton::clicked, this,
                [this, device] { m_tasks.start(revoke(device), u"[TransferMonitor] unpair"_s); });
        line->addWidget(unpair);
        m_devicesLayout->addWidget(row);
        m_deviceRows << row;
    }
}

QCoro::Task<> TransferMonitorScreen::save(TransferMonitorSettings settings)
{
    const TaskScope::Token life = m_tasks.token();
    try {
        auto saving = m_controller.saveSettings(std::move(settings));
        co_await std::move(saving);
    } catch (...) {
        if (life)
            notice(u"Failed to update settings: "_s + failureSentence(std::current_exception()));
    }
}

QCoro::Task<> TransferMonitorScreen::disableMonitor(TransferMonitorSettings settings)
{
    const TaskScope::Token life = m_tasks.token();
    auto asking = confirm(this, u"Turn off transfer monitor?"_s,
                          u"Captured transfers are kept, but new bank alerts will no longer be "
                          u"recorded."_s,
                          u"Turn off"_s, u"Cancel"_s);
    const bool sure = co_await std::move(asking);
    if (!sure || !life)
        co_return;
    try {
        auto turning = m_controller.turnOff(std::move(settings));
        co_await std::move(turning);
    } catch (...) {
        if (life)
            notice(u"Failed to turn off: "_s + failureSentence(std::current_exception()));
    }
}

QCoro::Task<> TransferMonitorScreen::revoke(TransferIngestDeviceModel device)
{
    const TaskScope::Token life = m_tasks.token();
    try {
        auto revoking = m_controller.revokeDevice(device.id);
        co_await std::move(revoking);
        if (life)
            notice(device.name + u" unpaired."_s);
    } catch (...) {
        if (life)
            notice(u"Failed to unpair: "_s + failureSentence(std::current_exception()));
    }
}

QCoro::Task<> TransferMonitorScreen::startSetup(bool devicesOnly)
{
    const TaskScope::Token life = m_tasks.token();
    const AsyncValue<TransferMonitorSettingsRead> read =
        m_container.read(transferMonitorSettingsProvider);
    if (!read.hasValue() || m_flow)
        co_return;
    m_flow = new TransferSetupFlow(m_container, read.value().settings, read.value().ingestUrl,
                                   devicesOnly, window());
    const QPointer<TransferSetupFlow> flow = m_flow;
    const int result = co_await showModal(flow);
    if (flow)
        flow->deleteLater();
    if (life && result == QDialog::Accepted)
        m_controller.refresh();
}

QCoro::Task<> TransferMonitorScreen::editTolerance()
{
    const TaskScope::Token life = m_tasks.token();
    const AsyncValue<TransferMonitorSettingsRead> read =
        m_container.read(transferMonitorSettingsProvider);
    if (!read.hasValue())
        co_return;
    const TransferMonitorSettings settings = read.value().settings;
    QPointer<TransferValueDialog> dialog = new TransferValueDialog(
        u"Amount tolerance"_s, QString(), m_controller.currency() + QLatin1Char(' '),
        TransferMonitorController::toleranceFieldText(settings),
        u"Transfers within this difference of an order total can be matched manually. "
        u"Auto-match always requires the exact amount."_s,
        this);
    connect(dialog->saveButton(), &QPushButton::clicked, dialog, &QDialog::accept);
    const int result = co_await showModal(dialog);
    if (!dialog)
        co_return;
    const QString text = dialog->field()->text();
    dialog->deleteLater();
    if (result != QDialog::Accepted || !life)
        co_return;
    // A negative or unreadable tolerance changes nothing.
    if (const std::optional<std::int64_t> cents =
            TransferMonitorController::toleranceCentsOf(text)) {
        auto saving = save(settings.copyWith({.amountToleranceCents = *cents}));
        co_await std::move(saving);
    }
}

QCoro::Task<> TransferMonitorScreen::editWindow()
{
    const TaskScope::Token life = m_tasks.token();
    const AsyncValue<TransferMonitorSettingsRead> read =
        m_container.read(transferMonitorSettingsProvider);
    if (!read.hasValue())
        co_return;
    const TransferMonitorSettings settings = read.value().settings;
    QPointer<TransferValueDialog> dialog = new TransferValueDialog(
        u"Search window"_s, u"Hours before checkout"_s, QString(),
        QString::number(settings.matchWindowHours()),
        u"Enter 1 to 168 hours. Longer windows increase mismatch risk."_s, this);
    auto hours = std::make_shared<std::optional<int>>();
    QDialog *raw = dialog;
    connect(dialog->saveButton(), &QPushButton::clicked, dialog, [raw, dialog, hours] {
        *hours = TransferMonitorController::windowHoursOf(dialog->field()->text());
        if (*hours)
            raw->accept();
        else
            SnackBar::show(raw, TransferMonitorController::windowRefusal(),
                           SnackBarOptions{.duration = std::chrono::seconds(4)});
    });
    const int result = co_await showModal(dialog);
    if (dialog)
        dialog->deleteLater();
    if (result != QDialog::Accepted || !*hours || !life)
        co_return;
    auto saving = save(settings.copyWith({.matchWindowHours = **hours}));
    co_await std::move(saving);
}

} // namespace kelvra

#include "moc_transfer_monitor_screen.cpp"
