#pragma once
// Where an order came from, as a small tag beside its number: the till, the online store,
// a social channel or the back office, told from its source name and its till flag.

#include <QtCore/QString>
#include <QtWidgets/QFrame>

namespace kelvra {

enum class LineIcon;

struct OrderChannelTagLook {
    QString label;
    LineIcon icon;
    bool primary = false; // the theme's primary colour, else its accent

    bool operator==(const OrderChannelTagLook &) const = default;
};

// A recognised source name wins over the till flag.
OrderChannelTagLook orderChannelTagLook(const QString &sourceName, bool isPosOrder);

class OrderChannelTag : public QFrame {
    Q_OBJECT
public:
    OrderChannelTag(const QString &sourceName, bool isPosOrder, QWidget *parent = nullptr);

    const OrderChannelTagLook &look() const { return m_look; }

private:
    OrderChannelTagLook m_look;
};

} // namespace kelvra
