#pragma once
// What every report tab is laid out from, besides the report blocks: a page that scrolls as a
// whole, a row of tiles, small print, a "CSV" button, two halves of equal width, a dialog of a
// row's details, and the watching of one report entry in a frame (shown again when the
// store's code changes).

#include "features/auth/state/auth_provider.h"
#include "features/reports/state/report_format.h"
#include "features/reports/ui/report_blocks.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/subscription.h"

#include <QtCore/QList>
#include <QtWidgets/QScrollArea>

#include <functional>
#include <vector>

class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

enum class LineIcon;

struct ReportTileFacts {
    QString label;
    QString value;
    LineIcon icon;
};

// As many tiles on a line as the width holds.
QWidget *reportTileRow(const char *name, const QList<ReportTileFacts> &tiles);
QWidget *reportColumnOf(const QList<QWidget *> &parts, int spacing = 12);
// A plain text that wraps and keeps the height of its lines.
QLabel *reportWrappedText(const QString &text, const char *name);
// Small print that wraps.
QLabel *reportSmallPrint(const QString &text, const char *name);
// A wrapping text in the theme's error colour.
QLabel *reportWarningText(const QString &text, const char *name);
// The outlined "CSV" button of a section.
QPushButton *reportCsvButton(const char *name, std::function<void()> onClick);
// Side by side, each half the width whatever their contents ask.
QWidget *reportHalves(QWidget *left, QWidget *right);
// The line under a paged table: `text`, then the previous and next page buttons
// ("<name>Previous", "<name>Next"), each enabled where there is a page to turn to.
QWidget *reportPager(const QString &name, QLabel *text, int current, bool hasPrevious, bool hasNext,
                     std::function<void(int)> goTo);
// A row's details: its title, then its lines as selectable text, and "Close".
QDialog *reportDetailsDialog(QWidget *parent, const char *name, const QString &title,
                             const QStringList &lines, int textWidth, QSize size);

// A tab's page: scrolls as a whole; parts go into `column()` above the stretch.
class ReportTabPage : public QScrollArea {
    Q_OBJECT
public:
    explicit ReportTabPage(ProviderContainer &container, QWidget *parent = nullptr);

protected:
    void addPart(QWidget *part);
    // The page is as tall as its parts need at the width shown, never squeezed into the view.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Shows `provider` in `wrap` as `build` makes it, again when the store's code changes.
    template<typename Provider, typename Build>
    void watchReport(ReportsAsyncWrap *wrap, const Provider &provider, Build build);
    // Runs `then` on every change of any of `entries`.
    template<typename... Entries>
    void whenChanged(std::function<void()> then, const Entries &...entries);

    ProviderContainer &m_container;
    std::vector<Subscription> m_watching;

private:
    void fitPageHeight();

    QVBoxLayout *m_column = nullptr;
    bool m_fitting = false;
};

template<typename Provider, typename Build>
void ReportTabPage::watchReport(ReportsAsyncWrap *wrap, const Provider &provider, Build build)
{
    using Value = typename Provider::Value;
    using Report = std::decay_t<decltype(*std::declval<Value>().valueOrNull())>;
    const auto show = [this, wrap, &provider, build] {
        wrap->show<Report>(m_container.read(provider),
                           std::function<QWidget *(const Report &)>(build));
    };
    m_watching.push_back(
        m_container.listen(provider, [show](const Value *, const Value &) { show(); }));
    m_watching.push_back(m_container.listenSelect(
        authProvider,
        [](const AuthState &auth) {
            return auth.selectedStore() ? auth.selectedStore()->currency() : std::nullopt;
        },
        [show](const std::optional<QString> *, const std::optional<QString> &) { show(); }));
    show();
}

template<typename... Entries>
void ReportTabPage::whenChanged(std::function<void()> then, const Entries &...entries)
{
    (m_watching.push_back(
         m_container.listen(entries, [then](const auto *, const auto &) { then(); })),
     ...);
}

} // namespace kelvra
