// The theme editor's calls of AdminSettingsApi: the theme, its sections, the section types and
// the editor schema, their writes, the media and font uploads and the menu's link destinations.

#include "data/api/api_client.h"
#include "data/api/endpoints/admin_settings_api.h"
#include "data/api/json_call.h"
#include "data/api/multipart_form.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/constants/api_constants.h"

using namespace Qt::StringLiterals;

namespace kelvra {

QCoro::Task<Json> AdminSettingsApi::getTheme(QString themeId)
{
    const QString path = ApiConstants::theme(themeId);
    return get(path);
}

QCoro::Task<Json> AdminSettingsApi::listThemeSections(QString themeId)
{
    const QString path = ApiConstants::themeSections(themeId);
    return get(path);
}

QCoro::Task<Json> AdminSettingsApi::getThemeSectionTypes()
{
    return get(u"/api/v1/themes/section-types"_s);
}

QCoro::Task<Json> AdminSettingsApi::getThemeEditorSchema()
{
    return get(u"/api/v1/themes/editor-schema"_s);
}

QCoro::Task<Json> AdminSettingsApi::updateTheme(QString themeId, Json body,
                                                AdminSettingsToken elevatedToken)
{
    const QString path = ApiConstants::theme(themeId);
    return put(path, std::move(body), std::move(elevatedToken));
}

QCoro::Task<Json> AdminSettingsApi::createThemeSection(QString themeId, Json section,
                                                       AdminSettingsToken elevatedToken,
                                                       QString idempotencyKey)
{
    const QString path = ApiConstants::themeSections(themeId);
    return postKeyed(path, std::move(section), std::move(elevatedToken), std::move(idempotencyKey));
}

QCoro::Task<Json> AdminSettingsApi::updateThemeSection(QString themeId, QString sectionId,
                                                       Json body, AdminSettingsToken elevatedToken)
{
    const QString path = ApiConstants::themeSection(themeId, sectionId);
    return put(path, std::move(body), std::move(elevatedToken));
}

QCoro::Task<Json> AdminSettingsApi::deleteThemeSection(QString themeId, QString sectionId,
                                                       AdminSettingsToken elevatedToken)
{
    const QString path = ApiConstants::themeSection(themeId, sectionId);
    return del(path, std::move(elevatedToken));
}

QCoro::Task<Json> AdminSettingsApi::reorderThemeSections(QString themeId, Json sections,
                                                         AdminSettingsToken elevatedToken)
{
    const QString path = ApiConstants::themeSectionsReorder(themeId);
    return post(path, std::move(elevatedToken), Json{{"sections", std::move(sections)}});
}

QCoro::Task<Json> AdminSettingsApi::seedThemeDefaults(QString themeId, QString pageType,
                                                      AdminSettingsToken elevatedToken)
{
    const QString path = ApiConstants::themeSeedDefaults(themeId);
    return post(path, std::move(elevatedToken), Json{{"page_type", pageType.toStdString()}});
}

QCoro::Task<Json> AdminSettingsApi::uploadThemeImage(QString themeId, AdminSettingsUploadFile file,
                                                     AdminSettingsToken elevatedToken)
{
    const QString path = ApiConstants::themeMedia(themeId);
    MultipartForm form;
    form.addFile(u"image"_s, file.fileName, "application/octet-stream", std::move(file.bytes));
    return postForm(path, std::move(elevatedToken), std::move(form));
}

QCoro::Task<Json> AdminSettingsApi::uploadThemeFont(QString themeId, AdminSettingsUploadFile file,
                                                    AdminSettingsToken elevatedToken,
                                                    QString family, QString style, QString weight)
{
    const QString path = ApiConstants::themeFonts(themeId);
    MultipartForm form;
    form.addFile(u"font"_s, file.fileName, "application/octet-stream", std::move(file.bytes));
    form.addField(u"family"_s, std::move(family));
    form.addField(u"weight"_s, std::move(weight));
    form.addField(u"style"_s, std::move(style));
    return postForm(path, std::move(elevatedToken), std::move(form));
}

QCoro::Task<Json> AdminSettingsApi::getMenuDestinations(int page, QString search, QString type,
                                                        AdminSettingsToken elevatedToken)
{
    auto call = getJson(m_client, u"/api/v1/settings/menu/destinations"_s, &AdminSettingsApi::body,
                        {{u"type"_s, std::move(type)},
                         {u"search"_s, std::move(search)},
                         {u"page"_s, QString::number(page)}},
                        options(elevatedToken));
    co_return co_await std::move(call);
}

} // namespace kelvra
