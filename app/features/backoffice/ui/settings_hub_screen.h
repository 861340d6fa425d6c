#pragma once
// The settings hub: up to eight tabs ("Store" ... "Invoice"), most of them a page of sub-tabs
// that holds store administration panels and device pages. Only what this build has is shown:
// a sub-tab whose page is not built is left out, and so is a tab with nothing left. The key
// argument picks the first tab once (the first shown when its tab is not); a changed key while
// the hub stays on screen is not followed.

#include "features/backoffice/ui/embedded_page_factory.h"
#include "ui_common/router/built_screens.h"

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <optional>

namespace kelvra {

class HubTabs;

// "store", "commerce", "operations", "customers", "staff", "pos", "receipt", "invoice".
const QStringList &settingsHubKeys();
// The position of `key` in that list (exact comparison); 0 for none or an unknown key.
int settingsHubTabIndex(const std::optional<QString> &key);
// The short label of a store administration section ("customerFields" -> "Fields").
QString adminSettingsSectionLabel(const QString &section);

class SettingsHubScreen : public QWidget {
    Q_OBJECT
public:
    SettingsHubScreen(const EmbeddedPageFactory &makePage, const BuiltScreens &built,
                      const std::optional<QString> &tab, QWidget *parent = nullptr);

    HubTabs *tabs() const { return m_tabs; }
    // The sub-tabs of a shown group tab (null for the "Receipt" and "Invoice" pages).
    HubTabs *groupTabs(int index) const;

private:
    HubTabs *m_tabs;
    QList<int> m_shownIndex; // by place in the key list; -1 when not shown
};

} // namespace kelvra
