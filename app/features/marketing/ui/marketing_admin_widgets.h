#pragma once
// The controls the discount and gift card tabs share: the filter bar with its count, saving
// ring and refresh button, the status and info chips, a row's actions menu, the error strip,
// the card's top and chips, the list's body and what the tab shows of its holder's state,
// the history dialog over one pending page, the delete question that stays open on a failure,
// the editors' form sections and the message at the bottom of the window.

#include "features/marketing/state/marketing_admin_forms.h"
#include "ui_common/list_screen_parts.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <utility>

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ListBody;
class MarketingListView;
class ProgressRing;
class ProviderContainer;

// A plain message over the bottom of the anchor's window, on the application's clock.
void marketingSnack(QWidget *anchor, ProviderContainer &container, const QString &message);

// The text of the label of that name under `root`; empty without one.
QString marketingLabelText(const QWidget *root, const QString &name);
// The info chips' texts under `root`, in order.
QStringList marketingChipTexts(const QWidget *root);

// A plain-text label of that name.
QLabel *marketingText(const QString &text, const QString &name, QWidget *parent);

// The selected store's currency, else "MVR".
QString marketingStoreCurrency(ProviderContainer &container);

// A labelled drop-down over `choices`; a value not among them shows the first without being
// changed. Without `onChange` it is disabled.
QComboBox *marketingDropdown(const MarketingChoices &choices, const QString &value,
                             std::function<void(const QString &)> onChange,
                             QWidget *parent = nullptr);

// The filters, then the count (only above 0), a ring while saving and the refresh button.
class MarketingFilterBar : public QFrame {
    Q_OBJECT
public:
    MarketingFilterBar(QList<QWidget *> filters, std::function<void()> onRefresh,
                       QWidget *parent = nullptr);

    void show(std::int64_t total, bool loading, bool saving);
    QLabel *countPill() const { return m_count; }
    QToolButton *refreshButton() const { return m_refresh; }
    ProgressRing *savingRing() const { return m_saving; }

private:
    QLabel *m_count;
    ProgressRing *m_saving;
    ProgressRing *m_loading;
    QToolButton *m_refresh;
};

// The status in its colour on a pale pill of the same colour.
QLabel *marketingStatusChip(const QString &status, QWidget *parent = nullptr);
// A small icon and the text in a rounded pill.
QFrame *marketingInfoChip(LineIcon icon, const QString &text, QWidget *parent = nullptr);

// A strip in the error colours.
QLabel *marketingErrorBanner(QWidget *parent = nullptr);

// A tab's card, built afresh on each bind: along the top the bold title over the muted
// subtitle, the status chip and the actions menu; under them the info chips.
class MarketingCard : public QFrame {
    Q_OBJECT
public:
    QString status() const;
    // The chips' texts, in order.
    QStringList chipTexts() const;
    QToolButton *menuButton() const { return m_menu; }

protected:
    MarketingCard(const QString &name, QWidget *parent);

    struct Top {
        QString title;
        QString titleName;
        QString subtitle;
        QString subtitleName;
        QString status;
        QList<ListRowAction> actions;
    };
    // Puts a new body with that top in place of the last one; gives the body's column and
    // the title.
    std::pair<QVBoxLayout *, QLabel *> begin(const Top &top);
    void addChips(QVBoxLayout *column, const QList<std::pair<LineIcon, QString>> &chips);
    void finish();
    QWidget *body() const { return m_body; }

private:
    QWidget *m_body = nullptr;
    QToolButton *m_menu = nullptr;
};

// The tab's body over its list: a small ring while the first page loads, a muted empty line
// with `icon` `top` px down, and a pull that runs `refresh`.
ListBody *marketingListBody(MarketingListView *list, const QString &emptyName,
                            const QString &emptyText, LineIcon icon, int top,
                            std::function<void()> refresh, QWidget *parent);

// What a tab shows of its holder's state around its rows: the error on the banner, the count
// and rings on the bar, "New …" off while saving, and the list's face.
struct MarketingTabFace {
    QLabel *banner = nullptr;
    MarketingFilterBar *bar = nullptr;
    QPushButton *newButton = nullptr;
    ListBody *body = nullptr;
    MarketingListView *list = nullptr;

    void show(const std::optional<QString> &error, std::int64_t total, bool loading, bool saving,
              bool hasRows) const;
};

// A titled group whose children sit in two columns from 620 px wide, else in one.
class MarketingFormSection : public QFrame {
    Q_OBJECT
public:
    MarketingFormSection(const QString &title, QList<QWidget *> children,
                         QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QList<QWidget *> m_children;
    QGridLayout *m_grid;
    int m_columns = 0;
};

// A label above the control with an optional help line under it; the message line shows a
// refusal.
class MarketingField : public QWidget {
    Q_OBJECT
public:
    MarketingField(const QString &label, QWidget *control, const QString &help = {},
                   QWidget *parent = nullptr);
    QWidget *control() const { return m_control; }
    void setProblem(const QString &message);
    QString problem() const;

private:
    QWidget *m_control;
    QLabel *m_problem;
};

// A refusal's messages under the fields of `root` named `prefix` + the field's key; true when
// there were any.
bool marketingPlaceRefusal(QWidget *root, const QString &prefix, std::exception_ptr failure);

// One row of a history: its icon, title, subtitle and a trailing text.
struct MarketingHistoryRow {
    LineIcon icon;
    QString iconColor; // empty: the muted colour
    QString title;
    QString subtitle;
    QString trailing;
};

// The dialog over `page`: a ring until it completes, the failure's sentence, the empty
// message, or the rows. "Close" only; no retry.
QCoro::Task<> marketingHistoryDialog(QWidget *parent, ProviderContainer &container,
                                     const QString &title, const QString &empty,
                                     QCoro::Task<QList<MarketingHistoryRow>> page);

// "Cancel" and "Delete". "Delete" runs `action` with both buttons off; its success closes the
// dialog, its failure shows its sentence in a message and keeps the dialog open.
QCoro::Task<> marketingConfirmDelete(QWidget *parent, ProviderContainer &container,
                                     const QString &title, const QString &message,
                                     std::function<QCoro::Task<>()> action);

} // namespace kelvra
