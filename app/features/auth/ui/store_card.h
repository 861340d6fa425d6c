#pragma once
// One store on the store selection page: logo or type icon, name and chips, on a rounded
// card whose whole surface selects it. The selected look fades in over 200 ms.

#include "features/auth/ui/chip_flow.h"
#include "ui_common/line_icon.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QFrame>

#include <optional>

class QLabel;
class QVariantAnimation;

namespace kelvra {

class PlatformStore;
class UnifiedStore;

class StoreCard : public QFrame {
    Q_OBJECT
public:
    StoreCard(QString key, const QString &name, LineIcon typeIcon, bool wrapChips,
              QWidget *parent = nullptr);

    // The unified entry's card: type, role (in capitals) and backend chips.
    static StoreCard *forUnifiedStore(const UnifiedStore &store, QWidget *parent = nullptr);
    // The platform record's card: type and membership role chips.
    static StoreCard *forPlatformStore(const PlatformStore &store, QWidget *parent = nullptr);

    const QString &key() const { return m_key; }
    QString name() const;
    LineIcon typeIcon() const { return m_typeIcon; }
    ChipFlow *chips() const { return m_chips; }
    // The logo address to load, if any.
    const std::optional<QString> &logoUrl() const { return m_logoUrl; }

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Cropped to fill the square; a null image keeps the type icon.
    void setLogo(const QImage &logo);
    bool showsLogo() const { return !m_logo.isNull(); }

Q_SIGNALS:
    void tapped(const QString &key);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintBadge();

    QString m_key;
    LineIcon m_typeIcon;
    std::optional<QString> m_logoUrl;
    QImage m_logo;
    bool m_selected = false;
    QColor m_background;
    QVariantAnimation *m_fade = nullptr;
    QLabel *m_badge = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_check = nullptr;
    ChipFlow *m_chips = nullptr;
};

} // namespace kelvra
