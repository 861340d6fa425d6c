#pragma once
// The strip of actions pinned under the quotation page: the controls the quotation offers in
// its status (quotationControls), right-aligned and wrapping onto more rows when narrow,
// Accept, Convert to order and Send filled, the rest outlined, and the "More" menu
// (quotationMenuItems) with "Delete" in red. While an action runs every button is disabled.
// The bar only reports presses; the page's controller runs them.

#include "data/models/quotation_model.h"
#include "features/quotations/state/quotation_action_rules.h"

#include <QtCore/QList>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

class QAbstractButton;
class QPushButton;
class QToolButton;

namespace kelvra {

// Items laid out in rows against one edge (left or right), a new row when the next one no
// longer fits.
class QuotationFlowLayout : public QLayout {
public:
    QuotationFlowLayout(QWidget *parent, int spacing, Qt::AlignmentFlag edge = Qt::AlignRight);
    ~QuotationFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_gap;
    Qt::AlignmentFlag m_edge;
};

// The "More" menu: an item marked destructive is drawn in the theme's error colour.
class QuotationMoreMenu : public QMenu {
    Q_OBJECT
public:
    explicit QuotationMoreMenu(QWidget *parent = nullptr);

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
};

class QuotationDetailActionBar : public QWidget {
    Q_OBJECT
public:
    explicit QuotationDetailActionBar(QWidget *parent = nullptr);

    // The bar follows the quotation as shown and the user's write permission.
    void setQuotation(const QuotationModel &quotation, bool mayWrite);
    void setBusy(bool busy);

    QList<QuotationControl> controls() const { return m_controls; }
    QList<QuotationMenuItem> menuItems() const { return m_menuItems; }
    // The control's button (the "More" one too), or null when not offered.
    QAbstractButton *button(QuotationControl control) const;
    QStringList buttonLabels() const;
    QuotationMoreMenu *moreMenu() const { return m_menu; }
    QAction *menuAction(QuotationMenuItem item) const;

Q_SIGNALS:
    void controlPressed(kelvra::QuotationControl control);
    void menuItemChosen(kelvra::QuotationMenuItem item);

private:
    void rebuild();
    QAbstractButton *makeControl(QuotationControl control);

    QList<QuotationControl> m_controls;
    QList<QuotationMenuItem> m_menuItems;
    QList<QAbstractButton *> m_buttons;
    QuotationMoreMenu *m_menu = nullptr;
    QList<QAction *> m_menuActions;
    bool m_busy = false;
};

} // namespace kelvra
