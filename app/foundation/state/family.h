#pragma once
// One provider per argument value, made on first use and kept for the program's life:
//   const auto orderProvider = Family<QString, FutureProvider<Order>>(
//       [](Ref &ref, const QString &id) -> QCoro::Task<Order> { ... }, {.name = u"order"_s});
//   ref.watch(orderProvider(id));
// The build gets the argument after the Ref (a stream build: Ref, argument, sink). Every
// member carries the family's options and tags and is named "family(argument)". Arg needs
// operator< or a hash.

#include "foundation/state/provider_options.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QString>

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace kelvra {

class Ref;

namespace detail {

template<typename A>
concept LessComparable = requires(const A &a, const A &b)
{
    {
        a < b
        } -> std::convertible_to<bool>;
};

template<typename A> struct FamilyHash {
    std::size_t operator()(const A &a) const
    {
        if constexpr (requires { std::hash<A>{}(a); })
            return std::hash<A>{}(a);
        else
            return qHash(a);
    }
};

template<typename A> QString familyArgText(const A &arg)
{
    if constexpr (std::is_convertible_v<const A &, QString>)
        return QString(arg);
    else if constexpr (std::is_arithmetic_v<A>)
        return QString::number(arg);
    else if constexpr (requires { arg.toString(); })
        return QString(arg.toString());
    else
        return QStringLiteral("...");
}

} // namespace detail

template<typename Arg, typename P> class Family {
public:
    static constexpr bool isFamily = true;

    template<typename F>
    explicit Family(F build, ProviderOptions options = {})
        : m_state(std::make_shared<State>())
    {
        m_state->options = std::move(options);
        m_state->make = [build = std::move(build)](const Arg &arg, ProviderOptions memberOptions) {
            return std::make_unique<P>(
                [build, arg](Ref &ref, auto &&...rest) -> decltype(auto) {
                    return build(ref, arg, std::forward<decltype(rest)>(rest)...);
                },
                std::move(memberOptions));
        };
    }

    const P &operator()(const Arg &arg) const
    {
        auto &members = m_state->members;
        auto it = members.find(arg);
        if (it == members.end()) {
            ProviderOptions options = m_state->options;
            if (!options.name.isEmpty())
                options.name += QLatin1Char('(') + detail::familyArgText(arg) + QLatin1Char(')');
            it = members.emplace(arg, m_state->make(arg, std::move(options))).first;
        }
        return *it->second;
    }

    template<typename Fn> void forEachMember(Fn fn) const
    {
        for (const auto &[arg, member] : m_state->members)
            fn(*member);
    }

private:
    using Members =
        std::conditional_t<detail::LessComparable<Arg>, std::map<Arg, std::unique_ptr<P>>,
                           std::unordered_map<Arg, std::unique_ptr<P>, detail::FamilyHash<Arg>>>;
    struct State {
        ProviderOptions options;
        std::function<std::unique_ptr<P>(const Arg &, ProviderOptions)> make;
        Members members;
    };

    // Shared so copies of a family hand out the same members.
    std::shared_ptr<State> m_state;
};

} // namespace kelvra
