#include "features/settings/state/receipt_settings_text_rules.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QHash<QString, ReceiptTextRule> &receiptTextRules()
{
    static const QHash<QString, ReceiptTextRule> rules{
        {u"logo_url"_s, {ReceiptTextKind::httpsAddress, 2048}},
        {u"header_text"_s, {ReceiptTextKind::plain, 100}},
        {u"header_subtext"_s, {ReceiptTextKind::plain, 150}},
        {u"custom_header_lines"_s, {ReceiptTextKind::lines, 100}},
        {u"credit_section_title"_s, {ReceiptTextKind::plain, 100}},
        {u"credit_footer_note"_s, {ReceiptTextKind::multiLine, 500}},
        {u"footer_text"_s, {ReceiptTextKind::multiLine, 500}},
        {u"custom_footer_lines"_s, {ReceiptTextKind::lines, 100}},
        {u"return_policy_text"_s, {ReceiptTextKind::multiLine, 1000}},
        {u"qr_code_custom_url"_s, {ReceiptTextKind::webAddress, 500}},
        {u"survey_url"_s, {ReceiptTextKind::webAddress, 500}},
        {u"social_handles"_s, {ReceiptTextKind::plain, 100}},
        {u"email_subject"_s, {ReceiptTextKind::plain, 200}},
        {u"email_reply_to"_s, {ReceiptTextKind::emailAddress, 254}},
        {u"email_bcc"_s, {ReceiptTextKind::emailAddress, 254}},
        {u"email_footer"_s, {ReceiptTextKind::multiLine, 1000}},
        {u"language"_s, {ReceiptTextKind::languageCode, 35}},
        {u"secondary_language"_s, {ReceiptTextKind::languageCode, 35}},
        {u"date_format"_s, {ReceiptTextKind::dateFormat, 40}},
    };
    return rules;
}

// Control characters would reach the printer's job and the server's copy; a line break is
// only kept where the text has lines.
bool receiptTextHasControl(const QString &text, bool breaksAllowed)
{
    for (const QChar c : text) {
        if (breaksAllowed && (c == u'\n' || c == u'\r'))
            continue;
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

bool receiptTextIsAddress(const QString &text, bool httpsOnly)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool allowed = scheme == u"https" || (!httpsOnly && scheme == u"http");
    return url.isValid() && allowed && !url.host().isEmpty() && !text.contains(u' ');
}

} // namespace

ReceiptTextRule receiptTextRule(const QString &key)
{
    return receiptTextRules().value(key, ReceiptTextRule{});
}

std::optional<QString> receiptTextProblem(const QString &key, const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const ReceiptTextRule rule = receiptTextRule(key);
    const bool breaks =
        rule.kind == ReceiptTextKind::multiLine || rule.kind == ReceiptTextKind::lines;
    if (receiptTextHasControl(text, breaks))
        return u"Remove the control characters."_s;
    if (rule.kind == ReceiptTextKind::lines) {
        for (const QString &line : receiptTextLines(text)) {
            if (line.size() > rule.maxLength)
                return u"Keep each line to %1 characters."_s.arg(rule.maxLength);
        }
        return std::nullopt;
    }
    if (text.size() > rule.maxLength)
        return u"Keep it to %1 characters."_s.arg(rule.maxLength);
    switch (rule.kind) {
    case ReceiptTextKind::httpsAddress:
        if (!receiptTextIsAddress(text, true))
            return u"Enter an address that starts with https://."_s;
        break;
    case ReceiptTextKind::webAddress:
        if (!receiptTextIsAddress(text, false))
            return u"Enter an address that starts with https:// or http://."_s;
        break;
    case ReceiptTextKind::emailAddress: {
        static const QRegularExpression email(
            u"^[^@\\s,;<>\"]+@[^@\\s,;<>\"]+\\.[^@\\s,;<>\"]+$"_s);
        if (!email.match(text).hasMatch())
            return u"Enter one e-mail address, such as name@example.com."_s;
        break;
    }
    case ReceiptTextKind::languageCode: {
        static const QRegularExpression code(u"^(auto|[A-Za-z]{2,3}([-_][A-Za-z0-9]{2,8})*)$"_s);
        if (!code.match(text).hasMatch())
            return u"Enter a language code such as en or en-US, or auto."_s;
        break;
    }
    case ReceiptTextKind::dateFormat:
    case ReceiptTextKind::plain:
    case ReceiptTextKind::multiLine:
    case ReceiptTextKind::lines:
        break;
    }
    return std::nullopt;
}

QStringList receiptTextLines(const QString &text, int maxLines)
{
    QStringList lines;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        lines.append(line);
        if (lines.size() == maxLines)
            break;
    }
    return lines;
}

} // namespace kelvra
