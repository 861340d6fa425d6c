#include "features/restaurant/menu/state/menu_item_photos.h"

#include "data/api/failure_sentence.h"
#include "data/api/restaurant/menu_image_api_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"

#include <QtCore/QUrl>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

std::optional<QString> menuPhotoText(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (!value.is_string())
        return std::nullopt;
    const QString text = json::toQString(value);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

QStringList menuPhotosMadePrimary(const QStringList &photos, qsizetype index)
{
    if (index <= 0 || index >= photos.size())
        return photos;
    QStringList out = photos;
    out.move(index, 0);
    return out;
}

QStringList menuPhotosRemoved(const QStringList &photos, qsizetype index)
{
    if (index < 0 || index >= photos.size())
        return photos;
    QStringList out = photos;
    out.removeAt(index);
    return out;
}

std::optional<QString> menuPhotoUrlError(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return u"Enter a URL"_s;
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http"_s && scheme != u"https"_s))
        return u"Must be an http(s) URL"_s;
    return std::nullopt;
}

std::optional<QString> menuGeneratedImageUrl(const Json &answer)
{
    for (const char *key : {"result_url", "url"}) {
        if (auto found = menuPhotoText(answer, key))
            return found;
    }
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        return std::nullopt;
    const Json &image = json::member(data, "image");
    if (image.is_object()) {
        for (const char *key : {"result_url", "url", "image_url"}) {
            if (auto found = menuPhotoText(image, key))
                return found;
        }
    }
    for (const char *key : {"result_url", "url"}) {
        if (auto found = menuPhotoText(data, key))
            return found;
    }
    return std::nullopt;
}

QString menuAiInitialPrompt(const QString &name, const QString &description)
{
    QStringList parts;
    for (const QString &part : {name.trimmed(), description.trimmed()}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(u" — "_s);
}

MenuItemPhotosController::MenuItemPhotosController(ProviderContainer &container, QStringList photos,
                                                   MenuItemPhotosUi ui)
    : m_container(container)
    , m_photos(std::move(photos))
    , m_ui(std::move(ui))
{}

MenuItemPhotosController::~MenuItemPhotosController()
{
    m_tasks.end();
}

void MenuItemPhotosController::changed()
{
    if (onChanged)
        onChanged();
}

void MenuItemPhotosController::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    changed();
}

void MenuItemPhotosController::setBusy(const QString &status)
{
    m_busy = !status.isEmpty();
    m_status = status;
    changed();
}

void MenuItemPhotosController::remove(qsizetype index)
{
    if (isBusy())
        return;
    m_photos = menuPhotosRemoved(m_photos, index);
    changed();
}

void MenuItemPhotosController::makePrimary(qsizetype index)
{
    if (isBusy())
        return;
    m_photos = menuPhotosMadePrimary(m_photos, index);
    changed();
}

QCoro::Task<> MenuItemPhotosController::addUrl()
{
    if (isBusy())
        co_return;
    const TaskScope::Token life = m_tasks.token();
    auto asking = m_ui.askUrl();
    const std::optional<QString> url = co_await std::move(asking);
    if (!life || !url || menuPhotoUrlError(*url))
        co_return;
    m_photos.append(url->trimmed());
    changed();
}

QCoro::Task<> MenuItemPhotosController::upload()
{
    if (isBusy())
        co_return;
    const TaskScope::Token life = m_tasks.token();
    setBusy(u"Uploading photo…"_s);
    std::optional<QString> url;
    std::optional<QString> failure;
    try {
        auto picking = m_ui.pickImage();
        const std::optional<MenuPhotoFile> file = co_await std::move(picking);
        if (life && file) {
            const std::shared_ptr<FileUploadApi> api = m_container.read(fileUploadApiProvider);
            auto sending = api->uploadImage(std::nullopt, file->path, file->name);
            const Json answer = co_await std::move(sending);
            const Json &address = json::member(answer, "url");
            if (!address.is_null() && !address.is_string())
                throw FormatException(u"The upload answer's address is not text."_s);
            if (address.is_string() && !json::toQString(address).isEmpty())
                url = json::toQString(address);
        }
    } catch (...) {
        failure = failureSentence(std::current_exception());
    }
    if (!life)
        co_return;
    if (url)
        m_photos.append(*url);
    setBusy(QString());
    if (failure && m_ui.notice)
        m_ui.notice(u"Upload failed: "_s + *failure, kNoticeDuration);
}

QCoro::Task<> MenuItemPhotosController::generate(QString initialPrompt)
{
    if (isBusy())
        co_return;
    const TaskScope::Token life = m_tasks.token();
    auto asking = m_ui.askAi(initialPrompt);
    const std::optional<MenuAiImageParams> params = co_await std::move(asking);
    if (!life || !params || params->prompt.trimmed().isEmpty() || isBusy())
        co_return;
    setBusy(u"Generating image…"_s);
    ProviderContainer *container = &m_container;
    const MenuAiImageParams chosen = *params;
    auto running = runGeneration([container, chosen] {
        return container->read(aiApiProvider)->generateImage(chosen.prompt.trimmed(), chosen.style);
    });
    co_await std::move(running);
}

QCoro::Task<> MenuItemPhotosController::generateFromItem(QString itemId)
{
    if (isBusy() || itemId.isEmpty())
        co_return;
    setBusy(u"Generating from item details…"_s);
    ProviderContainer *container = &m_container;
    auto running = runGeneration([container, itemId] {
        return container->read(aiApiProvider)->generateMenuItemImage(itemId);
    });
    co_await std::move(running);
}

QCoro::Task<> MenuItemPhotosController::runGeneration(std::function<QCoro::Task<Json>()> call)
{
    const TaskScope::Token life = m_tasks.token();
    std::optional<QString> url;
    std::optional<QString> failure;
    try {
        auto generating = call();
        const Json answer = co_await std::move(generating);
        url = menuGeneratedImageUrl(answer);
    } catch (...) {
        failure = failureSentence(std::current_exception());
    }
    if (!life)
        co_return;
    if (url)
        m_photos.append(*url);
    setBusy(QString());
    if (!m_ui.notice)
        co_return;
    if (failure)
        m_ui.notice(u"Image generation failed: "_s + *failure, kNoticeDuration);
    else if (!url)
        m_ui.notice(u"AI did not return an image URL."_s, kNoticeDuration);
}

} // namespace kelvra
