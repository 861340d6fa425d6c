#pragma once
// This device's customer display settings. Held in memory for the program's life only.

#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

class CustomerDisplayConfig {
public:
    struct Changes {
        std::optional<bool> enabled{};
        std::optional<bool> showItemImages{};
        std::optional<bool> showItemDetails{};
        std::optional<QString> welcomeMessage{};
        std::optional<QString> thankYouMessage{};
        std::optional<int> idleTimeoutSeconds{};
        std::optional<int> displayIndex{};
        std::optional<bool> fullScreen{};
    };

    CustomerDisplayConfig() = default;

    bool enabled() const { return m_enabled; }
    bool showItemImages() const { return m_showItemImages; }
    bool showItemDetails() const { return m_showItemDetails; }
    const QString &welcomeMessage() const { return m_welcomeMessage; }
    const QString &thankYouMessage() const { return m_thankYouMessage; }
    int idleTimeoutSeconds() const { return m_idleTimeoutSeconds; }
    // Counted from 0; users see monitor index + 1.
    int displayIndex() const { return m_displayIndex; }
    bool fullScreen() const { return m_fullScreen; }

    CustomerDisplayConfig copyWith(const Changes &changes) const;
    Json toJson() const;

    bool operator==(const CustomerDisplayConfig &) const = default;

private:
    bool m_enabled = false;
    bool m_showItemImages = true;
    bool m_showItemDetails = true;
    QString m_welcomeMessage = QStringLiteral("Welcome!");
    QString m_thankYouMessage = QStringLiteral("Thank you for shopping!");
    int m_idleTimeoutSeconds = 30;
    int m_displayIndex = 1;
    bool m_fullScreen = true;
};

} // namespace kelvra
