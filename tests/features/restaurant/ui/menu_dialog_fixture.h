#pragma once
// The menu dialogs offscreen over the real session and menu holders, against a restaurant
// backend on loopback that keeps its menus, categories and items: a write changes only the
// keys it sends and answers the whole stored record, as the server does. A test may make the
// next write of a path fail or wait on the fake clock.

#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <chrono>
#include <optional>

namespace kelvra::test {

class MenuDialogFixture : public SessionHolderFixture {
protected:
    MenuDialogFixture()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(StorageKeys::selectedRestaurantId, QStringLiteral("21"));
        serve("/api/v1/menus", menus, "M");
        serve("/api/v1/menu-categories", categories, "C");
        serve("/api/v1/menu-items", items, "I");
        restaurant.onJson("GET", QStringLiteral("/api/v1/modifier-groups"),
                          Json{{"data", Json::array()}});
        start(session(QStringLiteral("21")));
        subscription = container.listen(menuAdminProvider, [](const auto *, const auto &) {});
        host.resize(1000, 760);
        host.show();
    }
    ~MenuDialogFixture() override
    {
        for (QDialog *dialog : host.findChildren<QDialog *>())
            delete dialog;
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    static AuthState session(const QString &id)
    {
        return AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel(
                 {.id = id, .name = QStringLiteral("Reef"), .currency = QStringLiteral("MVR")}),
             .selectedStoreBackend = StoreBackend::restaurant});
    }

    std::shared_ptr<MenuAdminNotifier> admin() { return container.notifier(menuAdminProvider); }
    MenuAdminState adminState() { return container.read(menuAdminProvider); }

    // The holder reads what the backend holds now.
    void load()
    {
        admin()->changeRestaurant(false);
        await(admin()->loadAll());
        ASSERT_EQ(adminState().error, std::nullopt);
    }

    // Another restaurant is selected (while a dialog is open).
    void switchRestaurant(const QString &id = QStringLiteral("22"))
    {
        store->set(StorageKeys::selectedRestaurantId, id);
        holder->update([id](AuthState::Fields &f) {
            f.selectedStore = StoreModel({.id = id, .name = QStringLiteral("Cafe")});
        });
    }

    // The shown dialog of that type, once visible.
    template<typename Dialog> Dialog *shown()
    {
        Dialog *found = nullptr;
        waitUntil([&] {
            found = host.findChild<Dialog *>();
            return found && found->isVisible();
        });
        return found;
    }

    QList<RecordedRequest> writes() const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &request : restaurant.requests()) {
            if (request.method != "GET")
                out.append(request);
        }
        return out;
    }

    static QStringList keysOf(const Json &body)
    {
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys.append(QString::fromStdString(it.key()));
        return keys;
    }

    Json menus = Json::array();
    Json categories = Json::array();
    Json items = Json::array();
    // The next write's answer instead of the stored record, then back to normal.
    std::optional<FakeResponse> nextWriteAnswer;
    // How long each write's answer waits on the fake clock.
    std::chrono::milliseconds writeDelay{0};
    Subscription subscription;
    QWidget host;

private:
    void serve(const char *path, Json &list, const char *prefix)
    {
        const QString base = QString::fromLatin1(path);
        restaurant.on("GET", base, [&list](const RecordedRequest &, const RouteParams &) {
            return FakeResponse::json(200, Json{{"data", list}});
        });
        const auto write = [this, &list, prefix](const RecordedRequest &request,
                                                 const RouteParams &params) {
            if (nextWriteAnswer) {
                FakeResponse answer = *nextWriteAnswer;
                nextWriteAnswer.reset();
                return answer.withDelay(writeDelay);
            }
            Json *stored = nullptr;
            const std::string id = params.value(QStringLiteral("id")).toStdString();
            for (Json &entry : list) {
                if (!id.empty() && entry["id"] == id)
                    stored = &entry;
            }
            if (!stored) {
                if (!id.empty())
                    return FakeResponse::json(404, Json{{"message", "Not found."}});
                list.push_back(Json{{"id", prefix + std::to_string(++m_nextId)}});
                stored = &list.back();
            }
            stored->update(request.json());
            // An item's first category follows its list and its sold-out flag its
            // availability, as the server keeps them.
            if (stored->contains("category_ids")) {
                const Json &ids = (*stored)["category_ids"];
                (*stored)["category_id"] = ids.empty() ? Json("") : ids.at(0);
            }
            if (stored->contains("is_available"))
                (*stored)["is_sold_out"] = (*stored)["is_available"] == Json(false);
            return FakeResponse::json(id.empty() ? 201 : 200, Json{{"data", *stored}})
                .withDelay(writeDelay);
        };
        restaurant.on("POST", base, write);
        restaurant.on("PUT", base + QStringLiteral("/:id"), write);
    }

    int m_nextId = 100;
    QString m_sheet;
};

} // namespace kelvra::test
