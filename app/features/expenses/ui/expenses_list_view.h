#pragma once
// The bill list's rows in the shared pooled list: one tile per bill with its status avatar,
// number and total, vendor line, pills and a chevron; a tap opens the bill.

#include "features/expenses/state/expense_screen_texts.h"
#include "features/expenses/ui/expenses_list_model.h"
#include "ui_common/list_screen_parts.h"
#include "ui_common/pooled_list_view.h"

#include <QtGui/QColor>
#include <QtWidgets/QFrame>

#include <functional>

class QLabel;

namespace kelvra {

class Clock;
class ElidedLabel;
class OrderPill;
struct ColorScheme;

// A mark's meaning in the theme's colours.
QColor expenseToneColor(ExpenseTone tone, const ColorScheme &colors);

class ExpenseListTile : public ListTapRow {
    Q_OBJECT
public:
    ExpenseListTile(QWidget *parent = nullptr);

    void bind(const ExpenseModel &bill, const QDateTime &now, std::function<void()> onTap);

    const QString &billId() const { return m_id; }
    QLabel *numberLabel() const;
    QLabel *totalLabel() const { return m_total; }
    QLabel *subtitleLabel() const;
    // The pills shown, in order.
    QList<OrderPill *> pills() const;
    QStringList pillTexts() const;

protected:
    std::function<void()> tapAction() const override { return m_onTap; }
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_id;
    std::function<void()> m_onTap;
    QLabel *m_avatar = nullptr;
    ElidedLabel *m_number = nullptr;
    QLabel *m_total = nullptr;
    ElidedLabel *m_subtitle = nullptr;
    QList<OrderPill *> m_pills;
    QLabel *m_chevron = nullptr;
};

class ExpensesListView : public PooledListView {
    Q_OBJECT
public:
    ExpensesListView(ExpensesListModel *model, Clock &clock, QWidget *parent = nullptr);

    void setOnTap(std::function<void(const ExpenseModel &)> onTap);
    // The tile of a row in view; null for one scrolled away.
    ExpenseListTile *tileAt(int row) const;

protected:
    QWidget *createTile(int row) override;
    void bindTile(QWidget *tile, int row) override;

private:
    ExpensesListModel *m_model;
    Clock &m_clock;
    std::function<void(const ExpenseModel &)> m_onTap;
};

} // namespace kelvra
