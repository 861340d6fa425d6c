#pragma once
// The two read-only notification views of the administration panel: the notification types
// grouped by category, and the delivery log a page at a time with its pager.

#include "features/admin_settings/ui/admin_settings_blocks.h"
#include "foundation/utils/json.h"

#include <QtWidgets/QLabel>

#include <functional>
#include <optional>

class QTableWidget;
class QToolButton;

namespace kelvra {

// A pill in the colours of the status's family, showing its label ("—" without one).
class NotificationStatusChip : public QLabel {
    Q_OBJECT
public:
    explicit NotificationStatusChip(const std::optional<QString> &status,
                                    QWidget *parent = nullptr);
};

class NotificationTypesPanel : public FieldCard {
    Q_OBJECT
public:
    explicit NotificationTypesPanel(const Json &sectionData, QWidget *parent = nullptr);
};

class NotificationLogsPanel : public FieldCard {
    Q_OBJECT
public:
    // No page callback: both page buttons are disabled.
    NotificationLogsPanel(const Json &sectionData, std::function<void()> refresh,
                          std::function<void(int page)> changePage, QWidget *parent = nullptr);
    QTableWidget *table() const { return m_table; }

private:
    QTableWidget *m_table = nullptr;
};

} // namespace kelvra
