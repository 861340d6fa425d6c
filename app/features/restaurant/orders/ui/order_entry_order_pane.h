#pragma once
// The order side of the order screen: the "Current Order" header with "New Order" (a table) or
// the walk-in details button, the error banner with "Retry Send" and "Dismiss", the lines in
// their groups (or the draft lines, or the empty view) and the footer with the totals, the
// send button, "Print Check" and "Pay". Follows OrderEntryState on every change: a line's row
// and a group's title are kept while they are unchanged, so a change to a long check makes
// only the rows that changed, and a changed row out of view shows its line once scrolled into
// view; the header, the banner and the footer are kept while what they are made of holds, the
// footer's amounts and states following in place. Below
// 800 px (times the text scale) the header scrolls with the lines; the footer always stays in
// view under them.

#include "features/restaurant/orders/state/order_entry_lines.h"
#include "features/restaurant/orders/state/restaurant_order_provider.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class OrderItemRow;
class OrderLinesColumn;
class RestaurantCustomerRow;
class TableOrderScreen;

class OrderEntryOrderPane : public QWidget {
    Q_OBJECT
public:
    explicit OrderEntryOrderPane(TableOrderScreen &screen, QWidget *parent = nullptr);
    ~OrderEntryOrderPane() override;

    void setWide(bool wide);
    // Follows the state when something it shows changed; forced, everything is made anew.
    void rebuild(bool force = false);
    // The header scrolls with the lines (a short window or large text).
    bool isCompact() const { return m_compact; }
    static bool compactFor(int height, double textScale);

    QLabel *headerLabel() const { return m_header; }
    // "New Order", "Order details" / "Edit details"; null when not shown.
    QPushButton *headerButton() const { return m_headerButton; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *dismissButton() const { return m_dismiss; }
    // The group titles in order, as shown.
    QStringList groupTitles() const;
    QList<OrderItemRow *> rows() const;
    // The order's send button, or the draft's ("Send to kitchen", "Send & pay", ...).
    QPushButton *sendButton() const { return m_send; }
    // The draft footer's hint; null without a draft.
    QLabel *draftHint() const { return m_draftHint; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *payButton() const { return m_pay; }
    // Label and amount of each totals row, "Total" last.
    QList<QPair<QString, QString>> totals() const;
    QWidget *emptyView() const { return m_empty; }

Q_SIGNALS:
    // "New Order" of a table without an order.
    void newOrderRequested();
    // The send button and "Retry Send".
    void sendRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildBody();
    // The rows and group titles in the state's order, keeping those that did not change.
    void updateLines();
    // The rows that followed their lines out of view show them once in view: after the lines
    // scroll, their view is resized or shown, or the column places its parts again.
    void catchUpRowsInSight();
    void queueCatchUp();
    // `next` (or an empty stand-in) takes `part`'s place in its layout.
    void replacePart(QPointer<QWidget> &part, QWidget *next);
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildErrorBanner(QWidget *parent);
    QWidget *buildFooter(QWidget *parent);
    // The order's totals and actions (or the draft's) under the scrolling check; null when
    // neither shows.
    QWidget *buildFooterPart(QWidget *body);
    QWidget *buildServiceDraftFooter(QWidget *parent);
    QWidget *buildEmpty(QWidget *parent);

    // What the header, the banner and the footer were made from: while it holds, the part stays
    // (the footer takes its new texts and states in place).
    struct HeaderShown {
        bool shows = false;
        bool hasOrder = false;
        bool usesTable = false;
        bool offersDetails = false;
        bool hasDetails = false;
        bool sendingDraft = false;
        bool operator==(const HeaderShown &) const = default;
    };
    struct BannerShown {
        std::optional<QString> text;
        bool canRetry = false;
        bool saving = false;
        bool operator==(const BannerShown &) const = default;
    };
    struct FooterShown {
        enum class Kind { none, order, draft } kind = Kind::none;
        QStringList rowLabels;
        QStringList checks;
        bool stack = false;
        bool operator==(const FooterShown &) const = default;
    };
    HeaderShown headerShown() const;
    BannerShown bannerShown() const;
    FooterShown footerShown() const;
    // The kept footer's amounts, send words and button states from the state.
    void updateFooter();
    // The footer's totals scroll once they outgrow a third of the pane.
    void followTotalsHeight();

    // What the shown build was made from.
    struct Shown {
        CurrentOrderState order;
        QList<RestaurantOrderItemModel> drafts;
        std::optional<QString> error;
        bool sendingDraft = false;
        bool hasDetails = false;
        bool addingItem = false;
        bool payAfterSend = false;
        bool operator==(const Shown &) const = default;
    };

    TableOrderScreen &m_screen;
    std::optional<Shown> m_shown;
    bool m_wide = true;
    bool m_compact = false;
    QVBoxLayout *m_root = nullptr;
    QPointer<QWidget> m_body;
    QLabel *m_header = nullptr;
    QPushButton *m_headerButton = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_dismiss = nullptr;
    QPointer<QWidget> m_headerPart;
    QPointer<QWidget> m_bannerPart;
    QPointer<QWidget> m_footerPart;
    QPointer<RestaurantCustomerRow> m_customerRow;
    QPointer<OrderLinesColumn> m_linesHost;
    QPointer<QScrollArea> m_linesScroll;
    bool m_catchUpQueued = false;
    // The shown rows and group titles by what they show.
    QHash<QString, QPointer<QWidget>> m_lineParts;
    QStringList m_groupTitles;
    QList<QPointer<OrderItemRow>> m_rows;
    // What the shown rows were made from. Held, the list's data cannot be freed and come back
    // at the same address: the same address is the same lines.
    struct LinesShown {
        QList<RestaurantOrderItemModel> lines;
        bool drafts = false;
        QString currency;
        bool canModify = false;
        bool itemActions = false;
    };
    std::optional<LinesShown> m_linesShown;
    // The order's groups as made without a save running, and their headers, in order.
    QList<OrderEntryLineGroup> m_groups;
    QList<QPointer<QWidget>> m_headers;
    std::optional<HeaderShown> m_headerShown;
    std::optional<BannerShown> m_bannerShown;
    std::optional<FooterShown> m_footerShown;
    // The footer's amount labels, in the order of m_totals ("Total" last).
    QList<QLabel *> m_totalAmounts;
    QPointer<QScrollArea> m_totalsScroll;
    // Each split check's amount, print and pay (either may be null), in the order shown.
    struct CheckParts {
        QLabel *amount = nullptr;
        QPushButton *print = nullptr;
        QPushButton *pay = nullptr;
    };
    QList<CheckParts> m_checkParts;
    QPushButton *m_send = nullptr;
    QLabel *m_draftHint = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_pay = nullptr;
    QList<QPair<QString, QString>> m_totals;
    QWidget *m_empty = nullptr;
};

} // namespace kelvra
