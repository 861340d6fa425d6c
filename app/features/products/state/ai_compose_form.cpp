#include "features/products/state/ai_compose_form.h"

#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"

#include <QtCore/QUrl>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Any value as a sentence: a text as it is, another scalar in its text form, a list or an
// object as JSON.
QString aiComposeTextOf(const Json &value)
{
    if (value.is_object() || value.is_array())
        return QString::fromUtf8(json::dump(value));
    return json::textOf(value);
}

} // namespace

bool isComposePhotoAddress(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return (scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty() &&
           url.path().startsWith(u'/');
}

bool AiComposePhoto::isReady() const
{
    switch (source) {
    case ReferenceSource::existing:
        return imageId.has_value();
    case ReferenceSource::upload:
        return file && !file->bytes.isEmpty();
    case ReferenceSource::url:
        return isComposePhotoAddress(address);
    }
    return false;
}

AiComposeForm::AiComposeForm(const ProductModel &product)
    : m_productId(product.id())
    , m_images(product.images())
{
    if (!m_images.isEmpty()) {
        reference.source = ReferenceSource::existing;
        reference.imageId = m_images.first().id();
    }
}

QString AiComposeForm::missingHint() const
{
    if (!reference.isReady())
        return u"Add an inspiration photo to continue"_s;
    if (!product.isReady())
        return u"Add your product photo to continue"_s;
    return {};
}

AiComposeFromReference AiComposeForm::request() const
{
    AiComposeFromReference request;
    const QString words = instructions.trimmed();
    if (!words.isEmpty())
        request.customPrompt = words;
    request.background = background;
    request.aspectRatio = aspectRatio;

    switch (reference.source) {
    case ReferenceSource::url:
        request.referenceUrl = reference.address.trimmed();
        break;
    case ReferenceSource::upload:
        if (reference.file)
            request.referenceFile =
                AdminSettingsUploadFile{reference.file->name, reference.file->bytes};
        break;
    case ReferenceSource::existing: {
        const QString id = reference.imageId.value_or(QString()).trimmed();
        if (id.isEmpty())
            throw std::runtime_error("Selected reference image is missing its id. Please pick a "
                                     "different image or use the Upload / URL tabs instead.");
        request.referenceImageId = id;
        break;
    }
    }

    switch (product.source) {
    case ReferenceSource::url:
        request.productUrl = product.address.trimmed();
        break;
    case ReferenceSource::upload:
        if (product.file)
            request.productFile = AdminSettingsUploadFile{product.file->name, product.file->bytes};
        break;
    case ReferenceSource::existing: {
        const QString id = product.imageId.value_or(QString()).trimmed();
        if (id.isEmpty())
            throw std::runtime_error("Selected product photo is missing its id. Please pick a "
                                     "different image or use the Upload / URL tabs instead.");
        request.productImageId = id;
        break;
    }
    }
    return request;
}

AiComposePane aiComposePaneOf(const AsyncValue<AiImageSettings> &settings)
{
    const AiImageSettings *value = settings.valueOrNull();
    if (settings.hasError() && !settings.isLoading())
        return AiComposePane::failed;
    if (!value)
        return settings.hasError() ? AiComposePane::failed : AiComposePane::loading;
    if (!value->available)
        return AiComposePane::unavailable;
    if (!value->enabled)
        return AiComposePane::turnedOff;
    if (!value->canGenerate)
        return AiComposePane::paused;
    return AiComposePane::compose;
}

bool aiComposeOffered(const AsyncValue<AiImageSettings> &settings)
{
    const AiImageSettings *value = settings.valueOrNull();
    return value && !settings.hasError() && value->available && value->enabled;
}

std::optional<QString> aiComposeShownOption(const QList<AiImageOption> &options,
                                            const std::optional<QString> &choice,
                                            const QString &fallback)
{
    if (options.isEmpty())
        return std::nullopt;
    const QString wanted = choice.value_or(fallback);
    for (const AiImageOption &option : options) {
        if (option.id == wanted)
            return option.id;
    }
    return options.first().id;
}

AiComposeOutcome aiComposeOutcomeOf(const Json &body)
{
    const Json &data = json::member(body, "data");
    if (!data.is_object())
        return AiComposeOutcome::attached;
    const Json &async = json::member(data, "async");
    return async.is_boolean() && async.get<bool>() ? AiComposeOutcome::queued
                                                   : AiComposeOutcome::attached;
}

AiComposeError AiComposeError::from(std::exception_ptr failure)
{
    AiComposeError error;
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &refused) {
        error.status = refused.status();
        const Json body = refused.response() ? refused.response()->body : Json();
        if (body.is_object()) {
            for (const char *key : {"error", "message", "data"}) {
                const Json &value = json::member(body, key);
                if (!value.is_null()) {
                    error.message = aiComposeTextOf(value);
                    break;
                }
            }
            const Json &errors = json::member(body, "errors");
            if (errors.is_object()) {
                for (auto it = errors.begin(); it != errors.end(); ++it) {
                    QStringList messages;
                    if (it.value().is_array()) {
                        for (const Json &one : it.value())
                            messages << aiComposeTextOf(one);
                    } else {
                        messages << aiComposeTextOf(it.value());
                    }
                    error.fieldErrors.append({QString::fromStdString(it.key()), messages});
                }
            }
        }
        if (error.message.isEmpty())
            error.message = refused.message().value_or(QString());
        if (error.message.isEmpty())
            error.message = u"Composition failed."_s;
    } catch (const AppException &other) {
        error.message = other.message();
    } catch (const std::exception &other) {
        error.message = QString::fromUtf8(other.what());
    } catch (...) {
        error.message = u"Composition failed."_s;
    }
    return error;
}

QString AiComposeError::title() const
{
    switch (status.value_or(0)) {
    case 403:
        return u"AI generation disabled for this store"_s;
    case 404:
        return u"Reference image not found"_s;
    case 422:
        return u"Please check the highlighted fields"_s;
    case 429:
        return u"AI image generation paused"_s;
    case 500:
        return u"Composition failed"_s;
    default:
        return u"Something went wrong"_s;
    }
}

QStringList AiComposeError::fieldLines() const
{
    QStringList lines;
    for (const auto &[field, messages] : fieldErrors)
        lines << u"• "_s + field + u": "_s + messages.join(u", "_s);
    return lines;
}

} // namespace kelvra
