#include "features/restaurant/guests/ui/waitlist_screen.h"

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/common/ui/service_board_parts.h"
#include "features/restaurant/guests/state/waitlist_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/held_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/page_state_view.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra {

WaitlistAddDialog::WaitlistAddDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"WaitlistAddDialog"_s);
    setWindowTitle(u"Add to Waitlist"_s);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(u"Add to Waitlist"_s, u"titleLarge"_s, this));
    auto *form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"waitlistAddName"_s);
    form->addRow(u"Guest name"_s, m_name);
    m_partySize = new QLineEdit(u"2"_s, this);
    m_partySize->setObjectName(u"waitlistAddPartySize"_s);
    m_partySize->setInputMethodHints(Qt::ImhDigitsOnly);
    form->addRow(u"Party size"_s, m_partySize);
    m_phone = new QLineEdit(this);
    m_phone->setObjectName(u"waitlistAddPhone"_s);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    form->addRow(u"Phone (optional)"_s, m_phone);
    m_note = new QLineEdit(this);
    m_note->setObjectName(u"waitlistAddNote"_s);
    form->addRow(u"Note (optional)"_s, m_note);
    column->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_add = makeButton(ButtonKind::filled, u"Add"_s, this);
    m_add->setObjectName(u"waitlistAddConfirm"_s);
    connect(m_add, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_add);
    column->addLayout(buttons);
}

WaitlistSeatDialog::WaitlistSeatDialog(const QString &guestName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"WaitlistSeatDialog"_s);
    setWindowTitle(u"Seat "_s + guestName);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(u"Seat "_s + guestName, u"titleLarge"_s, this));
    column->addWidget(plainLabel(u"Table ID / number"_s, this));
    m_table = new QLineEdit(this);
    m_table->setObjectName(u"waitlistSeatTable"_s);
    column->addWidget(m_table);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_seat = makeButton(ButtonKind::filled, u"Seat"_s, this);
    m_seat->setObjectName(u"waitlistSeatConfirm"_s);
    connect(m_seat, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_seat);
    column->addLayout(buttons);
}

WaitlistScreen::WaitlistScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"WaitlistScreen"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(this);
    bar->setObjectName(u"waitlistAppBar"_s);
    bar->addTitle(u"Waitlist"_s);
    m_refresh = addRefreshButton(bar, u"waitlistRefresh"_s);
    connect(m_refresh, &QToolButton::clicked, this,
            [this] { m_tasks.start(holder()->load(), u"waitlist load"_s); });
    m_refreshRing = addRefreshRing(m_refresh, u"waitlistRefreshRing"_s);
    column->addWidget(bar);

    m_error = new RestaurantErrorBand(u"waitlist"_s, this);
    connect(m_error->closeButton(), &QToolButton::clicked, this,
            [this] { holder()->clearError(); });
    column->addWidget(m_error);

    m_body = new PageStateView(this);
    m_body->setObjectName(u"waitlistBody"_s);
    QLabel *empty = styledPlainLabel(u"Waitlist is empty"_s, u"bodyLarge"_s);
    empty->setObjectName(u"waitlistEmpty"_s);
    m_body->setPage(PageState::empty, centredPage(empty));
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *rows = new QWidget;
    m_cards = new QVBoxLayout(rows);
    m_cards->setContentsMargins(16, 16, 16, 16);
    m_cards->setSpacing(8);
    m_cards->addStretch(1);
    scroll->setWidget(rows);
    m_body->setPage(PageState::list, scroll);
    column->addWidget(m_body, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 16);
    bottom->addStretch(1);
    m_add = makeButton(ButtonKind::filled,
                       lineIcon(LineIcon::personAdd, appliedTheme().colors().onPrimary),
                       u"Add to Waitlist"_s, this);
    m_add->setObjectName(u"waitlistAdd"_s);
    connect(m_add, &QPushButton::clicked, this, [this] { openAdd(); });
    bottom->addWidget(m_add);
    column->addLayout(bottom);

    m_state = m_container.listen(
        waitlistProvider, [this](const WaitlistState *, const WaitlistState &) { present(); });
    present();
    loadSoon(this, WhenHidden::load,
             [this] { m_tasks.start(holder()->load(), u"waitlist load"_s); });
}

WaitlistScreen::~WaitlistScreen()
{
    m_tasks.end();
    m_state.close();
}

std::shared_ptr<WaitlistNotifier> WaitlistScreen::holder() const
{
    return m_container.notifier(waitlistProvider);
}

QList<QWidget *> WaitlistScreen::cards() const
{
    QList<QWidget *> out;
    for (int i = 0; i < m_cards->count(); ++i) {
        if (QWidget *widget = m_cards->itemAt(i)->widget();
            widget && !widget->property("gone").toBool())
            out << widget;
    }
    return out;
}

void WaitlistScreen::present()
{
    const WaitlistState state = m_container.read(waitlistProvider);
    showRefreshing(m_refresh, m_refreshRing, state.isLoading);
    m_error->showError(state.error);
    while (m_cards->count() > 1) {
        QLayoutItem *item = m_cards->takeAt(0);
        if (QWidget *widget = item->widget()) {
            widget->setProperty("gone", true);
            widget->deleteLater();
        }
        delete item;
    }
    int position = 0;
    for (const WaitlistPageEntry &entry : state.entries)
        m_cards->insertWidget(m_cards->count() - 1, card(entry, ++position));
    m_body->setState(state.entries.isEmpty() ? PageState::empty : PageState::list);
}

QWidget *WaitlistScreen::card(const WaitlistPageEntry &entry, int position)
{
    auto *card = new QFrame;
    card->setObjectName(u"waitlistCard"_s);
    card->setProperty("card", true);
    auto *line = new QHBoxLayout(card);
    QLabel *badge = plainLabel(QString::number(position), card);
    badge->setObjectName(u"waitlistCardPosition"_s);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(32, 32);
    line->addWidget(badge);
    auto *texts = new QVBoxLayout;
    QLabel *name = styledPlainLabel(entry.guestName, u"titleMedium"_s, card);
    name->setObjectName(u"waitlistCardName"_s);
    texts->addWidget(name);
    QLabel *detail = plainLabel(WaitlistNotifier::cardLine(entry), card);
    detail->setObjectName(u"waitlistCardLine"_s);
    texts->addWidget(detail);
    line->addLayout(texts, 1);
    const ColorScheme &colors = appliedTheme().colors();
    if (entry.notified) {
        QLabel *chip = plainLabel(u"Notified"_s, card);
        chip->setObjectName(u"waitlistCardNotified"_s);
        line->addWidget(chip);
    }
    // A party the server sent without an id has nothing to act on.
    const bool actionable = !entry.id.isEmpty();
    if (!entry.notified) {
        QPushButton *notify = makeButton(
            ButtonKind::text, lineIcon(LineIcon::message, colors.primary), u"Notify"_s, card);
        notify->setObjectName(u"waitlistCardNotify"_s);
        notify->setEnabled(actionable);
        const QString id = entry.id;
        connect(notify, &QPushButton::clicked, this,
                [this, id] { m_tasks.start(holder()->notify(id), u"waitlist notify"_s); });
        line->addWidget(notify);
    }
    QPushButton *seat = makeButton(
        ButtonKind::text, lineIcon(LineIcon::restaurantTable, colors.primary), u"Seat"_s, card);
    seat->setObjectName(u"waitlistCardSeat"_s);
    seat->setEnabled(actionable);
    connect(seat, &QPushButton::clicked, this, [this, entry] { openSeat(entry); });
    line->addWidget(seat);
    QPushButton *remove =
        makeButton(ButtonKind::text, lineIcon(LineIcon::close, colors.primary), u"Remove"_s, card);
    remove->setObjectName(u"waitlistCardRemove"_s);
    remove->setEnabled(actionable);
    const QString id = entry.id;
    connect(remove, &QPushButton::clicked, this,
            [this, id] { m_tasks.start(holder()->removeEntry(id), u"waitlist remove"_s); });
    line->addWidget(remove);
    return card;
}

void WaitlistScreen::openAdd()
{
    const auto adding = [](QPointer<WaitlistScreen> screen) -> QCoro::Task<> {
        HeldDialog dialog(new WaitlistAddDialog(screen));
        const int result = co_await showModal(dialog.get());
        if (!screen || !dialog || result != QDialog::Accepted)
            co_return;
        const std::shared_ptr<WaitlistNotifier> held = screen->holder();
        co_await held->addFromDialog(dialog->nameField()->text(), dialog->partySizeField()->text(),
                                     dialog->phoneField()->text(), dialog->noteField()->text());
    };
    m_tasks.start(adding(QPointer<WaitlistScreen>(this)), u"waitlist add"_s);
}

void WaitlistScreen::openSeat(const WaitlistPageEntry &entry)
{
    const auto seating = [](QPointer<WaitlistScreen> screen, QString id,
                            QString guest) -> QCoro::Task<> {
        HeldDialog dialog(new WaitlistSeatDialog(guest, screen));
        const int result = co_await showModal(dialog.get());
        if (!screen || !dialog || result != QDialog::Accepted)
            co_return;
        const QString table = dialog->tableField()->text().trimmed();
        if (table.isEmpty())
            co_return;
        const std::shared_ptr<WaitlistNotifier> held = screen->holder();
        co_await held->seat(id, table);
    };
    m_tasks.start(seating(QPointer<WaitlistScreen>(this), entry.id, entry.guestName),
                  u"waitlist seat"_s);
}

} // namespace kelvra
