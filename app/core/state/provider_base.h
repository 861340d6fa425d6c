#pragma once
// Identity and options shared by every kind of provider. The container keys its entries by
// id, so a copy of a provider is the same provider.

#include "core/state/provider_options.h"

#include <QtCore/QtGlobal>

namespace kelvra::detail {

class ProviderBase {
public:
    quint64 id() const { return m_id; }
    const ProviderOptions &options() const { return m_options; }
    const QString &name() const { return m_options.name; }

protected:
    explicit ProviderBase(ProviderOptions options);

private:
    quint64 m_id;
    ProviderOptions m_options;
};

} // namespace kelvra::detail
