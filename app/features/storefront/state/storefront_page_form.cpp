#include "features/storefront/state/storefront_page_form.h"

#include "foundation/html/safe_html_export.h"

#include <QtCore/QStringList>
#include <QtCore/QTimeZone>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace kelvra {

const QList<StorefrontPageChoice> &storefrontPageStatuses()
{
    static const QList<StorefrontPageChoice> statuses{
        {u"draft"_s, u"Draft"_s},
        {u"published"_s, u"Published"_s},
        {u"scheduled"_s, u"Scheduled"_s},
    };
    return statuses;
}

const QList<StorefrontPageChoice> &storefrontPageTemplates()
{
    static const QList<StorefrontPageChoice> templates{
        {u"default"_s, u"Default"_s},           {u"full-width"_s, u"Full width"_s},
        {u"sidebar-left"_s, u"Sidebar left"_s}, {u"sidebar-right"_s, u"Sidebar right"_s},
        {u"landing"_s, u"Landing page"_s},      {u"contact"_s, u"Contact page"_s},
        {u"about"_s, u"About page"_s},
    };
    return templates;
}

const QList<StorefrontPageChoice> &storefrontPageMenuLocations()
{
    static const QList<StorefrontPageChoice> locations{
        {u"main"_s, u"Main navigation"_s},
        {u"footer"_s, u"Footer navigation"_s},
        {u"both"_s, u"Both"_s},
    };
    return locations;
}

QString storefrontPageSlug(const QString &title)
{
    // Runs of other characters become one "-" and the one at either end goes: what is left
    // is the letter and digit runs joined by "-".
    QStringList runs;
    QString run;
    for (const QChar c : title.trimmed().toLower()) {
        const char16_t unit = c.unicode();
        if ((unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9')) {
            run += c;
        } else if (!run.isEmpty()) {
            runs << run;
            run.clear();
        }
    }
    if (!run.isEmpty())
        runs << run;
    return runs.join(u'-');
}

QString storefrontPageMoment(const QDateTime &moment, int extraMicros)
{
    const int offset = moment.offsetFromUtc();
    const QDateTime local = moment.toTimeZone(QTimeZone(offset));
    QString text = local.toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s);
    if (extraMicros > 0 && extraMicros < 1000)
        text += u"%1"_s.arg(extraMicros, 3, 10, QLatin1Char('0'));
    const int minutes = std::abs(offset) / 60;
    text += offset < 0 ? u"-"_s : u"+"_s;
    text += u"%1:%2"_s.arg(minutes / 60, 2, 10, QLatin1Char('0'))
                .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return text;
}

StorefrontPageForm::StorefrontPageForm(std::optional<Json> page)
    : m_page(std::move(page))
    , m_document(std::make_unique<SafeHtmlDocument>())
{
    if (m_page && !m_page->is_object())
        m_page = Json::object();
    const Json source = m_page.value_or(Json::object());
    const auto textOr = [&source](const char *key, const QString &fallback) {
        return source.contains(key) && !source.at(key).is_null()
                   ? json::toQString(json::member(source, key))
                   : fallback;
    };
    title = textOr("title", QString());
    slug = textOr("slug", QString());
    author = textOr("author", QString());
    seoTitle = textOr("seo_title", QString());
    seoDescription = textOr("seo_description", QString());
    menuPosition = textOr("menu_position", u"0"_s);
    status = textOr("status", u"draft"_s);
    templateName = textOr("template", u"default"_s);
    showInMenu = json::member(source, "show_in_menu") == Json(true);
    menuLocation = textOr("menu_location", u"main"_s);

    const QString body = json::toQString(json::member(source, "body_html"));
    if (!body.trimmed().isEmpty()) {
        m_storedBody = body;
        m_unreadable = !survivesRichTextImport(body.trimmed());
        m_document->setHtml(body.trimmed());
    } else if (source.contains("body_html")) {
        m_storedBody = body;
    }
    m_document->setModified(false);
    m_document->clearUndoRedoStacks();
}

QString StorefrontPageForm::pageId() const
{
    return m_page ? json::toQString(json::member(*m_page, "id")) : QString();
}

bool StorefrontPageForm::changeTitle(const QString &text)
{
    title = text;
    if (!isNew() && !slug.isEmpty())
        return false;
    const QString next = storefrontPageSlug(text);
    if (next == slug)
        return false;
    slug = next;
    return true;
}

QString StorefrontPageForm::bodyHtml() const
{
    if (!m_storedBody.isNull() && !m_document->isModified())
        return m_storedBody;
    return exportSafeHtml(*m_document, compactSafeHtml());
}

namespace {

Json storefrontPageUnstamped(Json body)
{
    if (body.is_object())
        body.erase("published_at");
    return body;
}

} // namespace

QString StorefrontPageForm::createKey(const Json &body)
{
    return m_createKey.sending(storefrontPageUnstamped(body));
}

void StorefrontPageForm::createRefused(const Json &body)
{
    m_createKey.refused(storefrontPageUnstamped(body));
}

Json StorefrontPageForm::payload(const QDateTime &now, int extraMicros) const
{
    Json publishedAt = nullptr;
    if (status == u"published"_s) {
        const Json &own = m_page ? json::member(*m_page, "published_at") : Json();
        publishedAt =
            !own.is_null() ? own : Json(json::fromQString(storefrontPageMoment(now, extraMicros)));
    }
    bool numbered = false;
    const int position = menuPosition.trimmed().toInt(&numbered);
    Json out = Json::object();
    out["title"] = json::fromQString(title.trimmed());
    out["slug"] = json::fromQString(slug.trimmed());
    out["body_html"] = json::fromQString(bodyHtml());
    out["author"] = json::fromQString(author.trimmed());
    out["template"] = json::fromQString(templateName);
    out["status"] = json::fromQString(status);
    out["published_at"] = publishedAt;
    out["show_in_menu"] = showInMenu;
    out["menu_location"] = showInMenu ? Json(json::fromQString(menuLocation)) : Json(nullptr);
    out["menu_position"] = numbered ? position : 0;
    out["seo_title"] = json::fromQString(seoTitle.trimmed());
    out["seo_description"] = json::fromQString(seoDescription.trimmed());
    return out;
}

} // namespace kelvra
