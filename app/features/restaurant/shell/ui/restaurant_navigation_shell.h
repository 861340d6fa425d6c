#pragma once
// The frame of the restaurant side: the destinations as a side rail on windows 700 or more
// wide (collapsed 92 px with labels under the icons, expanded 240 px with the store and the
// person), and below that a title bar over the page with a bottom bar of the first four
// destinations and "More", whose sheet lists the rest. It knows no destination's page: its
// owner gives the list, the current key and the page, hears every choice and presents again.
// The account menu and the banner above the page come from the owner and are only placed.

#include "foundation/utils/async/task_scope.h"
#include "ui_common/line_icon.h"
#include "ui_common/shell/adaptive_bottom_nav_bar.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QAbstractButton;
class QLabel;
class QVariantAnimation;
class QVBoxLayout;

namespace kelvra {

class BottomSheet;

struct RestaurantNavDestination {
    QString key;
    QString label;
    LineIcon icon = LineIcon::pointOfSale;
    LineIcon selectedIcon = LineIcon::pointOfSale;
    int badge = 0; // 0 shows none

    bool operator==(const RestaurantNavDestination &) const = default;
};

struct RestaurantNavigationInputs {
    QString subtitle;   // the store's name
    QString personName; // beside the account menu in the expanded rail
    QList<RestaurantNavDestination> destinations;
    QString selectedKey;
    std::function<void(const QString &key)> onSelected;
};

class RestaurantNavigationShell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideBreakpoint = 700;
    static constexpr int kCollapsedRailWidth = 92;
    static constexpr int kExpandedRailWidth = 240;
    static constexpr int kRailAnimationMs = 180;
    static constexpr int kBottomBarCount = 4;

    // Takes `accountMenu` into its layout.
    explicit RestaurantNavigationShell(QWidget *accountMenu, QWidget *parent = nullptr);
    ~RestaurantNavigationShell() override;

    // The owner's inputs of this build; the rail's expanded state stays.
    void present(RestaurantNavigationInputs inputs);
    // Takes `body` (the current page) in place of the one before, which is deleted.
    void setBody(QWidget *body);
    QWidget *body() const { return m_body; }
    // Takes `banner`, a full-width bar kept above every page (and under the narrow title bar);
    // it shows and hides itself.
    void setBanner(QWidget *banner);
    QWidget *banner() const { return m_banner; }

    const RestaurantNavigationInputs &inputs() const { return m_inputs; }
    // The first destination with the selected key, or -1.
    int selectedIndex() const;
    // The label titling the narrow layout: the selected destination's, else the first one's.
    QString title() const;
    int guestRequestCount() const;

    bool isWide() const { return m_wide; }
    bool isRailExpanded() const { return m_expanded; }
    void setRailExpanded(bool expanded);
    QWidget *rail() const { return m_rail; }
    QWidget *accountMenu() const { return m_accountMenu; }
    // Narrow layout only (null otherwise).
    AdaptiveBottomNavBar *bottomBar() const { return m_bottomBar; }
    const QList<AdaptiveBottomNavDestination> &bottomBarDestinations() const { return m_barItems; }
    QWidget *titleBar() const { return m_titleBar; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QAbstractButton *timeClockButton() const { return m_timeClock; }
    QAbstractButton *guestRequestButton() const { return m_guestRequests; }
    BottomSheet *moreSheet() const; // null unless open

    // Opens the "More" sheet; resolves once it has closed and its choice was reported.
    QCoro::Task<> openMoreSheet();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    void rebuildRail();
    void rebuildNarrow();
    void report(const QString &key);
    void parkAccountMenu();

    RestaurantNavigationInputs m_inputs;
    QWidget *m_accountMenu;
    QWidget *m_body = nullptr;
    QWidget *m_banner = nullptr;
    QWidget *m_rail = nullptr;
    QWidget *m_railContent = nullptr;
    QWidget *m_railDivider = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_titleBar = nullptr;
    QLabel *m_titleLabel = nullptr;
    QAbstractButton *m_timeClock = nullptr;
    QAbstractButton *m_guestRequests = nullptr;
    AdaptiveBottomNavBar *m_bottomBar = nullptr;
    QList<AdaptiveBottomNavDestination> m_barItems;
    QPointer<BottomSheet> m_sheet;
    QVariantAnimation *m_railAnimation = nullptr;
    bool m_wide = true;
    bool m_expanded = false;
    TaskScope m_tasks;
    ThemeRedraw m_themeRedraw{this, [this] { rebuild(); }};
};

} // namespace kelvra
