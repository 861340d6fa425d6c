#pragma once
// The hub's "AI Assistant" page: a chat about the restaurant's figures in conversations the
// server keeps, and the server's insights and suggestions, each dismissable. The conversation
// is a model and a painting delegate; it scrolls to its end only when a message is added.
// Insights load after the first frame, on every later opening and when the list is pulled
// down past its top.

#include "data/models/restaurant/ai_records.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QAbstractListModel>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QWidget>

#include <memory>

class QAbstractButton;
class QLabel;
class QListView;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace kelvra {

class AiNotifier;
class ProgressRing;
class ProviderContainer;
class RestaurantErrorBand;
class ServiceBoardModel;

class AiConversationModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { isUserRole = Qt::UserRole + 1 };
    using QAbstractListModel::QAbstractListModel;
    // Messages that continue the ones held are inserted (rowsInserted); anything else resets.
    void setMessages(const QList<AiChatMessage> &messages);
    const AiChatMessage &message(int row) const { return m_messages.at(row); }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<AiChatMessage> m_messages;
};

// A message as a rounded bubble of plain text: the user's at the right in the primary
// container colour, the assistant's at the left in the highest surface container colour.
class AiBubbleDelegate final : public QStyledItemDelegate {
public:
    static constexpr int kMaxBubbleWidth = 480;
    struct Geometry {
        QRect bubble;
        QRect text;
    };
    // Where the bubble and its text stand in a row `rowWidth` wide starting at the origin.
    static Geometry geometry(int rowWidth, const QString &text, bool isUser,
                             const QFontMetrics &metrics);

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class AiAssistantScreen final : public QWidget {
    Q_OBJECT
public:
    enum Tab { chatTab, insightsTab };
    explicit AiAssistantScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~AiAssistantScreen() override;

    QTabBar *tabs() const { return m_tabs; }
    QToolButton *newConversationButton() const { return m_newConversation; }
    QLabel *insightsBadge() const { return m_badge; }
    RestaurantErrorBand *chatError() const { return m_chatError; }
    QWidget *emptyChat() const { return m_emptyChat; }
    QList<QAbstractButton *> promptChips() const { return m_chips; }
    QListView *conversation() const { return m_conversation; }
    AiConversationModel *conversationModel() const { return m_conversationModel; }
    QPlainTextEdit *composer() const { return m_composer; }
    QAbstractButton *sendButton() const { return m_send; }
    ProgressRing *sendingRing() const { return m_sendingRing; }
    RestaurantErrorBand *insightsError() const { return m_insightsError; }
    QLabel *noInsights() const { return m_noInsights; }
    QScrollArea *insightsScroll() const { return m_insightsScroll; }
    ProgressRing *insightsLoading() const { return m_insightsLoading; }
    QLabel *insightsHeading() const { return m_insightsHeading; }
    QLabel *suggestionsHeading() const { return m_suggestionsHeading; }
    QListView *insightList() const { return m_insightList; }
    QListView *suggestionList() const { return m_suggestionList; }
    ServiceBoardModel *insightModel() const { return m_insightModel; }
    ServiceBoardModel *suggestionModel() const { return m_suggestionModel; }
    // Where a card's "Dismiss" stands in its list's viewport; empty when it has none.
    QRect dismissRect(QListView *list, int row) const;
    const TaskScope &tasks() const { return m_tasks; }

    // The composer's text, trimmed, sent; whitespace alone leaves the composer as it was.
    void submit();
    void loadInsights();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::shared_ptr<AiNotifier> holder() const;
    QWidget *buildChat();
    QWidget *buildInsights();
    void present();
    void fitComposer();
    void fitLists();
    void scrollToEnd();

    ProviderContainer &m_container;
    QTabBar *m_tabs = nullptr;
    QToolButton *m_newConversation = nullptr;
    QLabel *m_badge = nullptr;
    QStackedWidget *m_pages = nullptr;
    RestaurantErrorBand *m_chatError = nullptr;
    QStackedWidget *m_chatBody = nullptr;
    QWidget *m_emptyChat = nullptr;
    QList<QAbstractButton *> m_chips;
    QListView *m_conversation = nullptr;
    AiConversationModel *m_conversationModel = nullptr;
    QPlainTextEdit *m_composer = nullptr;
    QAbstractButton *m_send = nullptr;
    ProgressRing *m_sendingRing = nullptr;
    RestaurantErrorBand *m_insightsError = nullptr;
    QStackedWidget *m_insightsBody = nullptr;
    ProgressRing *m_insightsLoading = nullptr;
    QLabel *m_noInsights = nullptr;
    QScrollArea *m_insightsScroll = nullptr;
    QLabel *m_insightsHeading = nullptr;
    QLabel *m_suggestionsHeading = nullptr;
    QListView *m_insightList = nullptr;
    QListView *m_suggestionList = nullptr;
    ServiceBoardModel *m_insightModel = nullptr;
    ServiceBoardModel *m_suggestionModel = nullptr;
    bool m_shownOnce = false;
    Subscription m_state;
    TaskScope m_tasks;
};

} // namespace kelvra
