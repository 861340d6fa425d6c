#pragma once
// One menu item as order entry shows it in its grid: the picture, the name, the price with the
// currency code, up to two dietary marks and, for a sold-out item, an overlay that says so.
// A tap runs the caller's action; a sold-out card takes none. The card changes nothing
// itself, and is built again when its item changes. Its look is menu_item_card_painter's,
// which the order screen's menu grid paints too.

#include "data/models/restaurant/menu_model.h"
#include "features/restaurant/common/state/menu_item_card_model.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>

class QLabel;

namespace kelvra {

class CachedProductImage;
class ElidedLabel;

class MenuItemCard : public QWidget {
    Q_OBJECT
public:
    MenuItemCard(MenuItemModel item, QString currency, std::function<void()> onTap = {},
                 QWidget *parent = nullptr);
    ~MenuItemCard() override;

    const MenuItemModel &item() const { return m_item; }
    bool takesTaps() const { return static_cast<bool>(m_onTap); }
    // The marks shown, in order.
    const QList<MenuDietaryMark> &dietaryMarks() const { return m_marks; }
    // Whether the placeholder shows where the picture goes (none, loading or failed).
    bool showsPlaceholder() const;

    ElidedLabel *nameLabel() const { return m_name; }
    QLabel *priceLabel() const { return m_price; }
    QWidget *marksView() const { return m_marksView; }
    CachedProductImage *picture() const { return m_picture; }
    QWidget *soldOutOverlay() const { return m_overlay; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void buildImage();
    void buildPlaceholder();
    void buildDietaryTags();
    void buildSoldOutOverlay();
    void place();
    void setPressed(bool pressed);

    MenuItemModel m_item;
    QString m_currency;
    std::function<void()> m_onTap;
    QList<MenuDietaryMark> m_marks;
    bool m_pressed = false;

    QWidget *m_placeholder = nullptr;
    CachedProductImage *m_picture = nullptr;
    ElidedLabel *m_name = nullptr;
    QLabel *m_price = nullptr;
    QWidget *m_marksView = nullptr;
    QWidget *m_press = nullptr;
    QWidget *m_overlay = nullptr;
};

} // namespace kelvra
