#include "features/register/ui/register_top_bars.h"

#include "data/models/staff_model.h"
#include "data/models/store_model.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "services/scale_service.h"
#include "session/selected_location_notifier.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/progress_ring.h"
#include "ui_common/shell/connectivity_indicator.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kRegisterChipHeight = 44;
constexpr int kRegisterCompactHeight = 36;
constexpr int kRegisterLocationWidth = 240;
constexpr int kRegisterCompactLocationWidth = 170;
constexpr int kRegisterIconSize = 20;

QLabel *registerIconLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFixedSize(kRegisterIconSize, kRegisterIconSize);
    return label;
}

void setRegisterIcon(QLabel *label, LineIcon icon, QColor color)
{
    label->setPixmap(lineIconPixmap(icon, color, kRegisterIconSize, label->devicePixelRatioF()));
}

QLabel *registerChipText(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void registerChipLook(QPushButton *chip, QColor colour)
{
    chip->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px;"
                       " background: %2; padding: 0 8px; }"
                       " QLabel { color: %1; background: transparent; }")
            .arg(colour.name(),
                 QColor(colour.red(), colour.green(), colour.blue(), 24).name(QColor::HexArgb)));
}

} // namespace

QString registerCurrency(ProviderContainer &container)
{
    const AuthState auth = container.read(sessionContextProvider);
    if (auth.selectedStore() && auth.selectedStore()->currency() &&
        !auth.selectedStore()->currency()->isEmpty())
        return *auth.selectedStore()->currency();
    return QString::fromLatin1(kDefaultCurrency);
}

// ---- Scan button

RegisterScanButton::RegisterScanButton(bool compact, int height, QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(compact ? u"posCompactScanButton"_s : u"posScanButton"_s);
    setButtonKind(this, ButtonKind::outlined);
    setAccessibleName(u"Scan"_s);
    setAutoDefault(false);
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(height);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 12, 0);
    row->setSpacing(6);
    m_icon = registerIconLabel(this);
    setRegisterIcon(m_icon, LineIcon::barcodeScanner, appliedTheme().colors().primary);
    row->addWidget(m_icon);
    m_spinner = new ProgressRing(16, 2.0, QColor(), this);
    m_spinner->setObjectName(u"posScanSpinner"_s);
    m_spinner->hide();
    row->addWidget(m_spinner);
    QLabel *text = registerChipText(this);
    text->setText(u"Scan"_s);
    text->setStyleSheet(
        u"color: %1; background: transparent;"_s.arg(appliedTheme().colors().primary.name()));
    row->addWidget(text);
    setMinimumWidth(row->sizeHint().width());
    setScanState(false, false);
}

void RegisterScanButton::setScanState(bool busy, bool ready)
{
    m_busy = busy;
    m_ready = ready;
    m_icon->setVisible(!busy);
    m_spinner->setVisible(busy);
    setEnabled(!busy && ready);
}

// ---- Location chip

LocationIndicator::LocationIndicator(ProviderContainer &container, bool compact, QWidget *parent)
    : QPushButton(parent)
    , m_container(container)
    , m_compact(compact)
{
    setObjectName(u"posLocationIndicator"_s);
    setAutoDefault(false);
    setFocusPolicy(Qt::NoFocus);
    setMaximumWidth(compact ? kRegisterCompactLocationWidth : kRegisterLocationWidth);
    setFixedHeight(compact ? kRegisterCompactHeight : kRegisterChipHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 6, 0);
    row->setSpacing(4);
    m_icon = registerIconLabel(this);
    row->addWidget(m_icon);
    m_label = registerChipText(this);
    m_label->setObjectName(u"posLocationName"_s);
    m_label->setMinimumWidth(20);
    row->addWidget(m_label, 1);
    m_arrow = registerIconLabel(this);
    row->addWidget(m_arrow);

    const auto changed = [this](const auto *, const auto &) { refresh(); };
    m_session = m_container.listen(hasOpenSessionProvider, changed);
    m_locations = m_container.listen(locationsProvider, changed);
    m_selected = m_container.listen(selectedLocationProvider, changed);
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_canChange)
            openLocationMenu();
    });
    refresh();
}

LocationIndicator::~LocationIndicator()
{
    m_session.close();
    m_locations.close();
    m_selected.close();
}

void LocationIndicator::refresh()
{
    m_locked = m_container.read(hasOpenSessionProvider);
    const AsyncValue<QList<LocationModel>> locations = m_container.read(locationsProvider);
    m_list = locations.valueOrNull() ? *locations.valueOrNull() : QList<LocationModel>();
    m_selection = m_container.read(selectedLocationProvider);
    m_canChange = !m_locked && m_list.size() > 1;
    m_name = m_selection ? m_selection->name() : u"No location"_s;

    const QColor colour(m_selection ? register_colors::teal : register_colors::orange);
    setRegisterIcon(m_icon, m_locked ? LineIcon::lock : LineIcon::warehouse, colour);
    setRegisterIcon(m_arrow, LineIcon::dropDown, colour);
    m_arrow->setVisible(m_canChange);
    const int room = maximumWidth() - 16 - kRegisterIconSize * (m_canChange ? 2 : 1) - 8;
    m_label->setText(m_label->fontMetrics().elidedText(m_name, Qt::ElideRight, room));
    registerChipLook(this, colour);
    setCursor(m_canChange ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A button's own size hint knows nothing of the labels laid inside it.
    setMinimumWidth(qMin(maximumWidth(), layout()->sizeHint().width()));

    if (m_locked)
        setToolTip(u"Location locked by open session: "_s +
                   (m_selection ? m_selection->name() : u"unknown"_s));
    else if (!m_selection)
        setToolTip(u"No inventory location selected"_s);
    else if (m_canChange)
        setToolTip(u"Tap to change inventory location ("_s + m_name + u")"_s);
    else
        setToolTip(u"Inventory location: "_s + m_name);
}

void LocationIndicator::openLocationMenu()
{
    if (!m_canChange || m_menu)
        return;
    auto *menu = new QMenu(this);
    menu->setObjectName(u"posLocationMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(u"QMenu::item { min-height: 48px; padding: 0 16px 0 8px; }"_s);
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const LocationModel &location : m_list) {
        QAction *entry = menu->addAction(location.name());
        entry->setCheckable(true);
        entry->setChecked(m_selection && m_selection->id() == location.id());
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, location] {
            auto holder = m_container.notifier(selectedLocationProvider);
            [](std::shared_ptr<SelectedLocationNotifier> notifier,
               LocationModel chosen) -> QCoro::Task<> {
                try {
                    co_await notifier->selectLocation(std::move(chosen));
                } catch (...) {
                    // Kept in the state; only storing it on the device failed.
                }
            }(std::move(holder), location);
        });
    }
    m_menu = menu;
    connect(menu, &QObject::destroyed, this, [this] { m_menu = nullptr; });
    connect(menu, &QMenu::aboutToHide, menu, &QMenu::close);
    menu->popup(mapToGlobal(QPoint(0, height())));
}

// ---- Session chip

SessionIndicator::SessionIndicator(ProviderContainer &container, bool compact, QWidget *parent)
    : QPushButton(parent)
    , m_container(container)
    , m_compact(compact)
{
    setObjectName(compact ? u"posCompactSessionIndicator"_s : u"posSessionIndicator"_s);
    setAutoDefault(false);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(compact ? kRegisterCompactHeight : kRegisterChipHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 6, 0);
    row->setSpacing(4);
    m_icon = registerIconLabel(this);
    row->addWidget(m_icon);
    if (!compact) {
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        m_title = registerChipText(this);
        m_title->setObjectName(u"posSessionTitle"_s);
        QFont bold = m_title->font();
        bold.setBold(true);
        m_title->setFont(bold);
        texts->addWidget(m_title);
        m_balance = registerChipText(this);
        m_balance->setObjectName(u"posSessionBalance"_s);
        QFont small = m_balance->font();
        if (small.pointSizeF() > 0)
            small.setPointSizeF(small.pointSizeF() * 0.85);
        else if (small.pixelSize() > 0)
            small.setPixelSize(qMax(9, small.pixelSize() * 85 / 100));
        m_balance->setFont(small);
        texts->addWidget(m_balance);
        row->addLayout(texts);
    }
    m_arrow = registerIconLabel(this);
    row->addWidget(m_arrow);
    const auto changed = [this](const auto *, const auto &) { refresh(); };
    m_session = m_container.listen(sessionProvider, changed);
    m_auth = m_container.listen(sessionContextProvider, changed);
    refresh();
}

SessionIndicator::~SessionIndicator()
{
    m_session.close();
    m_auth.close();
}

QString SessionIndicator::titleText() const
{
    return m_open ? u"Session"_s : u"No Session"_s;
}

QString SessionIndicator::balanceText() const
{
    return m_balance && m_balance->isVisibleTo(const_cast<SessionIndicator *>(this))
               ? m_balance->text()
               : QString();
}

void SessionIndicator::refresh()
{
    const SessionState session = m_container.read(sessionProvider);
    m_open = session.hasOpenSession();
    const QColor colour(m_open ? register_colors::blue : register_colors::orange);
    setRegisterIcon(m_icon, m_open ? LineIcon::longReceipt : LineIcon::warning, colour);
    setRegisterIcon(m_arrow, LineIcon::dropDown, colour);
    registerChipLook(this, colour);
    setToolTip(titleText());
    setAccessibleName(titleText());
    if (m_title) {
        m_title->setText(titleText());
        m_balance->setText(registerCurrency(m_container) + u' ' +
                           QString::number(session.currentBalance(), 'f', 0));
        m_balance->setVisible(m_open);
    }
    setMinimumWidth(layout()->sizeHint().width());
}

// ---- Scale chip

ScaleIndicator::ScaleIndicator(ProviderContainer &container, QWidget *parent)
    : QPushButton(parent)
    , m_container(container)
{
    setObjectName(u"posScaleIndicator"_s);
    setAutoDefault(false);
    setFocusPolicy(Qt::NoFocus);
    setFlat(true);
    setFixedSize(kRegisterChipHeight, kRegisterChipHeight);
    setIconSize(QSize(22, 22));
    m_spinner = new ProgressRing(10, 1.5, QColor(register_colors::orange), this);
    m_spinner->move(kRegisterChipHeight - 14, 4);
    m_spinner->hide();
    m_status = m_container.listen(scaleConnectionStatusProvider,
                                  [this](const AsyncValue<ScaleConnectionStatus> *,
                                         const AsyncValue<ScaleConnectionStatus> &) { refresh(); });
    refresh();
}

ScaleIndicator::~ScaleIndicator()
{
    m_status.close();
}

bool ScaleIndicator::isConnecting() const
{
    return m_statusCode == static_cast<int>(ScaleConnectionStatus::connecting);
}

void ScaleIndicator::refresh()
{
    const AsyncValue<ScaleConnectionStatus> status =
        m_container.read(scaleConnectionStatusProvider);
    const ScaleConnectionStatus *value = status.valueOrNull();
    if (!value || status.hasError()) {
        m_statusCode = -1;
        hide();
        return;
    }
    m_statusCode = static_cast<int>(*value);
    QColor colour(register_colors::grey);
    QString tip = u"Scale disconnected"_s;
    if (*value == ScaleConnectionStatus::connected) {
        colour = QColor(register_colors::green);
        tip = u"Scale connected"_s;
    } else if (*value == ScaleConnectionStatus::connecting) {
        colour = QColor(register_colors::orange);
        tip = u"Connecting to scale..."_s;
    }
    setIcon(lineIcon(LineIcon::speedometer, colour));
    setToolTip(tip);
    m_spinner->setVisible(isConnecting());
    setVisible(true);
}

// ---- Bars

RegisterTopBar::RegisterTopBar(ProviderContainer &container, Form form, QLineEdit *search,
                               bool offersScan, bool offersCustom, QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_form(form)
    , m_offersScan(offersScan)
    , m_offersCustom(offersCustom)
    , m_search(search)
{
    setObjectName(u"posTopBar"_s);
    setProperty("appBar", true);
    setAttribute(Qt::WA_StyledBackground);
    m_auth = m_container.listen(sessionContextProvider,
                                [this](const AuthState *, const AuthState &) { refreshNames(); });
}

RegisterTopBar::~RegisterTopBar()
{
    m_auth.close();
}

void RegisterTopBar::setScanState(bool busy, bool ready)
{
    if (m_scan)
        m_scan->setScanState(busy, ready);
}

void RegisterTopBar::releaseSearchField(QWidget *keeper)
{
    if (m_search && m_search->parentWidget() != keeper) {
        m_search->hide();
        m_search->setParent(keeper);
    }
}

void RegisterTopBar::adoptSearchField(int height, const QString &hint)
{
    m_search->setParent(this);
    m_search->setFixedHeight(height);
    // The theme's field padding leaves a 40 or 44 high field too little room for its line of
    // text; the fixed height centres it instead. Only the padding: colours stay the theme's.
    m_search->setStyleSheet(u"QLineEdit { padding-top: 0px; padding-bottom: 0px; }"_s);
    m_search->setMinimumWidth(120);
    m_search->setPlaceholderText(hint);
    m_search->show();
}

QWidget *RegisterTopBar::makeNames(bool withStaff)
{
    auto *names = new QWidget(this);
    auto *column = new QVBoxLayout(names);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_store = new QLabel(names);
    m_store->setObjectName(u"posStoreName"_s);
    m_store->setTextFormat(Qt::PlainText);
    QFont bold = m_store->font();
    bold.setBold(true);
    m_store->setFont(bold);
    column->addWidget(m_store);
    if (withStaff) {
        m_staff = new QLabel(names);
        m_staff->setObjectName(u"posStaffName"_s);
        m_staff->setTextFormat(Qt::PlainText);
        m_staff->setProperty("muted", true);
        column->addWidget(m_staff);
    }
    refreshNames();
    return names;
}

void RegisterTopBar::refreshNames()
{
    const AuthState auth = m_container.read(sessionContextProvider);
    QString store = auth.selectedStore() && !auth.selectedStore()->name().isEmpty()
                        ? auth.selectedStore()->name()
                        : u"Store"_s;
    // Names never push the bar wider: cut with an ellipsis.
    const int room = m_form == Form::tablet ? 140 : 160;
    if (m_store) {
        m_store->setToolTip(store);
        m_store->setMaximumWidth(room);
        m_store->setText(m_store->fontMetrics().elidedText(store, Qt::ElideRight, room));
    }
    if (m_staff) {
        const QString staff =
            auth.staff() && !auth.staff()->name().isEmpty() ? auth.staff()->name() : u"Staff"_s;
        m_staff->setMaximumWidth(room);
        m_staff->setText(m_staff->fontMetrics().elidedText(staff, Qt::ElideRight, room));
    }
}

void RegisterTopBar::makeScan(bool compact, int height)
{
    if (!m_offersScan)
        return;
    m_scan = new RegisterScanButton(compact, height, this);
    connect(m_scan, &QPushButton::clicked, this, &RegisterTopBar::scanClicked);
}

void RegisterTopBar::makeCustom(bool compact)
{
    if (!m_offersCustom)
        return;
    m_custom = makeButton(ButtonKind::outlined, u"Custom"_s, this);
    m_custom->setObjectName(compact ? u"posCompactCustomButton"_s : u"posCustomButton"_s);
    m_custom->setAutoDefault(false);
    m_custom->setFocusPolicy(Qt::NoFocus);
    m_custom->setIcon(lineIcon(LineIcon::plus, appliedTheme().colors().primary));
    if (compact) {
        m_custom->setFixedHeight(kRegisterCompactHeight);
        // The theme's button padding is for 44 px faces.
        m_custom->setStyleSheet(u"QPushButton { padding: 0 10px; min-height: 0; }"_s);
    } else {
        m_custom->setFixedHeight(kRegisterChipHeight);
        m_custom->setToolTip(u"Add custom item"_s);
    }
    connect(m_custom, &QPushButton::clicked, this, &RegisterTopBar::customClicked);
}

void RegisterTopBar::makeLocation(bool compact)
{
    m_location = new LocationIndicator(m_container, compact, this);
}

void RegisterTopBar::makeSession(bool compact)
{
    m_session = new SessionIndicator(m_container, compact, this);
    connect(m_session, &QPushButton::clicked, this, &RegisterTopBar::sessionMenuRequested);
}

void RegisterTopBar::makeScale()
{
    m_scale = new ScaleIndicator(m_container, this);
    connect(m_scale, &QPushButton::clicked, this, &RegisterTopBar::scaleClicked);
}

void RegisterTopBar::makeConnectivity()
{
    m_connectivity = new ConnectivityIndicator(m_container, this);
}

void RegisterTopBar::setRows(QWidget *leading, QWidget *trailing, const QMargins &margins,
                             int spacing)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(margins);
    m_grid->setHorizontalSpacing(spacing);
    m_grid->setVerticalSpacing(6);
    m_leading = leading;
    m_trailing = trailing;
    placeRows(true);
}

void RegisterTopBar::placeRows(bool oneRow)
{
    if (m_grid->count() && oneRow == m_oneRow)
        return;
    m_oneRow = oneRow;
    m_grid->removeWidget(m_leading);
    m_grid->removeWidget(m_trailing);
    m_grid->addWidget(m_leading, 0, 0);
    // A bar too narrow for one row puts the chips on a second, to the right.
    if (oneRow)
        m_grid->addWidget(m_trailing, 0, 1);
    else
        m_grid->addWidget(m_trailing, 1, 0, Qt::AlignRight);
    m_grid->setColumnStretch(0, 1);
}

void RegisterTopBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_grid)
        return;
    const QMargins margins = m_grid->contentsMargins();
    const int needed = m_leading->minimumSizeHint().width() +
                       m_trailing->minimumSizeHint().width() + m_grid->horizontalSpacing() +
                       margins.left() + margins.right();
    placeRows(width() >= needed);
}

TopBar::TopBar(ProviderContainer &container, QLineEdit *search, bool compact, bool offersScan,
               bool offersCustom, QWidget *parent)
    : RegisterTopBar(container, compact ? Form::compactDesktop : Form::desktop, search, offersScan,
                     offersCustom, parent)
{
    auto *leading = new QWidget(this);
    auto *lead = new QHBoxLayout(leading);
    lead->setContentsMargins(0, 0, 0, 0);
    lead->setSpacing(8);
    lead->addWidget(makeNames(true));
    adoptSearchField(44, u"Search products or scan barcode..."_s);
    lead->addWidget(searchField(), 1);
    makeScan(false, 44);
    if (scanButton())
        lead->addWidget(scanButton());
    makeCustom(false);
    if (customButton())
        lead->addWidget(customButton());

    auto *trailing = new QWidget(this);
    auto *trail = new QHBoxLayout(trailing);
    trail->setContentsMargins(0, 0, 0, 0);
    trail->setSpacing(8);
    makeLocation(compact);
    trail->addWidget(locationIndicator());
    makeSession(false);
    trail->addWidget(sessionIndicator());
    makeScale();
    trail->addWidget(scaleIndicator());
    makeConnectivity();
    trail->addWidget(connectivityIndicator());
    setRows(leading, trailing, QMargins(12, 8, 12, 8), 8);
}

TabletTopBar::TabletTopBar(ProviderContainer &container, QLineEdit *search, bool offersScan,
                           bool offersCustom, QWidget *parent)
    : RegisterTopBar(container, Form::tablet, search, offersScan, offersCustom, parent)
{
    auto *leading = new QWidget(this);
    auto *lead = new QHBoxLayout(leading);
    lead->setContentsMargins(0, 0, 0, 0);
    lead->setSpacing(6);
    lead->addWidget(makeNames(false));
    adoptSearchField(40, u"Search products..."_s);
    lead->addWidget(searchField(), 1);
    makeScan(true, kRegisterCompactHeight);
    if (scanButton())
        lead->addWidget(scanButton());
    makeCustom(true);
    if (customButton())
        lead->addWidget(customButton());

    auto *trailing = new QWidget(this);
    auto *trail = new QHBoxLayout(trailing);
    trail->setContentsMargins(0, 0, 0, 0);
    trail->setSpacing(6);
    makeLocation(true);
    trail->addWidget(locationIndicator());
    makeSession(true);
    trail->addWidget(sessionIndicator());
    makeConnectivity();
    trail->addWidget(connectivityIndicator());
    setRows(leading, trailing, QMargins(8, 6, 8, 6), 6);
}

MobileTopBar::MobileTopBar(ProviderContainer &container, QLineEdit *search, bool offersScan,
                           bool offersCustom, QWidget *parent)
    : RegisterTopBar(container, Form::phone, search, offersScan, offersCustom, parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(6);
    auto *first = new QHBoxLayout;
    first->setSpacing(6);
    adoptSearchField(44, u"Search products..."_s);
    first->addWidget(searchField(), 1);
    makeScan(true, 44);
    if (scanButton())
        first->addWidget(scanButton());
    column->addLayout(first);

    m_strip = new QScrollArea(this);
    m_strip->setObjectName(u"posTopBarStrip"_s);
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setFixedHeight(kRegisterCompactHeight);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setWidgetResizable(true);
    auto *holder = new QWidget(m_strip);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    makeCustom(true);
    if (customButton())
        row->addWidget(customButton());
    makeSession(true);
    row->addWidget(sessionIndicator());
    makeConnectivity();
    row->addWidget(connectivityIndicator());
    makeLocation(true);
    row->addWidget(locationIndicator());
    row->addStretch(1);
    m_strip->setWidget(holder);
    column->addWidget(m_strip);
}

} // namespace kelvra

#include "moc_register_top_bars.cpp"
