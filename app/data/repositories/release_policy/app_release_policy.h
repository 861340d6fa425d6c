#pragma once
// The published release policy of one channel and platform, validated strictly: the only
// source of version gating. Built only by parse().

#include "data/models/app_config_model.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

class AppReleasePolicy {
public:
    // Throws FormatException naming the reason: "Unsupported release policy schema",
    // "Invalid release policy", "Unsupported desktop installer format" or
    // "Desktop releases require SHA-256".
    static AppReleasePolicy parse(const QString &text);

    const AppVersionInfo &versionInfo() const { return m_versionInfo; }
    // Letter case as published.
    const std::optional<QString> &sha256() const { return m_sha256; }

    bool operator==(const AppReleasePolicy &) const = default;

private:
    AppReleasePolicy(AppVersionInfo versionInfo, std::optional<QString> sha256)
        : m_versionInfo(std::move(versionInfo))
        , m_sha256(std::move(sha256))
    {}

    AppVersionInfo m_versionInfo;
    std::optional<QString> m_sha256;
};

} // namespace kelvra
