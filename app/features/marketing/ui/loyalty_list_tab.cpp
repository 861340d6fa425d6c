#include "features/marketing/ui/loyalty_list_tab.h"

#include "features/marketing/ui/loyalty_widgets.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kMarkSize = 40;

struct LoyaltyCardParts {
    QLabel *mark = nullptr;
    QLabel *title = nullptr;
    QLabel *subtitle = nullptr;
    QToolButton *menuButton = nullptr;
};

LoyaltyCardParts loyaltyCardParts(QWidget *tile)
{
    return {tile->findChild<QLabel *>(u"loyaltyCardMark"_s),
            tile->findChild<QLabel *>(u"loyaltyCardTitle"_s),
            tile->findChild<QLabel *>(u"loyaltyCardSubtitle"_s),
            tile->findChild<QToolButton *>(u"loyaltyCardMenu"_s)};
}

} // namespace

LoyaltyCardsModel::LoyaltyCardsModel(QObject *parent)
    : PagedRowsModel<LoyaltyCardRow>(parent)
{}

QVariant LoyaltyCardsModel::data(const QModelIndex &index, int role) const
{
    const LoyaltyCardRow *row = recordAt(index);
    if (!row)
        return {};
    if (role == Qt::DisplayRole)
        return row->title;
    if (role == IdRole)
        return row->key;
    return {};
}

LoyaltyCardsView::LoyaltyCardsView(LoyaltyCardsModel *model, LineIcon icon,
                                   QList<LoyaltyMenuEntry> entries, QWidget *parent)
    : PooledListView(model, PooledListOptions{.objectName = u"loyaltyCards"_s, .gap = 8}, parent)
    , m_model(model)
    , m_icon(icon)
    , m_entries(std::move(entries))
{}

void LoyaltyCardsView::setOnMenu(std::function<void(const QString &, const QString &)> onMenu)
{
    m_onMenu = std::move(onMenu);
}

QMenu *LoyaltyCardsView::menuAt(int row) const
{
    QWidget *tile = tileWidgetAt(row);
    return tile ? loyaltyCardParts(tile).menuButton->menu() : nullptr;
}

QStringList LoyaltyCardsView::textsAt(int row) const
{
    QWidget *tile = tileWidgetAt(row);
    if (!tile)
        return {};
    const LoyaltyCardParts parts = loyaltyCardParts(tile);
    return {parts.mark->text(), parts.title->text(), parts.subtitle->text()};
}

QWidget *LoyaltyCardsView::createTile(int row)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *tile = new QFrame(column());
    tile->setObjectName(u"loyaltyCard"_s);
    tile->setStyleSheet(u"QFrame#loyaltyCard { background: %1; border-radius: 12px; }"_s.arg(
        colors.surfaceContainerHighest.name()));
    auto *line = new QHBoxLayout(tile);
    line->setContentsMargins(16, 10, 8, 10);
    line->setSpacing(12);
    auto *mark = new QLabel(tile);
    mark->setObjectName(u"loyaltyCardMark"_s);
    mark->setFixedSize(kMarkSize, kMarkSize);
    mark->setAlignment(Qt::AlignCenter);
    line->addWidget(mark);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ElidedLabel(QString(), 1, tile);
    title->setObjectName(u"loyaltyCardTitle"_s);
    title->setProperty("textStyle", u"titleSmall"_s);
    texts->addWidget(title);
    QLabel *subtitle = plainLabel(QString(), tile);
    subtitle->setObjectName(u"loyaltyCardSubtitle"_s);
    subtitle->setProperty("muted", true);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    auto *menuButton = new QToolButton(tile);
    menuButton->setObjectName(u"loyaltyCardMenu"_s);
    menuButton->setIcon(lineIcon(LineIcon::moreVertical, colors.onSurfaceVariant));
    menuButton->setAutoRaise(true);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setMenu(new QMenu(menuButton));
    line->addWidget(menuButton);
    bindTile(tile, row);
    return tile;
}

void LoyaltyCardsView::bindTile(QWidget *tile, int row)
{
    const ColorScheme &colors = appliedTheme().colors();
    const LoyaltyCardRow &card = m_model->cards().at(row);
    const LoyaltyCardParts parts = loyaltyCardParts(tile);
    if (card.initial) {
        parts.mark->setPixmap(QPixmap());
        parts.mark->setText(*card.initial);
        parts.mark->setStyleSheet(
            u"QLabel { background: %1; color: %2; border-radius: %3px; }"_s.arg(
                colors.primaryContainer.name(), colors.onPrimaryContainer.name(),
                QString::number(kMarkSize / 2)));
    } else {
        // Active: the mark on a filled disc; inactive: its outline alone, muted.
        parts.mark->setText(QString());
        parts.mark->setStyleSheet(
            card.active ? u"QLabel { background: %1; border-radius: %2px; }"_s.arg(
                              colors.primaryContainer.name(), QString::number(kMarkSize / 2))
                        : QString());
        parts.mark->setPixmap(lineIconPixmap(
            m_icon, card.active ? colors.onPrimaryContainer : colors.onSurfaceVariant, 24,
            tile->devicePixelRatioF()));
    }
    parts.mark->setProperty("active", card.active);
    parts.title->setText(card.title);
    parts.subtitle->setText(card.subtitle);
    QMenu *menu = parts.menuButton->menu();
    menu->clear();
    for (const LoyaltyMenuEntry &entry : m_entries) {
        QAction *action = menu->addAction(entry.label);
        action->setData(entry.value);
        connect(action, &QAction::triggered, this, [this, key = card.key, value = entry.value] {
            if (m_onMenu)
                m_onMenu(key, value);
        });
    }
}

LoyaltyListTab::LoyaltyListTab(const Look &look, QWidget *leading, QWidget *parent)
    : QStackedWidget(parent)
    , m_model(new LoyaltyCardsModel(this))
{
    setObjectName(look.objectName);
    const ColorScheme &colors = appliedTheme().colors();
    m_emptyButton = makeButton(ButtonKind::filled, lineIcon(look.emptyActionIcon, colors.onPrimary),
                               look.emptyAction);
    m_emptyButton->setObjectName(u"loyaltyEmptyAction"_s);
    connect(m_emptyButton, &QPushButton::clicked, this, &LoyaltyListTab::emptyActionClicked);
    QScrollArea *empty = loyaltyEmptyList(look.icon, look.emptyTitle, m_emptyButton, this);
    addWidget(empty);
    m_view = new LoyaltyCardsView(m_model, look.icon, look.entries, this);
    if (leading)
        m_view->setLeading(leading);
    m_view->setOnMenu(
        [this](const QString &key, const QString &value) { Q_EMIT menuChosen(key, value); });
    addWidget(m_view);
    for (QScrollArea *area : {empty, static_cast<QScrollArea *>(m_view)}) {
        auto *pull = new PullToRefreshWatcher(area);
        connect(pull, &PullToRefreshWatcher::refreshRequested, this,
                &LoyaltyListTab::refreshRequested);
    }
    setCurrentIndex(0);
}

void LoyaltyListTab::setCards(const QList<LoyaltyCardRow> &cards)
{
    m_model->setCards(cards);
    setCurrentIndex(cards.isEmpty() ? 0 : 1);
}

} // namespace kelvra

#include "moc_loyalty_list_tab.cpp"
