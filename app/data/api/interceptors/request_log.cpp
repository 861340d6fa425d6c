#include "data/api/interceptors/request_log.h"

#include "data/api/request_log_flags.h"
#include "foundation/utils/card_number.h"

#include <QtCore/QSet>
#include <QtCore/QUrl>

#include <string>
#include <unordered_map>

namespace kelvra {

namespace {

QString rule(const QString &corner)
{
    return corner + QString(57, QChar(0x2500));
}

QString topLine()
{
    return rule(QStringLiteral("┌"));
}
QString separatorLine()
{
    return rule(QStringLiteral("├"));
}
QString bottomLine()
{
    return rule(QStringLiteral("└"));
}

QString indent()
{
    return QStringLiteral("│   ");
}

const QSet<QString> &secretWords()
{
    static const QSet<QString> words{
        QStringLiteral("token"),         QStringLiteral("password"),    QStringLiteral("pin"),
        QStringLiteral("otp"),           QStringLiteral("secret"),      QStringLiteral("code"),
        QStringLiteral("authorization"), QStringLiteral("key"),         QStringLiteral("apikey"),
        QStringLiteral("credential"),    QStringLiteral("credentials"), QStringLiteral("signature"),
        QStringLiteral("cvv"),           QStringLiteral("pan"),
    };
    return words;
}

void appendIndented(QStringList &lines, const QStringList &body)
{
    for (const QString &line : body)
        lines << indent() + line;
}

QString bodyText(const Json &value)
{
    return value.is_string() ? json::textOf(value) : QString::fromUtf8(json::dump(value));
}

bool hasBody(const Json &body)
{
    return !body.is_null() && !(body.is_string() && body.get_ref<const std::string &>().empty());
}

// The texts of one of the request's log flags.
QStringList requestLogFlagTexts(const HttpRequest &request, const char *flag)
{
    QStringList texts;
    const Json &listed = json::member(request.extra, flag);
    if (!listed.is_array())
        return texts;
    for (const Json &entry : listed) {
        if (entry.is_string() && !entry.get_ref<const std::string &>().empty())
            texts << json::textOf(entry);
    }
    return texts;
}

// Secret values also leave a failure's message, in case it repeats the URL.
QString scrubbed(QString text, const HttpRequest &request)
{
    for (const auto &[name, value] : request.queryParameters) {
        if (value.isEmpty() || !RequestLog::isSecretKey(name))
            continue;
        text.replace(value, RequestLog::marker());
        text.replace(QString::fromLatin1(QUrl::toPercentEncoding(value)), RequestLog::marker());
    }
    return text;
}

// Every line without the request's secret path segments and values, raw, encoded or as a JSON
// text writes them: an answer or a message may repeat them.
QStringList scrubbedLines(QStringList lines, const HttpRequest &request)
{
    const QStringList secrets = requestLogFlagTexts(request, kLogSecretSegmentsFlag) +
                                requestLogFlagTexts(request, kLogSecretValuesFlag);
    if (secrets.isEmpty())
        return lines;
    for (QString &line : lines) {
        for (const QString &secret : secrets) {
            const QString dumped = QString::fromStdString(Json(secret.toStdString()).dump());
            line.replace(dumped.mid(1, dumped.size() - 2), RequestLog::marker());
            line.replace(QString::fromLatin1(QUrl::toPercentEncoding(secret)),
                         RequestLog::marker());
            line.replace(secret, RequestLog::marker());
        }
    }
    return lines;
}

// A link in a body (a signed preview link under "url") carries its secret in its own query:
// the values of its secret query keys are masked as the request's own query's are.
QString withSecretLinkValuesMasked(const QString &text)
{
    const qsizetype query = text.indexOf(QLatin1Char('?'));
    if (query < 0 || !text.contains(QLatin1String("://")))
        return text;
    const qsizetype fragment = text.indexOf(QLatin1Char('#'), query);
    const QString items = text.mid(query + 1, fragment < 0 ? -1 : fragment - query - 1);
    QStringList pairs;
    bool masked = false;
    for (const QString &item : items.split(QLatin1Char('&'))) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString name = item.left(equals < 0 ? item.size() : equals);
        if (equals >= 0 && RequestLog::isSecretKey(QUrl::fromPercentEncoding(name.toUtf8()))) {
            pairs << name + QLatin1Char('=') + RequestLog::marker();
            masked = true;
        } else {
            pairs << item;
        }
    }
    if (!masked)
        return text;
    return text.left(query + 1) + pairs.join(QLatin1Char('&')) +
           (fragment < 0 ? QString() : text.mid(fragment));
}

// Writes a map or list as Json::dump(2) lays it out, redacted, keeping only its first lines
// and counting the others from the shape alone.
class RequestLogBodyLines {
public:
    RequestLogBodyLines(qsizetype maxLines, const QStringList &extraKeys)
        : m_maxLines(maxLines)
        , m_extraKeys(extraKeys)
    {}

    void write(const Json &value, int depth)
    {
        if (full()) {
            m_newlines += newlinesOf(value);
            return;
        }
        if (!(value.is_object() || value.is_array()) || value.empty()) {
            if (!value.is_string()) {
                text(QString::fromStdString(value.dump()));
                return;
            }
            const QString raw = json::textOf(value);
            const QString link = withSecretLinkValuesMasked(raw);
            const QString dumped = QString::fromStdString(
                link == raw ? value.dump() : Json(link.toStdString()).dump());
            text(maskCardNumbers(dumped, RequestLog::marker()));
            return;
        }
        const bool object = value.is_object();
        text(object ? QStringLiteral("{") : QStringLiteral("["));
        std::size_t index = 0;
        for (auto it = value.begin(); it != value.end(); ++it, ++index) {
            newline();
            const bool secret = object && isSecret(it.key());
            if (!full()) {
                text(QString(2 * (depth + 1), QLatin1Char(' ')));
                if (object)
                    text(QString::fromStdString(Json(it.key()).dump()) + QStringLiteral(": "));
                if (secret)
                    text(QString::fromStdString(Json(RequestLog::marker().toStdString()).dump()));
            }
            if (!secret)
                write(it.value(), depth + 1);
            if (index + 1 < value.size())
                text(QStringLiteral(","));
        }
        newline();
        text(QString(2 * depth, QLatin1Char(' ')) +
             (object ? QStringLiteral("}") : QStringLiteral("]")));
    }

    QStringList finish(qsizetype &totalLines)
    {
        if (!full())
            m_lines << m_current;
        totalLines = m_newlines + 1;
        return m_lines;
    }

private:
    bool full() const { return m_lines.size() >= m_maxLines; }
    void text(const QString &part)
    {
        if (!full())
            m_current += part;
    }
    void newline()
    {
        ++m_newlines;
        if (!full())
            m_lines << m_current;
        m_current.clear();
    }

    // A non-empty map or list breaks after its opening and after each member.
    qsizetype newlinesOf(const Json &value)
    {
        if (!(value.is_object() || value.is_array()) || value.empty())
            return 0;
        qsizetype count = qsizetype(value.size()) + 1;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!(value.is_object() && isSecret(it.key())))
                count += newlinesOf(it.value());
        }
        return count;
    }

    // A page repeats the same few dozen keys thousands of times.
    bool isSecret(const std::string &key)
    {
        const auto found = m_secret.find(key);
        if (found != m_secret.end())
            return found->second;
        const QString name = QString::fromStdString(key);
        const bool secret = m_extraKeys.contains(name) || RequestLog::isSecretKey(name);
        m_secret.emplace(key, secret);
        return secret;
    }

    const qsizetype m_maxLines;
    const QStringList &m_extraKeys;
    QStringList m_lines;
    QString m_current;
    qsizetype m_newlines = 0;
    std::unordered_map<std::string, bool> m_secret;
};

} // namespace

QStringList RequestLog::keyWords(const QString &key)
{
    QStringList words;
    QString word;
    auto flush = [&] {
        if (!word.isEmpty())
            words << word.toLower();
        word.clear();
    };
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (!c.isLetterOrNumber()) {
            flush();
            continue;
        }
        if (c.isUpper() && !word.isEmpty()) {
            const QChar previous = key.at(i - 1);
            const bool nextIsLower = i + 1 < key.size() && key.at(i + 1).isLower();
            // "accessToken" breaks before "T"; "APIKey" breaks before "K" of "Key".
            if (previous.isLower() || previous.isDigit() || (previous.isUpper() && nextIsLower))
                flush();
        }
        word += c;
    }
    flush();
    return words;
}

bool RequestLog::isSecretKey(const QString &key)
{
    const QStringList words = keyWords(key);
    for (const QString &word : words) {
        if (secretWords().contains(word))
            return true;
    }
    return false;
}

Json RequestLog::redact(const Json &value, const QStringList &extraKeys)
{
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json &element : value)
            out.push_back(redact(element, extraKeys));
        return out;
    }
    if (value.is_object()) {
        Json out = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            const QString name = QString::fromStdString(it.key());
            const bool secret = extraKeys.contains(name) || isSecretKey(name);
            out[it.key()] = secret ? Json(marker().toStdString()) : redact(it.value(), extraKeys);
        }
        return out;
    }
    if (value.is_string()) {
        // A card number typed into a free field (a tender's reference, a note) is masked too.
        const QString text = json::textOf(value);
        const QString masked = maskCardNumbers(withSecretLinkValuesMasked(text), marker());
        if (masked != text)
            return masked.toStdString();
    }
    return value;
}

QStringList RequestLog::formatBody(const Json &value, const QStringList &extraKeys)
{
    const Json redacted = redact(value, extraKeys);
    QString text;
    if (redacted.is_object() || redacted.is_array()) {
        try {
            text = QString::fromStdString(redacted.dump(2));
        } catch (const Json::exception &) {
            text = bodyText(redacted);
        }
    } else {
        text = bodyText(redacted);
    }
    return text.split(QLatin1Char('\n'));
}

QStringList RequestLog::formatBody(const Json &value, qsizetype maxLines, qsizetype &totalLines,
                                   const QStringList &extraKeys)
{
    if (value.is_object() || value.is_array()) {
        try {
            RequestLogBodyLines writer(maxLines, extraKeys);
            writer.write(value, 0);
            return writer.finish(totalLines);
        } catch (const Json::exception &) {
            // Text that is not UTF-8: the whole form's own fallback.
        }
    }
    const QStringList all = formatBody(value, extraKeys);
    totalLines = all.size();
    return all.mid(0, maxLines);
}

QStringList RequestLog::formatBody(const MultipartForm &form)
{
    return maskCardNumbers(form.toText(&RequestLog::isSecretKey), marker())
        .split(QLatin1Char('\n'));
}

QString RequestLog::displayUrl(const HttpRequest &request)
{
    QUrl url = request.url();
    const QStringList secretSegments = requestLogFlagTexts(request, kLogSecretSegmentsFlag);
    const QString encodedMarker = QString::fromLatin1(QUrl::toPercentEncoding(marker()));
    if (!secretSegments.isEmpty()) {
        QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
        for (QString &segment : segments) {
            if (secretSegments.contains(QUrl::fromPercentEncoding(segment.toLatin1())))
                segment = encodedMarker;
        }
        url.setPath(segments.join(QLatin1Char('/')), QUrl::StrictMode);
    }
    const auto shown = [&](QString text) {
        if (!secretSegments.isEmpty())
            text.replace(encodedMarker, marker());
        return text;
    };
    if (!url.hasQuery())
        return shown(url.toString());
    QStringList pairs;
    const QStringList items = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    for (const QString &item : items) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString name = item.left(equals < 0 ? item.size() : equals);
        const QString decoded = QUrl::fromPercentEncoding(name.toLatin1());
        if (equals >= 0 && isSecretKey(decoded))
            pairs << name + QLatin1Char('=') + marker();
        else
            pairs << item;
    }
    url.setQuery(QString());
    return maskCardNumbers(shown(url.toString()) + QLatin1Char('?') + pairs.join(QLatin1Char('&')),
                           marker());
}

QStringList RequestLog::requestEntry(const HttpRequest &request)
{
    QStringList lines{topLine(), QStringLiteral("│ REQUEST"), separatorLine()};
    lines << QStringLiteral("│ ") + QString::fromLatin1(request.method) + QLatin1Char(' ') +
                 displayUrl(request);
    if (!request.headers.isEmpty()) {
        lines << QStringLiteral("│ Headers:");
        for (auto it = request.headers.begin(); it != request.headers.end(); ++it) {
            const QString name = QString::fromLatin1(it.key());
            lines << indent() + name + QStringLiteral(": ") +
                         (isSecretKey(name)
                              ? marker()
                              : maskCardNumbers(QString::fromUtf8(it.value()), marker()));
        }
    }
    if (!request.queryParameters.isEmpty()) {
        lines << QStringLiteral("│ Query Parameters:");
        for (const auto &[name, value] : request.queryParameters)
            lines << indent() + name + QStringLiteral(": ") +
                         (isSecretKey(name) ? marker() : maskCardNumbers(value, marker()));
    }
    if (request.multipart) {
        lines << QStringLiteral("│ Body:");
        appendIndented(lines, formatBody(*request.multipart));
    } else if (request.urlEncoded) {
        // As a map, so its fields are redacted by the same rule as a JSON body's keys.
        Json fields = Json::object();
        for (const UrlEncodedForm::Field &field : request.urlEncoded->fields())
            fields[field.name.toStdString()] = field.value.toStdString();
        lines << QStringLiteral("│ Body:");
        appendIndented(lines, formatBody(fields, requestLogFlagTexts(request, kLogSecretKeysFlag)));
    } else if (request.body) {
        lines << QStringLiteral("│ Body:");
        appendIndented(lines,
                       formatBody(*request.body, requestLogFlagTexts(request, kLogSecretKeysFlag)));
    }
    lines << bottomLine();
    return scrubbedLines(std::move(lines), request);
}

QStringList RequestLog::responseEntry(const HttpResponse &response, const HttpRequest &request,
                                      const QDateTime &now)
{
    QStringList lines{topLine(), QStringLiteral("│ RESPONSE"), separatorLine()};
    lines << QStringLiteral("│ ") + QString::number(response.statusCode) + QLatin1Char(' ') +
                 QString::fromLatin1(request.method) + QLatin1Char(' ') + displayUrl(request);
    const Json &start = json::member(request.extra, "startTime");
    if (start.is_number_integer()) {
        const qint64 elapsed = now.toMSecsSinceEpoch() - start.get<qint64>();
        lines << QStringLiteral("│ Time: ") + QString::number(elapsed) + QStringLiteral("ms");
    } else {
        lines << QStringLiteral("│ Time: N/A");
    }
    if (hasBody(response.body)) {
        lines << QStringLiteral("│ Body:");
        qsizetype total = 0;
        appendIndented(lines, formatBody(response.body, kResponseBodyLines, total,
                                         requestLogFlagTexts(request, kLogSecretKeysFlag)));
        if (total > kResponseBodyLines) {
            lines << indent() + QStringLiteral("... (") +
                         QString::number(total - kResponseBodyLines) +
                         QStringLiteral(" more lines)");
        }
    } else if (!response.bytes.isEmpty()) {
        // A file's bytes (a CSV, a PDF) stay out of the log: its size says enough.
        lines << QStringLiteral("│ Body: ") + QString::number(response.bytes.size()) +
                     QStringLiteral(" bytes");
    }
    lines << bottomLine();
    return scrubbedLines(std::move(lines), request);
}

QStringList RequestLog::errorEntry(const RequestFailure &failure)
{
    const HttpRequest &request = failure.request();
    QStringList lines{topLine(), QStringLiteral("│ ERROR"), separatorLine()};
    lines << QStringLiteral("│ ") + QString::fromLatin1(request.method) + QLatin1Char(' ') +
                 displayUrl(request);
    lines << QStringLiteral("│ Type: ") + kelvra::failureKindName(failure.kind());
    lines << QStringLiteral("│ Message: ") +
                 scrubbed(failure.message().value_or(QString()), request);
    if (const std::optional<HttpResponse> &response = failure.response()) {
        lines << QStringLiteral("│ Status: ") + QString::number(response->statusCode);
        if (hasBody(response->body)) {
            lines << QStringLiteral("│ Response:");
            appendIndented(lines, formatBody(response->body,
                                             requestLogFlagTexts(request, kLogSecretKeysFlag)));
        }
    }
    lines << bottomLine();
    return scrubbedLines(std::move(lines), request);
}

} // namespace kelvra
