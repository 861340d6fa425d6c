#pragma once
// The settings hub: eight tabs ("Store" ... "Invoice"), most of them a page of sub-tabs that
// holds store administration panels and device pages. The key argument picks the first tab
// once; a changed key while the hub stays on screen is not followed.

#include "presentation/screens/backoffice/embedded_page_factory.h"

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
    SettingsHubScreen(const EmbeddedPageFactory &makePage, const std::optional<QString> &tab,
                      QWidget *parent = nullptr);

    HubTabs *tabs() const { return m_tabs; }
    // The sub-tabs of a group tab (null for the "Receipt" and "Invoice" pages).
    HubTabs *groupTabs(int index) const;

private:
    HubTabs *m_tabs;
};

} // namespace kelvra
