#include "session/entries/order_custom_fields_provider.h"

#include "data/api/endpoints/pos_api.h"
#include "data/models/record_format_exception.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QList<OrderCustomFieldModel> orderCustomFieldsOf(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_null() && !data.is_object())
        throw RecordFormatException(u"Order fields: \"data\" is not an object"_s);
    const Json &list = json::member(data, "custom_fields");
    QList<OrderCustomFieldModel> out;
    if (list.is_null())
        return out;
    if (!list.is_array())
        throw RecordFormatException(u"Order fields: \"custom_fields\" is not a list"_s);
    for (const Json &element : list)
        out << OrderCustomFieldModel::fromJson(element);
    return out;
}

} // namespace

OrderCustomFieldsNotifier::OrderCustomFieldsNotifier(std::shared_ptr<PosApi> api)
    : Notifier<OrderCustomFieldsState>(OrderCustomFieldsState{})
    , m_api(std::move(api))
{}

QCoro::Task<> OrderCustomFieldsNotifier::loadFields()
{
    if (state().isLoaded && !state().fields.isEmpty())
        co_return;
    OrderCustomFieldsState loading = state();
    loading.isLoading = true;
    loading.errorMessage.reset();
    setState(std::move(loading));

    const LifeToken life = lifeToken();
    auto api = m_api;
    std::optional<QList<OrderCustomFieldModel>> loaded;
    QString failure;
    try {
        auto request = api->getOrderFields();
        const Json answer = co_await std::move(request);
        loaded = orderCustomFieldsOf(answer);
    } catch (...) {
        failure = userMessage(std::current_exception());
    }
    if (!life)
        co_return;
    // Re-read: values may have changed while the request ran.
    OrderCustomFieldsState next = state();
    next.isLoading = false;
    next.isLoaded = true;
    if (loaded)
        next.fields = std::move(*loaded);
    else
        next.errorMessage = failure;
    setState(std::move(next));
}

void OrderCustomFieldsNotifier::setValue(const QString &key, const QString &value)
{
    OrderCustomFieldsState next = state();
    next.values.insert(key, value);
    next.errors.remove(key);
    setState(std::move(next));
}

void OrderCustomFieldsNotifier::validateField(const QString &key)
{
    const OrderCustomFieldModel *definition = nullptr;
    for (const OrderCustomFieldModel &candidate : state().fields) {
        if (candidate.key() == key) {
            definition = &candidate;
            break;
        }
    }
    if (!definition)
        throw AppException(u"Field not found: "_s + key);
    const auto stored = state().values.constFind(key);
    const std::optional<QString> value =
        stored == state().values.constEnd() ? std::nullopt : std::optional<QString>(*stored);
    const std::optional<QString> error = definition->validate(value);

    OrderCustomFieldsState next = state();
    if (error)
        next.errors.insert(key, *error);
    else
        next.errors.remove(key);
    setState(std::move(next));
}

bool OrderCustomFieldsNotifier::validateAll()
{
    QMap<QString, QString> errors;
    for (const OrderCustomFieldModel &definition : state().posFields()) {
        const auto stored = state().values.constFind(definition.key());
        const std::optional<QString> value =
            stored == state().values.constEnd() ? std::nullopt : std::optional<QString>(*stored);
        if (const std::optional<QString> error = definition.validate(value))
            errors.insert(definition.key(), *error);
    }
    const bool valid = errors.isEmpty();
    OrderCustomFieldsState next = state();
    next.errors = std::move(errors);
    setState(std::move(next));
    return valid;
}

void OrderCustomFieldsNotifier::clearValues()
{
    OrderCustomFieldsState next = state();
    next.values.clear();
    next.errors.clear();
    setState(std::move(next));
}

const NotifierProvider<OrderCustomFieldsNotifier> orderCustomFieldsProvider(
    [](Ref &ref) { return std::make_shared<OrderCustomFieldsNotifier>(ref.read(posApiProvider)); },
    ProviderOptions{u"orderCustomFieldsProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

const Provider<Json> noteAttributesProvider(
    [](Ref &ref) { return ref.watch(orderCustomFieldsProvider).toNoteAttributes(); },
    ProviderOptions{u"noteAttributesProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
