#pragma once
// Small pieces the order sheet's blocks share: the section label, the card, the tinted icon
// square, plain-text labels in the sheet's text styles and the role colours.

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLayout>

#include <QtCore/QList>

class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

enum class LineIcon;

// Fixed role colours of the order screens.
inline const QColor kOrderSheetGreen = QColor(0x38, 0x8E, 0x3C);
inline const QColor kOrderSheetOrange = QColor(0xF5, 0x7C, 0x00);
inline const QColor kOrderSheetIndigo = QColor(0x39, 0x49, 0xAB);

// `color` at a low alpha, for a light background of that colour.
QColor orderSheetTint(const QColor &color, int alpha = 36);

// A small bold title in the muted text colour.
QLabel *orderSectionLabel(const QString &text, QWidget *parent = nullptr);

// A plain-text label in `textStyle` ("bodySmall", ...), muted when asked, wrapped.
QLabel *orderSheetText(const QString &text, const QString &textStyle, bool muted = false,
                       QWidget *parent = nullptr);

// A rounded square in a tint of `color` holding `icon` in `color`.
QLabel *orderIconSquare(LineIcon icon, const QColor &color, int size = 36,
                        QWidget *parent = nullptr);

// A dialog's closing row, to the right: "Cancel", which rejects the dialog, then its action.
struct OrderDialogButtons {
    QPushButton *cancel = nullptr;
    QPushButton *confirm = nullptr;
};
OrderDialogButtons addOrderDialogButtons(QDialog *dialog, QVBoxLayout *layout,
                                         const QString &confirmText,
                                         const QString &confirmObjectName, int topMargin = 8);

// A card with a vertical layout for its entries.
class OrderSheetCard : public QFrame {
    Q_OBJECT
public:
    explicit OrderSheetCard(QWidget *parent = nullptr);
    QVBoxLayout *entries() const { return m_entries; }

private:
    QVBoxLayout *m_entries = nullptr;
};

// Items left to right, wrapping onto more rows when the width runs out.
class OrderFlowLayout : public QLayout {
public:
    explicit OrderFlowLayout(QWidget *parent = nullptr, int spacing = 4);
    ~OrderFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    // Rows end at the right edge.
    void setRightAligned(bool right) { m_right = right; }

private:
    int place(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_gap;
    bool m_right = false;
};

} // namespace kelvra
