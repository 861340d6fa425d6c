#include "data/repositories/release_policy/app_release_policy.h"

#include "foundation/config/env_config.h"
#include "foundation/utils/json.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

namespace kelvra {

namespace {

[[noreturn]] void invalid()
{
    throw FormatException(QStringLiteral("Invalid release policy"));
}

QString requiredText(const Json &object, std::string_view key)
{
    const Json &value = json::member(object, key);
    if (!value.is_string())
        invalid();
    return QString::fromStdString(value.get<std::string>());
}

std::optional<QString> optionalReleaseText(const Json &object, std::string_view key)
{
    const Json &value = json::member(object, key);
    if (!value.is_string())
        return std::nullopt;
    return QString::fromStdString(value.get<std::string>());
}

bool isSchemaOne(const Json &value)
{
    if (value.is_number_integer())
        return !value.is_number_unsigned() ? value.get<std::int64_t>() == 1
                                           : value.get<std::uint64_t>() == 1;
    if (value.is_number_float())
        return value.get<double>() == 1.0;
    return false;
}

} // namespace

AppReleasePolicy AppReleasePolicy::parse(const QString &text)
{
    const Json document = json::parse(text);
    if (document.is_discarded() || !document.is_object())
        invalid();
    if (!isSchemaOne(json::member(document, "schema_version")))
        throw FormatException(QStringLiteral("Unsupported release policy schema"));

    const QString latest = requiredText(document, "latest");
    const QString minimum = requiredText(document, "minimum");
    const QString severity = requiredText(document, "severity");
    const QString urlText = requiredText(document, "url");
    const Json &digestValue = json::member(document, "sha256");
    if (!digestValue.is_null() && !digestValue.is_string())
        invalid();
    const std::optional<QString> sha256 = optionalReleaseText(document, "sha256");
    const QUrl url(urlText, QUrl::StrictMode);
    if (!url.isValid())
        invalid();

    static const QRegularExpression versionPattern(
        QStringLiteral("\\A[0-9]+\\.[0-9]+\\.[0-9]+\\z"));
    static const QStringList severities{QStringLiteral("optional"), QStringLiteral("recommended"),
                                        QStringLiteral("required"), QStringLiteral("critical")};
    const bool versionsValid = versionPattern.match(latest).hasMatch() &&
                               versionPattern.match(minimum).hasMatch() &&
                               !(SemanticVersion::parse(minimum) > SemanticVersion::parse(latest));
    if (!versionsValid || !severities.contains(severity) ||
        url.scheme().toLower() != QLatin1String("https") || url.host().isEmpty() ||
        !url.userInfo().isEmpty())
        invalid();

    if (!url.path().toLower().endsWith(QLatin1String(".exe")))
        throw FormatException(QStringLiteral("Unsupported desktop installer format"));

    // Every build of this program is a desktop build.
    static const QRegularExpression digestPattern(QStringLiteral("\\A[a-fA-F0-9]{64}\\z"));
    if (!sha256 || !digestPattern.match(*sha256).hasMatch())
        throw FormatException(QStringLiteral("Desktop releases require SHA-256"));

    AppVersionInfo info;
    info.minimumVersion = minimum;
    info.latestVersion = latest;
    info.severity = severity;
    info.releaseNotes = optionalReleaseText(document, "release_notes");
    info.releaseDate = optionalReleaseText(document, "release_date");
    info.updateUrl = UpdateUrls{{QStringLiteral("windows"), url.toString(QUrl::FullyEncoded)}};
    return AppReleasePolicy(std::move(info), sha256);
}

} // namespace kelvra
