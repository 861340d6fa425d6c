#pragma once
// The quotation list's rows: a list model that grows by whole pages (a page appended is one
// row insertion, the same rows changed in place, anything else a reset) and the shared pooled
// list, which holds quotation rows for the rows in view only. A row shows the status badge
// (a tick box in selection mode), the number and total, the customer, the status and date
// pills and a chevron; a tap opens or selects, a long press or a right click selects.

#include "data/models/quotation_model.h"
#include "ui_common/list_screen_parts.h"
#include "ui_common/pooled_list_view.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtGui/QColor>
#include <QtWidgets/QFrame>

#include <functional>

class QCheckBox;
class QLabel;

namespace kelvra {

class Clock;
class ElidedLabel;
class LongPressFilter;
class OrderPill;
struct ColorScheme;

// The status's colour in the theme: badge, status pill.
QColor quotationStatusColor(QuotationStatus status, const ColorScheme &colors);

class QuotationsListModel : public PagedRowsModel<QuotationModel, PagedRows<QuotationModel>> {
    Q_OBJECT
public:
    explicit QuotationsListModel(QObject *parent = nullptr);

    void setQuotations(const PagedRows<QuotationModel> &quotations) { setRows(quotations); }
    const PagedRows<QuotationModel> &quotations() const { return rows(); }
    const QuotationModel &quotationAt(int row) const { return rows().at(row); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// The status badge: a quotation mark in the status colour on a disc of it.
class QuotationStatusBadge : public QWidget {
    Q_OBJECT
public:
    explicit QuotationStatusBadge(QWidget *parent = nullptr);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

struct QuotationRowLook {
    bool selectionMode = false;
    bool selected = false;
    QDateTime now;
    std::function<void()> onTap;
    // None: the row cannot start a selection.
    std::function<void()> onLongPress;
};

class QuotationListTile : public ListTapRow {
    Q_OBJECT
public:
    QuotationListTile(const QuotationModel &quotation, QuotationRowLook look, Clock &clock,
                      QWidget *parent = nullptr);

    // Shows another quotation in the same row, so a scrolling list reuses its rows.
    void bind(const QuotationModel &quotation, QuotationRowLook look);

    const QString &quotationId() const { return m_id; }
    bool isSelected() const { return m_look.selected; }
    QCheckBox *tick() const { return m_tick; }
    QuotationStatusBadge *badge() const { return m_badge; }
    QLabel *numberLabel() const;
    QLabel *totalLabel() const { return m_total; }
    QLabel *customerLabel() const;
    // The pills shown, in order.
    QList<OrderPill *> pills() const;
    QLabel *chevron() const { return m_chevron; }

protected:
    std::function<void()> tapAction() const override { return m_look.onTap; }
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_id;
    QuotationRowLook m_look;
    QCheckBox *m_tick = nullptr;
    QuotationStatusBadge *m_badge = nullptr;
    ElidedLabel *m_number = nullptr;
    QLabel *m_total = nullptr;
    ElidedLabel *m_customer = nullptr;
    OrderPill *m_status = nullptr;
    OrderPill *m_issued = nullptr;
    OrderPill *m_validUntil = nullptr;
    OrderPill *m_awaiting = nullptr;
    QLabel *m_chevron = nullptr;
    LongPressFilter *m_longPress = nullptr;
};

class QuotationsListView : public PooledListView {
    Q_OBJECT
public:
    QuotationsListView(QuotationsListModel *model, Clock &clock, QWidget *parent = nullptr);
    ~QuotationsListView() override;

    // Empty: rows do nothing on a tap.
    void setOnTap(std::function<void(const QuotationModel &)> onTap);
    // Empty: a long press or right click does nothing.
    void setOnLongPress(std::function<void(const QuotationModel &)> onLongPress);
    // The rows in view show the tick boxes and the selected ones at once.
    void setSelection(bool selectionMode, const QSet<QString> &selected);

    // The row of a built tile; null for one scrolled away.
    QuotationListTile *tileAt(int row) const;

protected:
    QWidget *createTile(int row) override;
    void bindTile(QWidget *tile, int row) override;

private:
    QuotationRowLook lookFor(const QuotationModel &quotation) const;
    const QuotationModel *find(const QString &id) const;

    QuotationsListModel *m_model;
    Clock &m_clock;
    std::function<void(const QuotationModel &)> m_onTap;
    std::function<void(const QuotationModel &)> m_onLongPress;
    bool m_selectionMode = false;
    QSet<QString> m_selected;
};

} // namespace kelvra
