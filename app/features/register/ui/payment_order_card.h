#pragma once
// The checkout's order summary in its two forms (beside the tender column on a wide window,
// above it on a narrow one) and the payment progress card at the head of the tender column.
// Both are redrawn from the cart and the CheckoutModel on every change. The order's lines are
// painted by one widget, so a 200-line sale opens as fast as a short one.

#include "data/models/sale/cart_state.h"
#include "features/register/ui/payment_figures.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtWidgets/QFrame>

#include <vector>

class QLabel;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class CheckoutAddressSection;
class ProviderContainer;

// The order's lines, one row each (photo, title, detail, amount), painted in one widget: no
// widget per line, and only the rows in the exposed area are drawn. A tap on a photo opens the
// viewer over it. The wide form wraps a title on two lines and shows the line total; the
// compact one keeps it on one and shows the subtotal with "quantity × price".
// A long order comes in slices: the rows that cover the window at once, the rest a slice per
// turn of the event loop below them, so opening a large sale never holds the screen.
class PaymentLinesView : public QWidget {
    Q_OBJECT
public:
    struct Line {
        QString title;
        QString detail;
        QString amount;
        QString imageUrl;   // empty: the shopping-bag placeholder
        int titleWidth = 0; // on one line, in the title's font
        int amountWidth = 0;
    };

    explicit PaymentLinesView(bool compact, QWidget *parent = nullptr);

    void setLines(const CartState &cart, const QString &currency);
    // The rows made so far, in the cart's order.
    const QList<Line> &lines() const { return m_lines; }
    // Rows of the order are still to come.
    bool isFilling() const { return m_next < m_items.size(); }
    // The title as drawn in the current width, a line per entry.
    QStringList shownTitle(int row) const;
    // Where row `row` is drawn.
    QRect rowRect(int row) const;
    QRect thumbnailRect(int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    // Before the viewer opens (tests).
    void viewerRequested(const QStringList &urls, const QString &title);
    // A later slice of rows came in below the others.
    void rowsAdded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Geometry {
        int width = -1;
        std::vector<int> tops;
        std::vector<int> heights;
        int total = 0;
    };
    const Geometry &geometryFor(int width) const;
    int titleWidth(const Line &line, int width) const;
    int rowAt(const QPoint &point) const;
    void loadImage(const QString &url);
    int rowsCoveringWindow() const;
    void addRows(qsizetype count);
    void addSlice();

    bool m_compact;
    QList<Line> m_lines;
    // The order being drawn and where the next slice starts in it.
    QList<CartItem> m_items;
    QString m_currency;
    qsizetype m_next = 0;
    QTimer m_fill;
    mutable std::vector<Geometry> m_geometries;
    // A cut title by row and width, for the rows drawn.
    mutable QHash<QString, QStringList> m_shownTitles;
    QSet<QString> m_requested;
    int m_pressedRow = -1;
    bool m_watchingPhotos = false;
    TaskScope m_tasks;
};

class PaymentOrderCard : public QFrame {
    Q_OBJECT
public:
    PaymentOrderCard(ProviderContainer &container, bool compact, QWidget *parent = nullptr);

    void refresh(const PaymentSummaryInput &input);

    bool isCompact() const { return m_compact; }
    QLabel *itemCountLabel() const { return m_count; }
    // The value and the label of a summary or total row by its key; null when not shown.
    QLabel *rowValue(const QString &key) const;
    QLabel *rowLabel(const QString &key) const;
    QStringList rowKeys() const;
    int lineCount() const;
    PaymentLinesView *linesView() const { return m_lines; }
    // The wide form's inner list of lines (at most 300 high); null in the compact form.
    QScrollArea *linesScroll() const { return m_linesScroll; }
    QWidget *customerStrip() const { return m_customer; }
    CheckoutAddressSection *addressSection() const { return m_address; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildCustomer(const CartState &cart);
    void fitLinesScroll();
    void rebuildLines(const CartState &cart, const QString &currency);
    void rebuildSummary(const PaymentSummaryInput &input);
    QWidget *summaryRow(const PaymentSummaryRow &row, const char *role, bool emphasised,
                        QWidget *parent);

    bool m_compact;
    QLabel *m_count = nullptr;
    QWidget *m_customer = nullptr;
    QVBoxLayout *m_customerLayout = nullptr;
    CheckoutAddressSection *m_address = nullptr;
    QScrollArea *m_linesScroll = nullptr;
    PaymentLinesView *m_lines = nullptr;
    QWidget *m_summary = nullptr;
    QVBoxLayout *m_summaryLayout = nullptr;
};

class PaymentProgressCard : public QFrame {
    Q_OBJECT
public:
    explicit PaymentProgressCard(QWidget *parent = nullptr);

    void refresh(const PaymentProgress &progress, const QString &currency);

    bool isReady() const { return m_ready; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *remainingLabel() const { return m_remaining; }
    QLabel *totalLabel() const { return m_total; }
    QProgressBar *bar() const { return m_bar; }
    QLabel *paidLabel() const { return m_paid; }

private:
    void restyle(bool ready);

    bool m_ready = false;
    QLabel *m_title = nullptr;
    QLabel *m_remaining = nullptr;
    QWidget *m_totalBox = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_check = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_paid = nullptr;
};

// Plain text in a theme text role; every label of the checkout is made this way.
QLabel *paymentText(const QString &text, const char *role, QWidget *parent);
// Deletes every item of a layout and the widgets in it.
void clearPaymentLayout(QLayout *layout);
QString paymentCss(const QColor &color);
// Gives a widget its own style sheet unless it already has that one: setting even the same
// sheet again restyles the widget and everything in it.
void setPaymentStyleSheet(QWidget *widget, const QString &sheet);

} // namespace kelvra
