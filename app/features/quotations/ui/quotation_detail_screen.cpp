#include "features/quotations/ui/quotation_detail_screen.h"

#include "features/quotations/state/quotation_detail_rules.h"
#include "features/quotations/state/quotations_provider.h"
#include "features/quotations/ui/quotation_detail_action_bar.h"
#include "features/quotations/ui/quotation_detail_dialogs.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/session_context.h"
#include "ui_common/app_bar.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/orders/order_list_tile.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kQuotationDetailCardGap = 12;

QLabel *quotationDetailText(const QString &text, QWidget *parent, const QString &style = {},
                            bool muted = false)
{
    QLabel *label = plainLabel(text, parent);
    if (!style.isEmpty())
        label->setProperty("textStyle", style);
    if (muted)
        label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

QLabel *quotationDetailHeading(const QString &text, QWidget *parent)
{
    QLabel *heading = quotationDetailText(text, parent, u"titleMedium"_s);
    heading->setStyleSheet(u"font-weight: 600;"_s);
    return heading;
}

QLabel *quotationDetailIcon(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size, parent->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

} // namespace

QuotationDetailScreen::QuotationDetailScreen(ProviderContainer &container, Router &router,
                                             QString id, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_id(std::move(id))
{
    setObjectName(u"quotationDetailScreen"_s);
    QuotationDetailUi &ui = *this;
    m_controller = std::make_unique<QuotationDetailController>(container, router, m_id, ui);
    const ColorScheme &colors = appliedTheme().colors();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new AppBar(this);
    m_back = header->addButton({.objectName = u"quotationDetailBack"_s,
                                .icon = LineIcon::arrowBack,
                                .toolTip = u"Back"_s});
    connect(m_back, &QToolButton::clicked, this, [this] { m_controller->back(); });
    m_title = header->addTitle(u"Quotation"_s);
    m_title->setObjectName(u"quotationDetailTitle"_s);
    m_refresh = header->addButton({.objectName = u"quotationDetailRefresh"_s,
                                   .icon = LineIcon::refresh,
                                   .toolTip = u"Refresh"_s});
    connect(m_refresh, &QToolButton::clicked, this, &QuotationDetailScreen::refresh);
    layout->addWidget(header);
    layout->addWidget(divider(this));

    // The body and the bar, which the busy layer covers together.
    m_stage = new QWidget(this);
    m_stage->setObjectName(u"quotationDetailStage"_s);
    auto *stage = new QVBoxLayout(m_stage);
    stage->setContentsMargins(0, 0, 0, 0);
    stage->setSpacing(0);

    m_body = new QStackedWidget(m_stage);
    m_body->setObjectName(u"quotationDetailBody"_s);
    m_loadingPage = new QWidget(m_body);
    {
        auto *column = new QVBoxLayout(m_loadingPage);
        column->addWidget(new ProgressRing(36, 3.0, QColor(), m_loadingPage), 0, Qt::AlignCenter);
    }
    m_body->addWidget(m_loadingPage);
    m_errorPage = new QWidget(m_body);
    {
        auto *column = new QVBoxLayout(m_errorPage);
        column->setContentsMargins(24, 24, 24, 24);
        m_errorText = quotationDetailText(QString(), m_errorPage);
        m_errorText->setObjectName(u"quotationDetailError"_s);
        m_errorText->setAlignment(Qt::AlignCenter);
        column->addWidget(m_errorText, 0, Qt::AlignCenter);
    }
    m_body->addWidget(m_errorPage);

    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(u"quotationDetailContent"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    page->setObjectName(u"quotationDetailPage"_s);
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 0);
    auto *column = new QWidget(page);
    column->setMaximumWidth(kMaxContentWidth);
    centre->addWidget(column, 1);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(kQuotationDetailCardGap);
    m_cardsHost = new QWidget(column);
    m_cardsColumn = new QVBoxLayout(m_cardsHost);
    m_cardsColumn->setContentsMargins(0, 0, 0, 0);
    m_cardsColumn->setSpacing(kQuotationDetailCardGap);
    columnLayout->addWidget(m_cardsHost);
    buildActivityCard(column);
    columnLayout->addWidget(m_activityCard);
    columnLayout->addSpacing(kEndSpace);
    columnLayout->addStretch(1);
    m_scroll->setWidget(page);
    m_body->addWidget(m_scroll);
    stage->addWidget(m_body, 1);

    m_strip = new QFrame(m_stage);
    m_strip->setObjectName(u"quotationActionStrip"_s);
    m_strip->setStyleSheet(
        u"QFrame#quotationActionStrip { background-color: %1;"
        " border-top: 1px solid %2; }"_s.arg(colors.surface.name(), colors.outlineVariant.name()));
    {
        auto *strip = new QVBoxLayout(m_strip);
        strip->setContentsMargins(0, 0, 0, 0);
        m_bar = new QuotationDetailActionBar(m_strip);
        strip->addWidget(m_bar);
    }
    connect(m_bar, &QuotationDetailActionBar::controlPressed, this,
            [this](QuotationControl control) {
                if (m_shown)
                    m_controller->press(control, *m_shown);
            });
    connect(m_bar, &QuotationDetailActionBar::menuItemChosen, this,
            [this](QuotationMenuItem item) { m_controller->choose(item); });
    m_strip->hide();
    stage->addWidget(m_strip);
    layout->addWidget(m_stage, 1);

    m_busyLayer = new QuotationBusyLayer(m_stage);
    m_busyLayer->hide();

    m_detail = m_container.listen(quotationDetailProvider(m_id),
                                  [this](const AsyncValue<QuotationModel> *,
                                         const AsyncValue<QuotationModel> &) { render(); });
    // Watched from the start, collapsed or not.
    m_activity = m_container.listen(
        quotationActivityProvider(m_id),
        [this](const AsyncValue<QList<QuotationActivityEntry>> *,
               const AsyncValue<QList<QuotationActivityEntry>> &) { renderActivity(); });
    m_auth = m_container.listen(sessionContextProvider,
                                [this](const AuthState *, const AuthState &) { render(); });
    render();
    renderActivity();
}

QuotationDetailScreen::~QuotationDetailScreen()
{
    m_detail.close();
    m_activity.close();
    m_auth.close();
    m_controller.reset();
}

bool QuotationDetailScreen::showsSpinner() const
{
    return m_body->currentWidget() == m_loadingPage;
}

bool QuotationDetailScreen::showsContent() const
{
    return m_body->currentWidget() == m_scroll;
}

void QuotationDetailScreen::refresh()
{
    // The activity log stays as it loaded.
    m_container.invalidate(quotationDetailProvider(m_id));
}

bool QuotationDetailScreen::mayWrite()
{
    return m_container.read(canWriteQuotationsProvider);
}

void QuotationDetailScreen::render()
{
    const AsyncValue<QuotationModel> value = m_container.read(quotationDetailProvider(m_id));
    if (value.hasError()) {
        m_title->setText(u"Quotation"_s);
        m_errorText->setText(u"Failed: "_s + describe(value.error()));
        m_body->setCurrentWidget(m_errorPage);
        m_strip->hide();
        return;
    }
    const QuotationModel *quotation = value.valueOrNull();
    if (!quotation) {
        m_title->setText(u"Quotation"_s);
        m_body->setCurrentWidget(m_loadingPage);
        m_strip->hide();
        return;
    }
    m_title->setText(quotation->quotationNumber());
    if (!m_shown || !(*m_shown == *quotation))
        rebuildCards(*quotation);
    m_shown = *quotation;
    m_bar->setQuotation(*quotation, mayWrite());
    m_body->setCurrentWidget(m_scroll);
    m_strip->show();
}

void QuotationDetailScreen::rebuildCards(const QuotationModel &quotation)
{
    qDeleteAll(m_cards);
    m_cards.clear();
    buildHeaderCard(quotation);
    buildCustomerCard(quotation);
    buildItemsCard(quotation);
    buildTotalsCard(quotation);
    buildNotesCard(quotation);
}

QFrame *QuotationDetailScreen::makeCard(const QString &title, QVBoxLayout **column)
{
    auto *card = new QFrame(m_cardsHost);
    card->setProperty("card", true);
    card->setObjectName(u"quotationDetailCard"_s);
    card->setAccessibleName(title);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);
    *column = layout;
    m_cards.append(card);
    m_cardsColumn->addWidget(card);
    return card;
}

void QuotationDetailScreen::buildHeaderCard(const QuotationModel &quotation)
{
    const ColorScheme &colors = appliedTheme().colors();
    QVBoxLayout *column = nullptr;
    QFrame *card = makeCard(u"Header"_s, &column);
    card->setObjectName(u"quotationHeaderCard"_s);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    QLabel *number = quotationDetailText(quotation.quotationNumber(), card, u"headlineSmall"_s);
    number->setObjectName(u"quotationHeaderNumber"_s);
    number->setStyleSheet(u"font-weight: 700;"_s);
    top->addWidget(number, 1);
    auto *pill =
        new OrderPill(quotationStatusLabel(quotation.status()), colors.primary, false, card);
    pill->setObjectName(u"quotationStatusPill"_s);
    top->addWidget(pill, 0, Qt::AlignVCenter);
    column->addLayout(top);

    auto *facts = new QWidget(card);
    facts->setObjectName(u"quotationHeaderFacts"_s);
    auto *flow = new QuotationFlowLayout(facts, 24, Qt::AlignLeft);
    flow->setContentsMargins(0, 4, 0, 0);
    for (const QuotationFact &fact : quotationHeaderFacts(quotation)) {
        auto *item = new QWidget(facts);
        item->setObjectName(u"quotationMetaItem"_s);
        auto *stack = new QVBoxLayout(item);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(2);
        QLabel *label = plainLabel(fact.label, item);
        label->setProperty("textStyle", u"bodySmall"_s);
        label->setProperty("muted", true);
        stack->addWidget(label);
        QLabel *value = plainLabel(fact.value, item);
        value->setProperty("textStyle", u"bodyMedium"_s);
        value->setStyleSheet(u"font-weight: 600;"_s);
        stack->addWidget(value);
        flow->addWidget(item);
    }
    column->addWidget(facts);
}

void QuotationDetailScreen::buildCustomerCard(const QuotationModel &quotation)
{
    QVBoxLayout *column = nullptr;
    QFrame *card = makeCard(u"Customer"_s, &column);
    column->addWidget(quotationDetailHeading(u"Customer"_s, card));
    const QStringList lines = quotationCustomerLines(quotation);
    for (qsizetype i = 0; i < lines.size(); ++i)
        column->addWidget(quotationDetailText(lines.at(i), card, u"bodyMedium"_s, i > 0));
}

void QuotationDetailScreen::buildItemsCard(const QuotationModel &quotation)
{
    const QString title = u"Items ("_s + QString::number(quotation.items().size()) + u")"_s;
    QVBoxLayout *column = nullptr;
    QFrame *card = makeCard(title, &column);
    column->addWidget(quotationDetailHeading(title, card));
    const QString currency = quotationCurrency(quotation);
    for (const QuotationItemModel &item : quotation.items()) {
        auto *row = new QWidget(card);
        row->setObjectName(u"quotationItemRow"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(12);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(quotationDetailText(item.title(), row, u"bodyMedium"_s));
        const QString subtitle = quotationLineSubtitle(item, currency);
        if (!subtitle.isEmpty())
            texts->addWidget(quotationDetailText(subtitle, row, u"bodySmall"_s, true));
        line->addLayout(texts, 1);
        QLabel *total = plainLabel(formatQuotationMoneyCents(item.lineTotalCents(), currency), row);
        total->setProperty("textStyle", u"bodyMedium"_s);
        total->setStyleSheet(u"font-weight: 600;"_s);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(total, 0, Qt::AlignVCenter);
        column->addWidget(row);
        column->addWidget(divider(card));
    }
}

void QuotationDetailScreen::buildTotalsCard(const QuotationModel &quotation)
{
    QVBoxLayout *column = nullptr;
    QFrame *card = makeCard(u"Totals"_s, &column);
    for (const QuotationTotalsRow &row : quotationTotalsRows(quotation)) {
        if (row.isTotal)
            column->addWidget(divider(card));
        auto *line = new QHBoxLayout;
        line->setSpacing(12);
        const QString style = row.isTotal ? u"titleMedium"_s : u"bodyMedium"_s;
        QLabel *label = quotationDetailText(row.label, card, style, !row.isTotal);
        QLabel *amount = plainLabel(row.amount, card);
        amount->setProperty("textStyle", style);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (row.isTotal) {
            label->setStyleSheet(u"font-weight: 700;"_s);
            amount->setStyleSheet(u"font-weight: 700;"_s);
        }
        line->addWidget(label, 1);
        line->addWidget(amount);
        column->addLayout(line);
    }
}

void QuotationDetailScreen::buildNotesCard(const QuotationModel &quotation)
{
    const bool hasNote = quotation.note() && !quotation.note()->isEmpty();
    const bool hasTerms = quotation.terms() && !quotation.terms()->isEmpty();
    if (!hasNote && !hasTerms)
        return;
    QVBoxLayout *column = nullptr;
    QFrame *card = makeCard(u"Notes"_s, &column);
    if (hasNote) {
        column->addWidget(quotationDetailHeading(u"Note"_s, card));
        column->addWidget(quotationDetailText(*quotation.note(), card, u"bodyMedium"_s));
    }
    if (hasTerms) {
        if (hasNote)
            column->addSpacing(4);
        column->addWidget(quotationDetailHeading(u"Terms"_s, card));
        column->addWidget(quotationDetailText(*quotation.terms(), card, u"bodyMedium"_s));
    }
}

void QuotationDetailScreen::buildActivityCard(QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    m_activityCard = new QFrame(parent);
    m_activityCard->setProperty("card", true);
    m_activityCard->setObjectName(u"quotationActivityCard"_s);
    m_activityCard->setAccessibleName(u"Activity log"_s);
    auto *layout = new QVBoxLayout(m_activityCard);
    layout->setContentsMargins(8, 6, 16, 10);
    layout->setSpacing(4);
    m_activityToggle = new QToolButton(m_activityCard);
    m_activityToggle->setObjectName(u"quotationActivityToggle"_s);
    m_activityToggle->setText(u"Activity log"_s);
    m_activityToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_activityToggle->setAutoRaise(true);
    m_activityToggle->setIcon(lineIcon(LineIcon::chevronRight, colors.onSurface));
    m_activityToggle->setStyleSheet(u"QToolButton { font-weight: 600; }"_s);
    layout->addWidget(m_activityToggle, 0, Qt::AlignLeft);
    m_activityBody = new QWidget(m_activityCard);
    m_activityBody->setObjectName(u"quotationActivityBody"_s);
    m_activityColumn = new QVBoxLayout(m_activityBody);
    m_activityColumn->setContentsMargins(8, 0, 0, 0);
    m_activityColumn->setSpacing(6);
    m_activityBody->hide();
    layout->addWidget(m_activityBody);
    connect(m_activityToggle, &QToolButton::clicked, this,
            [this] { setActivityExpanded(!isActivityExpanded()); });
}

bool QuotationDetailScreen::isActivityExpanded() const
{
    return !m_activityBody->isHidden();
}

void QuotationDetailScreen::setActivityExpanded(bool expanded)
{
    const ColorScheme &colors = appliedTheme().colors();
    m_activityToggle->setIcon(
        lineIcon(expanded ? LineIcon::dropDown : LineIcon::chevronRight, colors.onSurface));
    m_activityBody->setVisible(expanded);
}

void QuotationDetailScreen::renderActivity()
{
    const ColorScheme &colors = appliedTheme().colors();
    while (QLayoutItem *item = m_activityColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AsyncValue<QList<QuotationActivityEntry>> value =
        m_container.read(quotationActivityProvider(m_id));
    if (value.hasError()) {
        QLabel *failed =
            quotationDetailText(u"Failed: "_s + describe(value.error()), m_activityBody, {}, true);
        failed->setObjectName(u"quotationActivityError"_s);
        m_activityColumn->addWidget(failed);
        return;
    }
    const QList<QuotationActivityEntry> *entries = value.valueOrNull();
    if (!entries) {
        m_activityColumn->addWidget(new ProgressRing(24, 2.5, QColor(), m_activityBody), 0,
                                    Qt::AlignLeft);
        return;
    }
    if (entries->isEmpty()) {
        m_activityColumn->addWidget(
            quotationDetailText(u"No activity yet"_s, m_activityBody, u"bodyMedium"_s, true));
        return;
    }
    for (const QuotationActivityEntry &entry : *entries) {
        auto *row = new QWidget(m_activityBody);
        row->setObjectName(u"quotationActivityRow"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        line->setSpacing(12);
        line->addWidget(quotationDetailIcon(LineIcon::history, colors.onSurfaceVariant, 18, row), 0,
                        Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(quotationDetailText(quotationActivityTitle(entry), row, u"bodyMedium"_s));
        texts->addWidget(
            quotationDetailText(quotationActivitySubtitle(entry), row, u"bodySmall"_s, true));
        line->addLayout(texts, 1);
        m_activityColumn->addWidget(row);
    }
}

QStringList QuotationDetailScreen::cardTitles() const
{
    QStringList titles;
    for (QFrame *card : m_cards)
        titles << card->accessibleName();
    titles << m_activityCard->accessibleName();
    return titles;
}

QFrame *QuotationDetailScreen::card(const QString &title) const
{
    if (title == m_activityCard->accessibleName())
        return m_activityCard;
    for (QFrame *card : m_cards) {
        if (card->accessibleName() == title)
            return card;
    }
    return nullptr;
}

QStringList QuotationDetailScreen::cardTexts(const QString &title) const
{
    QStringList texts;
    QFrame *found = card(title);
    if (!found)
        return texts;
    for (QWidget *widget : found->findChildren<QWidget *>()) {
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            text = button->text();
        if (!text.isEmpty())
            texts << text;
    }
    return texts;
}

QStringList QuotationDetailScreen::activityTexts() const
{
    QStringList texts;
    for (QLabel *label : m_activityBody->findChildren<QLabel *>()) {
        if (!label->pixmap().isNull())
            continue;
        texts << label->text();
    }
    return texts;
}

std::function<void(const QString &)> QuotationDetailScreen::messageArea()
{
    // The window, not the page: a message outlives the page it started on.
    QPointer<QWidget> anchor(window());
    return [anchor](const QString &text) {
        if (anchor)
            SnackBar::show(anchor, text);
    };
}

void QuotationDetailScreen::busyChanged(bool busy)
{
    m_bar->setBusy(busy);
    m_busyLayer->setVisible(busy);
}

QCoro::Task<std::optional<QString>> QuotationDetailScreen::askDeclineReason()
{
    return askQuotationDeclineReason(window());
}

QCoro::Task<bool> QuotationDetailScreen::confirmDelete()
{
    return confirmQuotationDelete(window());
}

void QuotationDetailScreen::copyToClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace kelvra

#include "moc_quotation_detail_screen.cpp"
