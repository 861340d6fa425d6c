#include "features/restaurant/insights/ui/ai_assistant_screen.h"

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/common/ui/service_board_list.h"
#include "features/restaurant/common/ui/service_board_parts.h"
#include "features/restaurant/insights/state/ai_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextDocument>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kRowMargin = 12;
constexpr int kRowGap = 4;
constexpr int kBubblePad = 10;
constexpr int kDismissCode = 0;
constexpr int kComposerLines = 4;

const QColor kWarningOrange(0xF5, 0x7C, 0x00);

struct SeverityLook {
    LineIcon icon;
    QColor colour;
};

SeverityLook severityLook(const QString &severity)
{
    const ColorScheme &colors = appliedTheme().colors();
    switch (aiSeverityOf(severity)) {
    case AiSeverity::urgent:
        return {LineIcon::warning, colors.error};
    case AiSeverity::warning:
        return {LineIcon::info, kWarningOrange};
    case AiSeverity::success:
        return {LineIcon::checkCircle,
                colors.tertiary.isValid() ? colors.tertiary : colors.secondary};
    case AiSeverity::info:
        break;
    }
    return {LineIcon::lightbulb, colors.primary};
}

QList<ServiceBoardRow> insightRows(const QList<AiInsight> &entries)
{
    QList<ServiceBoardRow> rows;
    for (const AiInsight &entry : entries) {
        const SeverityLook look = severityLook(entry.severity);
        ServiceBoardRow row;
        row.id = entry.id;
        row.icon = look.icon;
        row.iconColor = look.colour;
        row.title = entry.title;
        if (!entry.message.isEmpty())
            row.lines.append(entry.message);
        if (entry.canDismiss())
            row.steps.append({u"Dismiss"_s, ButtonKind::text, LineIcon::close, kDismissCode});
        rows.append(std::move(row));
    }
    return rows;
}

QListView *makeCardList(const QString &name, ServiceBoardModel *&model, QWidget *parent)
{
    auto *list = new QListView(parent);
    list->setObjectName(name);
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setResizeMode(QListView::Adjust);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    model = new ServiceBoardModel(list);
    list->setModel(model);
    return list;
}

} // namespace

void AiConversationModel::setMessages(const QList<AiChatMessage> &messages)
{
    const qsizetype held = m_messages.size();
    const bool continues = messages.size() >= held &&
                           std::equal(m_messages.cbegin(), m_messages.cend(), messages.cbegin());
    if (!continues) {
        beginResetModel();
        m_messages = messages;
        endResetModel();
        return;
    }
    if (messages.size() == held)
        return;
    beginInsertRows({}, int(held), int(messages.size()) - 1);
    m_messages = messages;
    endInsertRows();
}

int AiConversationModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant AiConversationModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_messages.size())
        return {};
    const AiChatMessage &message = m_messages.at(index.row());
    if (role == Qt::DisplayRole)
        return message.text;
    if (role == isUserRole)
        return message.isUser();
    return {};
}

AiBubbleDelegate::Geometry AiBubbleDelegate::geometry(int rowWidth, const QString &text,
                                                      bool isUser, const QFontMetrics &metrics)
{
    const int widest = std::max(std::min(kMaxBubbleWidth, rowWidth - 2 * kRowMargin),
                                2 * kBubblePad + metrics.height());
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, widest - 2 * kBubblePad, 1 << 20), Qt::TextWordWrap, text);
    // A text that wraps takes the widest bubble; a short one hugs its text.
    const bool wraps = bounds.height() > metrics.lineSpacing() * 3 / 2;
    const int width =
        wraps ? widest
              : std::min(widest, std::max(bounds.width(), metrics.height()) + 2 * kBubblePad);
    const int height = std::max(bounds.height(), metrics.height()) + 2 * kBubblePad;
    const int left = isUser ? rowWidth - kRowMargin - width : kRowMargin;
    Geometry shape;
    shape.bubble = QRect(left, kRowGap, width, height);
    shape.text = shape.bubble.adjusted(kBubblePad, kBubblePad, -kBubblePad, -kBubblePad);
    return shape;
}

QSize AiBubbleDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    const Geometry shape =
        geometry(width, index.data(Qt::DisplayRole).toString(),
                 index.data(AiConversationModel::isUserRole).toBool(), QFontMetrics(option.font));
    // No width of its own, so the list never scrolls sideways.
    return {0, shape.bubble.height() + 2 * kRowGap};
}

void AiBubbleDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const ColorScheme &colors = appliedTheme().colors();
    const bool isUser = index.data(AiConversationModel::isUserRole).toBool();
    const QString text = index.data(Qt::DisplayRole).toString();
    Geometry shape = geometry(option.rect.width(), text, isUser, QFontMetrics(option.font));
    shape.bubble.translate(option.rect.topLeft());
    shape.text.translate(option.rect.topLeft());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(isUser ? colors.primaryContainer : colors.surfaceContainerHighest);
    painter->drawRoundedRect(shape.bubble, 14, 14);
    painter->setPen(isUser ? colors.onPrimaryContainer : colors.onSurface);
    painter->setFont(option.font);
    // Drawn as plain text: markup in a reply shows as written.
    painter->drawText(shape.text, Qt::TextWordWrap, text);
    painter->restore();
}

AiAssistantScreen::AiAssistantScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"AiAssistantScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new AppBar(this);
    bar->setObjectName(u"aiAppBar"_s);
    bar->addTitle(u"AI Assistant"_s);
    bar->addStretch(1);
    m_newConversation =
        bar->addButton({u"aiNewConversation"_s, LineIcon::plus, u"New conversation"_s});
    column->addWidget(bar);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(u"aiTabs"_s);
    m_tabs->addTab(lineIcon(LineIcon::chat, colors.onSurfaceVariant), u"Chat"_s);
    m_tabs->addTab(lineIcon(LineIcon::lightbulb, colors.onSurfaceVariant), u"Insights"_s);
    m_badge = new QLabel(m_tabs);
    m_badge->setObjectName(u"aiInsightsBadge"_s);
    m_badge->setTextFormat(Qt::PlainText);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setStyleSheet(
        u"QLabel { background: %1; color: %2; border-radius: 8px; padding: 0 6px;"
        u" min-width: 8px; }"_s.arg(colors.primary.name(), colors.onPrimary.name()));
    m_badge->hide();
    m_tabs->setTabButton(insightsTab, QTabBar::RightSide, m_badge);
    column->addWidget(m_tabs);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildChat());
    m_pages->addWidget(buildInsights());
    column->addWidget(m_pages, 1);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    connect(m_newConversation, &QToolButton::clicked, this, [this] {
        holder()->newConversation();
        m_composer->clear();
    });
    m_state =
        m_container.listen(aiProvider, [this](const AiState *, const AiState &) { present(); });
    present();
}

AiAssistantScreen::~AiAssistantScreen()
{
    m_tasks.end();
    m_state.close();
}

QWidget *AiAssistantScreen::buildChat()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_chatError = new RestaurantErrorBand(u"aiChat"_s, page);
    connect(m_chatError->closeButton(), &QToolButton::clicked, this,
            [this] { holder()->clearError(); });
    column->addWidget(m_chatError);

    m_chatBody = new QStackedWidget(page);
    m_emptyChat = new QWidget(m_chatBody);
    m_emptyChat->setObjectName(u"aiEmptyChat"_s);
    auto *empty = new QVBoxLayout(m_emptyChat);
    empty->setAlignment(Qt::AlignCenter);
    empty->setSpacing(10);
    auto *sparkle = new QLabel(m_emptyChat);
    sparkle->setObjectName(u"aiSparkle"_s);
    sparkle->setPixmap(lineIconPixmap(LineIcon::star, colors.primary, 56, devicePixelRatioF()));
    sparkle->setAlignment(Qt::AlignCenter);
    empty->addWidget(sparkle);
    QLabel *question = styledPlainLabel(u"How can I help?"_s, u"titleLarge"_s, m_emptyChat);
    question->setAlignment(Qt::AlignCenter);
    empty->addWidget(question);
    QLabel *hint = styledPlainLabel(u"Ask about sales, menu, labor, or operations."_s,
                                    u"bodyMedium"_s, m_emptyChat);
    hint->setAlignment(Qt::AlignCenter);
    empty->addWidget(hint);
    const QString prompts[] = {
        u"What were my top sellers this week?"_s, u"How is labor cost trending?"_s,
        u"Suggest a menu item to promote today"_s, u"When is my next slow hour?"_s};
    for (const QString &prompt : prompts) {
        QPushButton *chip = makeButton(ButtonKind::outlined, prompt, m_emptyChat);
        chip->setObjectName(u"aiPromptChip"_s);
        connect(chip, &QPushButton::clicked, this, [this, prompt] {
            m_composer->setPlainText(prompt);
            submit();
        });
        m_chips.append(chip);
        empty->addWidget(chip, 0, Qt::AlignHCenter);
    }
    m_chatBody->addWidget(m_emptyChat);

    m_conversation = new QListView(m_chatBody);
    m_conversation->setObjectName(u"aiConversation"_s);
    m_conversation->setFrameShape(QFrame::NoFrame);
    m_conversation->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_conversation->setResizeMode(QListView::Adjust);
    m_conversation->setSelectionMode(QAbstractItemView::NoSelection);
    m_conversation->setFocusPolicy(Qt::NoFocus);
    m_conversationModel = new AiConversationModel(m_conversation);
    m_conversation->setModel(m_conversationModel);
    m_conversation->setItemDelegate(new AiBubbleDelegate(m_conversation));
    // Only an added message moves the view; an error or a reload leaves it where it is.
    connect(m_conversationModel, &QAbstractItemModel::rowsInserted, this,
            [this] { QTimer::singleShot(0, this, &AiAssistantScreen::scrollToEnd); });
    m_chatBody->addWidget(m_conversation);
    column->addWidget(m_chatBody, 1);

    auto *composerRow = new QHBoxLayout;
    composerRow->setContentsMargins(12, 8, 12, 12);
    composerRow->setSpacing(8);
    m_composer = new QPlainTextEdit(page);
    m_composer->setObjectName(u"aiComposer"_s);
    m_composer->setPlaceholderText(u"Ask anything…"_s);
    m_composer->setTabChangesFocus(true);
    m_composer->installEventFilter(this);
    connect(m_composer, &QPlainTextEdit::textChanged, this, &AiAssistantScreen::fitComposer);
    composerRow->addWidget(m_composer, 1);
    m_send =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::send, colors.onPrimary), QString(), page);
    m_send->setObjectName(u"aiSend"_s);
    m_send->setToolTip(u"Send"_s);
    connect(m_send, &QAbstractButton::clicked, this, &AiAssistantScreen::submit);
    composerRow->addWidget(m_send, 0, Qt::AlignBottom);
    m_sendingRing = new ProgressRing(20, 2.0, QColor(), page);
    m_sendingRing->setObjectName(u"aiSending"_s);
    m_sendingRing->hide();
    composerRow->addWidget(m_sendingRing, 0, Qt::AlignBottom);
    column->addLayout(composerRow);
    fitComposer();
    return page;
}

QWidget *AiAssistantScreen::buildInsights()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_insightsError = new RestaurantErrorBand(u"aiInsights"_s, page);
    connect(m_insightsError->closeButton(), &QToolButton::clicked, this,
            [this] { holder()->clearDismissError(); });
    column->addWidget(m_insightsError);

    m_insightsBody = new QStackedWidget(page);
    auto *loading = new QWidget(m_insightsBody);
    auto *loadingColumn = new QVBoxLayout(loading);
    m_insightsLoading = new ProgressRing(36, 3.0, QColor(), loading);
    m_insightsLoading->setObjectName(u"aiInsightsLoading"_s);
    loadingColumn->addWidget(m_insightsLoading, 0, Qt::AlignCenter);
    m_insightsBody->addWidget(loading);
    m_noInsights = styledPlainLabel(u"No insights right now"_s, u"bodyLarge"_s, m_insightsBody);
    m_noInsights->setObjectName(u"aiNoInsights"_s);
    m_noInsights->setAlignment(Qt::AlignCenter);
    m_insightsBody->addWidget(m_noInsights);

    m_insightsScroll = new QScrollArea(m_insightsBody);
    m_insightsScroll->setObjectName(u"aiInsightsScroll"_s);
    m_insightsScroll->setFrameShape(QFrame::NoFrame);
    m_insightsScroll->setWidgetResizable(true);
    m_insightsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *lists = new QVBoxLayout(content);
    lists->setContentsMargins(0, 8, 0, 8);
    lists->setSpacing(4);
    m_insightsHeading = styledPlainLabel(u"Insights"_s, u"titleMedium"_s, content);
    m_insightsHeading->setContentsMargins(16, 8, 16, 0);
    lists->addWidget(m_insightsHeading);
    m_insightList = makeCardList(u"aiInsightList"_s, m_insightModel, content);
    lists->addWidget(m_insightList);
    m_suggestionsHeading = styledPlainLabel(u"Suggestions"_s, u"titleMedium"_s, content);
    m_suggestionsHeading->setContentsMargins(16, 8, 16, 0);
    lists->addWidget(m_suggestionsHeading);
    m_suggestionList = makeCardList(u"aiSuggestionList"_s, m_suggestionModel, content);
    lists->addWidget(m_suggestionList);
    lists->addStretch(1);
    m_insightsScroll->setWidget(content);
    m_insightsScroll->viewport()->installEventFilter(this);
    m_insightsBody->addWidget(m_insightsScroll);
    for (QListView *list : {m_insightList, m_suggestionList}) {
        auto *delegate = new ServiceBoardDelegate(list);
        list->setItemDelegate(delegate);
        connect(delegate, &ServiceBoardDelegate::stepChosen, this, [this](const QString &id, int) {
            m_tasks.start(holder()->dismissInsight(id), u"ai dismiss"_s);
        });
    }
    column->addWidget(m_insightsBody, 1);
    return page;
}

std::shared_ptr<AiNotifier> AiAssistantScreen::holder() const
{
    return m_container.notifier(aiProvider);
}

void AiAssistantScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, &AiAssistantScreen::fitComposer);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // After the first frame; the holder outlives the page, so a later opening loads again.
    loadSoon(this, WhenHidden::load, [this] { loadInsights(); });
}

void AiAssistantScreen::loadInsights()
{
    m_tasks.start(holder()->loadInsights(), u"ai insights"_s);
}

bool AiAssistantScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_composer && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter sends; Shift+Enter starts a new line.
        if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
            submit();
            return true;
        }
    }
    if (m_insightsScroll && watched == m_insightsScroll->viewport()) {
        if (event->type() == QEvent::Resize)
            QTimer::singleShot(0, this, &AiAssistantScreen::fitLists);
        // Pulling the list down past its top reloads it.
        if (event->type() == QEvent::Wheel &&
            static_cast<QWheelEvent *>(event)->angleDelta().y() > 0 &&
            m_insightsScroll->verticalScrollBar()->value() == 0 &&
            !m_container.read(aiProvider).isLoading)
            loadInsights();
    }
    return QWidget::eventFilter(watched, event);
}

void AiAssistantScreen::submit()
{
    const QString text = m_composer->toPlainText().trimmed();
    if (text.isEmpty())
        return;
    m_composer->clear();
    m_tasks.start(holder()->sendMessage(text), u"ai chat"_s);
}

void AiAssistantScreen::fitComposer()
{
    // The document of a plain text edit measures its height in lines.
    const int lines = std::clamp(int(m_composer->document()->size().height()), 1, kComposerLines);
    // The frame and the style's padding: all of the field that is not its viewport.
    const int chrome = m_composer->isVisible()
                           ? m_composer->height() - m_composer->viewport()->height()
                           : 2 * m_composer->frameWidth();
    const int height = lines * m_composer->fontMetrics().lineSpacing() +
                       int(2 * m_composer->document()->documentMargin()) + chrome + 2;
    m_composer->setFixedHeight(height);
    // Past four lines the field scrolls.
    m_composer->setVerticalScrollBarPolicy(lines < kComposerLines ? Qt::ScrollBarAlwaysOff
                                                                  : Qt::ScrollBarAsNeeded);
}

void AiAssistantScreen::fitLists()
{
    for (QListView *list : {m_insightList, m_suggestionList}) {
        int height = 0;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            height += list->sizeHintForRow(row);
        list->setFixedHeight(height + 2 * list->frameWidth());
    }
}

void AiAssistantScreen::scrollToEnd()
{
    if (!m_conversation->isVisible())
        return;
    m_conversation->doItemsLayout();
    QScrollBar *bar = m_conversation->verticalScrollBar();
    auto *animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(200);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(bar->value());
    animation->setEndValue(bar->maximum());
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QRect AiAssistantScreen::dismissRect(QListView *list, int row) const
{
    return ServiceBoardDelegate::stepRect(list, row, u"Dismiss"_s);
}

void AiAssistantScreen::present()
{
    const AiState state = m_container.read(aiProvider);
    m_chatError->showError(state.error);
    m_conversationModel->setMessages(state.messages);
    m_chatBody->setCurrentWidget(state.messages.isEmpty() ? m_emptyChat : m_conversation);
    m_send->setVisible(!state.isSending);
    m_sendingRing->setVisible(state.isSending);

    m_badge->setVisible(!state.insights.isEmpty());
    m_badge->setText(QString::number(state.insights.size()));
    m_insightsError->setVisible(state.dismissError.has_value());
    m_insightsError->text()->setText(state.dismissError.value_or(QString()));
    m_insightModel->setRows(insightRows(state.insights));
    m_suggestionModel->setRows(insightRows(state.suggestions));
    m_insightsHeading->setVisible(!state.insights.isEmpty());
    m_insightList->setVisible(!state.insights.isEmpty());
    m_suggestionsHeading->setVisible(!state.suggestions.isEmpty());
    m_suggestionList->setVisible(!state.suggestions.isEmpty());
    if (state.isLoading && state.insights.isEmpty())
        m_insightsBody->setCurrentIndex(0);
    else if (state.insights.isEmpty() && state.suggestions.isEmpty())
        m_insightsBody->setCurrentWidget(m_noInsights);
    else
        m_insightsBody->setCurrentWidget(m_insightsScroll);
    fitLists();
}

} // namespace kelvra

#include "moc_ai_assistant_screen.cpp"
