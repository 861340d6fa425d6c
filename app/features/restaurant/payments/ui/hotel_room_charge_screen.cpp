#include "features/restaurant/payments/ui/hotel_room_charge_screen.h"

#include "features/restaurant/payments/state/hotel_room_charge_controller.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kHotelChargeColumnWidth = 640;

// A coloured card: an optional icon beside a column of plain texts.
QFrame *hotelChargeCard(const QString &name, const QColor &back, const QColor &fore,
                        QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(name);
    card->setStyleSheet(u"QFrame#%1 { background-color: %2; border-radius: 12px; } "
                        "QFrame#%1 QLabel { color: %3; }"_s.arg(name, back.name(), fore.name()));
    return card;
}

QLabel *hotelChargeIcon(LineIcon icon, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, colour, 24, parent->devicePixelRatioF()));
    label->setAlignment(Qt::AlignTop);
    return label;
}

// A ring drawn over the middle of `button` while it works.
ProgressRing *hotelChargeRing(QPushButton *button)
{
    auto *ring = new ProgressRing(18, 2.0, QColor(), button);
    ring->hide();
    return ring;
}

void hotelChargeCentre(ProgressRing *ring, QPushButton *button)
{
    ring->move(12, (button->height() - ring->height()) / 2);
}

void hotelChargeSync(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

} // namespace

HotelRoomChargeScreen::HotelRoomChargeScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"hotelRoomChargeScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new AppBar(this, {.margins = {16, 8, 8, 8}});
    bar->addTitle(u"Hotel Room Charge"_s);
    outer->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"hotelChargeScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    auto *centring = new QHBoxLayout(page);
    centring->setContentsMargins(16, 16, 16, 16);
    auto *body = new QWidget(page);
    // As wide as the page allows up to the column's width, centred.
    body->setMaximumWidth(kHotelChargeColumnWidth);
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centring->addStretch(1);
    centring->addWidget(body, 100);
    centring->addStretch(1);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);

    m_errorCard = hotelChargeCard(u"hotelChargeError"_s, colors.error, colors.onError, body);
    auto *errorRow = new QHBoxLayout(m_errorCard);
    errorRow->setContentsMargins(16, 12, 16, 12);
    errorRow->addWidget(hotelChargeIcon(LineIcon::error, colors.onError, m_errorCard));
    m_errorText = plainLabel(QString(), m_errorCard);
    m_errorText->setObjectName(u"hotelChargeErrorText"_s);
    m_errorText->setWordWrap(true);
    errorRow->addWidget(m_errorText, 1);
    column->addWidget(m_errorCard);

    m_uncertainCard = hotelChargeCard(u"hotelChargeUncertain"_s, colors.secondaryContainer,
                                      colors.onSecondaryContainer, body);
    auto *uncertainRow = new QHBoxLayout(m_uncertainCard);
    uncertainRow->setContentsMargins(16, 12, 16, 12);
    uncertainRow->addWidget(
        hotelChargeIcon(LineIcon::warning, colors.onSecondaryContainer, m_uncertainCard));
    auto *uncertainTexts = new QVBoxLayout;
    QLabel *uncertainTitle = plainLabel(u"Charge not confirmed"_s, m_uncertainCard);
    uncertainTitle->setProperty("textStyle", u"titleSmall"_s);
    uncertainTexts->addWidget(uncertainTitle);
    m_uncertainText = plainLabel(QString(), m_uncertainCard);
    m_uncertainText->setObjectName(u"hotelChargeUncertainText"_s);
    m_uncertainText->setWordWrap(true);
    uncertainTexts->addWidget(m_uncertainText);
    uncertainRow->addLayout(uncertainTexts, 1);
    column->addWidget(m_uncertainCard);

    m_confirmationCard =
        hotelChargeCard(u"hotelChargePosted"_s, colors.tertiary, colors.onTertiary, body);
    auto *postedRow = new QHBoxLayout(m_confirmationCard);
    postedRow->setContentsMargins(16, 12, 16, 12);
    postedRow->addWidget(
        hotelChargeIcon(LineIcon::checkCircle, colors.onTertiary, m_confirmationCard));
    auto *postedTexts = new QVBoxLayout;
    QLabel *postedTitle = plainLabel(u"Charge posted"_s, m_confirmationCard);
    postedTitle->setProperty("textStyle", u"titleSmall"_s);
    postedTexts->addWidget(postedTitle);
    m_confirmationText = plainLabel(QString(), m_confirmationCard);
    m_confirmationText->setObjectName(u"hotelChargeConfirmation"_s);
    m_confirmationText->setWordWrap(true);
    postedTexts->addWidget(m_confirmationText);
    postedRow->addLayout(postedTexts, 1);
    column->addWidget(m_confirmationCard);

    auto *lookupCard = new QFrame(body);
    lookupCard->setObjectName(u"hotelChargeLookup"_s);
    lookupCard->setProperty("card", true);
    auto *lookupColumn = new QVBoxLayout(lookupCard);
    lookupColumn->setContentsMargins(16, 16, 16, 16);
    lookupColumn->setSpacing(10);
    QLabel *heading = plainLabel(u"Guest Lookup"_s, lookupCard);
    heading->setProperty("textStyle", u"titleMedium"_s);
    lookupColumn->addWidget(heading);
    const auto field = [](const QString &label, const QString &name, QWidget *parent,
                          QVBoxLayout *into) {
        QLabel *caption = plainLabel(label, parent);
        caption->setProperty("textStyle", u"labelMedium"_s);
        into->addWidget(caption);
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(name);
        edit->setPlaceholderText(label);
        edit->setAccessibleName(label);
        into->addWidget(edit);
        return edit;
    };
    m_room = field(u"Room Number"_s, u"hotelChargeRoom"_s, lookupCard, lookupColumn);
    m_lastName =
        field(u"Last Name (optional)"_s, u"hotelChargeLastName"_s, lookupCard, lookupColumn);
    m_lookup = makeButton(ButtonKind::filled, lineIcon(LineIcon::search, colors.onPrimary),
                          u"Look Up Guest"_s, lookupCard);
    m_lookup->setObjectName(u"hotelChargeLookupButton"_s);
    m_lookupRing = hotelChargeRing(m_lookup);
    lookupColumn->addWidget(m_lookup, 0, Qt::AlignLeft);
    column->addWidget(lookupCard);

    m_guestCard = hotelChargeCard(u"hotelChargeGuest"_s, colors.primaryContainer,
                                  colors.onPrimaryContainer, body);
    auto *guestColumn = new QVBoxLayout(m_guestCard);
    guestColumn->setContentsMargins(16, 16, 16, 16);
    guestColumn->setSpacing(8);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(hotelChargeIcon(LineIcon::person, colors.onPrimaryContainer, m_guestCard));
    m_guestName = plainLabel(QString(), m_guestCard);
    m_guestName->setObjectName(u"hotelChargeGuestName"_s);
    m_guestName->setProperty("textStyle", u"titleMedium"_s);
    nameRow->addWidget(m_guestName, 1);
    guestColumn->addLayout(nameRow);
    m_guestRoom = plainLabel(QString(), m_guestCard);
    m_guestRoom->setObjectName(u"hotelChargeGuestRoom"_s);
    guestColumn->addWidget(m_guestRoom);
    m_guestCheckOut = plainLabel(QString(), m_guestCard);
    m_guestCheckOut->setObjectName(u"hotelChargeGuestCheckOut"_s);
    guestColumn->addWidget(m_guestCheckOut);
    m_order = field(u"Order ID"_s, u"hotelChargeOrder"_s, m_guestCard, guestColumn);
    m_post = makeButton(ButtonKind::filled,
                        lineIcon(LineIcon::longReceipt, colors.onPrimary, colors.outline),
                        u"Post Charge to Room"_s, m_guestCard);
    m_post->setObjectName(u"hotelChargePostButton"_s);
    m_postRing = hotelChargeRing(m_post);
    guestColumn->addWidget(m_post, 0, Qt::AlignLeft);
    column->addWidget(m_guestCard);
    column->addStretch(1);

    HotelRoomChargeController::Ui ui;
    ui.changed = [this] { render(); };
    m_controller = std::make_unique<HotelRoomChargeController>(container, std::move(ui));

    connect(m_room, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller->setRoomNumber(text); });
    connect(m_lastName, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller->setLastName(text); });
    connect(m_order, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller->setOrderId(text); });
    connect(m_lookup, &QPushButton::clicked, this, [this] { m_controller->lookup(); });
    connect(m_post, &QPushButton::clicked, this, [this] { m_controller->post(); });
    render();
}

HotelRoomChargeScreen::~HotelRoomChargeScreen() = default;

void HotelRoomChargeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // After the layout has given the cards their new width.
    QTimer::singleShot(0, this, &HotelRoomChargeScreen::fitWrappedTexts);
}

void HotelRoomChargeScreen::fitWrappedTexts()
{
    for (QLabel *text : {m_errorText, m_uncertainText, m_confirmationText}) {
        if (text->width() > 0)
            text->setMinimumHeight(text->heightForWidth(text->width()));
    }
}

void HotelRoomChargeScreen::render()
{
    const HotelRoomChargeController &c = *m_controller;
    hotelChargeSync(m_room, c.roomNumber());
    hotelChargeSync(m_lastName, c.lastName());
    hotelChargeSync(m_order, c.orderId());

    m_errorCard->setVisible(c.error().has_value());
    m_errorText->setText(c.error().value_or(QString()));
    m_uncertainCard->setVisible(c.uncertain().has_value());
    m_uncertainText->setText(c.uncertain().value_or(QString()));
    m_confirmationCard->setVisible(c.confirmation().has_value());
    m_confirmationText->setText(c.confirmation().value_or(QString()));

    m_lookup->setEnabled(c.canLookUp());
    m_lookupRing->setVisible(c.isLookingUp());
    hotelChargeCentre(m_lookupRing, m_lookup);

    m_guestCard->setVisible(c.showsGuest());
    m_guestName->setText(c.guestName());
    m_guestRoom->setText(c.guestRoomLine());
    m_guestRoom->setVisible(!c.guestRoomLine().isEmpty());
    m_guestCheckOut->setText(c.guestCheckOutLine());
    m_guestCheckOut->setVisible(!c.guestCheckOutLine().isEmpty());
    m_order->setEnabled(!c.isPosting());
    m_post->setEnabled(c.canPost());
    m_postRing->setVisible(c.isPosting());
    hotelChargeCentre(m_postRing, m_post);
    QTimer::singleShot(0, this, &HotelRoomChargeScreen::fitWrappedTexts);
}

} // namespace kelvra

#include "moc_hotel_room_charge_screen.cpp"
