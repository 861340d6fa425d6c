#pragma once
// The register's top bars and their indicators. The desktop bar (`TopBar`) carries the store
// and staff names, the search field, Scan and Custom, and the location, session, scale and
// connectivity chips; the tablet bar (`TabletTopBar`) is one tighter row without staff name or
// scale; the phone bar (`MobileTopBar`) puts search and Scan on a row of their own over a
// sideways strip of the rest. The search field belongs to the screen: a bar only holds it
// while it is shown, so a change of layout keeps the text and the focus.

#include "data/models/location_model.h"
#include "foundation/state/subscription.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QPushButton>

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;

namespace kelvra {

class ConnectivityIndicator;
class ProgressRing;
class ProviderContainer;

// Colours of the chips.
namespace register_colors {
inline constexpr QRgb teal = 0xff00897b;
inline constexpr QRgb orange = 0xffef6c00;
inline constexpr QRgb blue = 0xff1e88e5;
inline constexpr QRgb green = 0xff2e7d32;
inline constexpr QRgb grey = 0xff757575;
inline constexpr QRgb red = 0xffc62828;
} // namespace register_colors

// "Scan" with the scanner icon, a turning ring in its place while a scan is busy; pressable
// only while no scan is busy and the scanner settings are ready.
class RegisterScanButton : public QPushButton {
    Q_OBJECT
public:
    RegisterScanButton(bool compact, int height, QWidget *parent = nullptr);

    void setScanState(bool busy, bool ready);
    bool isBusy() const { return m_busy; }
    ProgressRing *spinner() const { return m_spinner; }

private:
    QLabel *m_icon = nullptr;
    ProgressRing *m_spinner = nullptr;
    bool m_busy = false;
    bool m_ready = false;
};

// The stock location chip: locked by an open session, a menu of the store's locations when
// it may change.
class LocationIndicator : public QPushButton {
    Q_OBJECT
public:
    LocationIndicator(ProviderContainer &container, bool compact, QWidget *parent = nullptr);
    ~LocationIndicator() override;

    bool isLocked() const { return m_locked; }
    bool canChange() const { return m_canChange; }
    QString name() const { return m_name; }
    // The menu of locations while it is open, else null.
    QMenu *openMenu() const { return m_menu; }
    void openLocationMenu();

private:
    void refresh();

    ProviderContainer &m_container;
    bool m_compact;
    Subscription m_session;
    Subscription m_locations;
    Subscription m_selected;
    QList<LocationModel> m_list;
    std::optional<LocationModel> m_selection;
    bool m_locked = false;
    bool m_canChange = false;
    QString m_name;
    QLabel *m_icon = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_arrow = nullptr;
    QMenu *m_menu = nullptr;
};

// The till session chip: "Session" with the balance, or "No Session"; compact: the icons only.
class SessionIndicator : public QPushButton {
    Q_OBJECT
public:
    SessionIndicator(ProviderContainer &container, bool compact, QWidget *parent = nullptr);
    ~SessionIndicator() override;

    bool showsOpenSession() const { return m_open; }
    // "Session" / "No Session"; and "MVR 1250" under it (full form, open session).
    QString titleText() const;
    QString balanceText() const;

private:
    void refresh();

    ProviderContainer &m_container;
    bool m_compact;
    Subscription m_session;
    Subscription m_auth;
    bool m_open = false;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_balance = nullptr;
    QLabel *m_arrow = nullptr;
};

// The scale's connection; hidden until the status is known and after a failure.
class ScaleIndicator : public QPushButton {
    Q_OBJECT
public:
    explicit ScaleIndicator(ProviderContainer &container, QWidget *parent = nullptr);
    ~ScaleIndicator() override;

    bool isConnecting() const;

private:
    void refresh();

    ProviderContainer &m_container;
    Subscription m_status;
    ProgressRing *m_spinner = nullptr;
    int m_statusCode = -1;
};

// What the bars share: the chips and buttons every form has, and where they lead.
class RegisterTopBar : public QFrame {
    Q_OBJECT
public:
    enum class Form { desktop, compactDesktop, tablet, phone };
    ~RegisterTopBar() override;

    Form form() const { return m_form; }
    // Whether the chips share the row of the search field (else they stand under it).
    bool isOneRow() const { return m_oneRow; }
    QLineEdit *searchField() const { return m_search; }
    RegisterScanButton *scanButton() const { return m_scan; }
    QPushButton *customButton() const { return m_custom; }
    LocationIndicator *locationIndicator() const { return m_location; }
    SessionIndicator *sessionIndicator() const { return m_session; }
    ScaleIndicator *scaleIndicator() const { return m_scale; }
    ConnectivityIndicator *connectivityIndicator() const { return m_connectivity; }
    QLabel *storeLabel() const { return m_store; }
    QLabel *staffLabel() const { return m_staff; }

    void setScanState(bool busy, bool ready);
    // Hands the search field back to `keeper` before the bar goes.
    void releaseSearchField(QWidget *keeper);

Q_SIGNALS:
    void scanClicked();
    void customClicked();
    void sessionMenuRequested();
    void scaleClicked();

protected:
    // `offersScan` / `offersCustom`: whether their actions exist in this build.
    RegisterTopBar(ProviderContainer &container, Form form, QLineEdit *search, bool offersScan,
                   bool offersCustom, QWidget *parent);

    void adoptSearchField(int height, const QString &hint);
    QWidget *makeNames(bool withStaff);
    void makeScan(bool compact, int height);
    void makeCustom(bool compact);
    void makeLocation(bool compact);
    void makeSession(bool compact);
    void makeScale();
    void makeConnectivity();
    // `leading` and `trailing` side by side, or `trailing` under `leading` to the right when
    // the bar is too narrow for one row.
    void setRows(QWidget *leading, QWidget *trailing, const QMargins &margins, int spacing);
    void resizeEvent(QResizeEvent *event) override;

    ProviderContainer &m_container;

private:
    void refreshNames();
    void placeRows(bool oneRow);

    Form m_form;
    bool m_offersScan;
    bool m_offersCustom;
    Subscription m_auth;
    QLineEdit *m_search = nullptr;
    RegisterScanButton *m_scan = nullptr;
    QPushButton *m_custom = nullptr;
    LocationIndicator *m_location = nullptr;
    SessionIndicator *m_session = nullptr;
    ScaleIndicator *m_scale = nullptr;
    ConnectivityIndicator *m_connectivity = nullptr;
    QLabel *m_store = nullptr;
    QLabel *m_staff = nullptr;
    QGridLayout *m_grid = nullptr;
    QWidget *m_leading = nullptr;
    QWidget *m_trailing = nullptr;
    bool m_oneRow = true;
};

class TopBar : public RegisterTopBar {
    Q_OBJECT
public:
    TopBar(ProviderContainer &container, QLineEdit *search, bool compact, bool offersScan,
           bool offersCustom, QWidget *parent = nullptr);
};

class TabletTopBar : public RegisterTopBar {
    Q_OBJECT
public:
    TabletTopBar(ProviderContainer &container, QLineEdit *search, bool offersScan,
                 bool offersCustom, QWidget *parent = nullptr);
};

class MobileTopBar : public RegisterTopBar {
    Q_OBJECT
public:
    MobileTopBar(ProviderContainer &container, QLineEdit *search, bool offersScan,
                 bool offersCustom, QWidget *parent = nullptr);

    QScrollArea *strip() const { return m_strip; }

private:
    QScrollArea *m_strip = nullptr;
};

// The currency of the selected store, "MVR" without a store or a currency.
QString registerCurrency(ProviderContainer &container);

} // namespace kelvra
