#pragma once
// The retail back office's first screen: for a preset or picked period, six indicators with
// their change, the sales trend, the period against the two before it, the orders waiting for
// payment or fulfilment, the best sellers, the latest orders, the orders by status and quick
// ways to the register, the products and receiving. All from one dashboard entry per period.

#include "data/models/dashboard/dashboard_range.h"
#include "data/models/dashboard/dashboard_snapshot.h"
#include "features/backoffice/state/dashboard_view.h"
#include "features/backoffice/ui/dashboard_parts.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;
class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class ProviderContainer;
class Router;

namespace dashboard_ui {

// What the cards need beyond their figures: where to go and what to read.
struct CardContext {
    ProviderContainer *container = nullptr;
    QPointer<Router> router;
    QString currency;
};

// The seven presets: a segmented row from 1000 of window width, else a drop-down.
class RangeSegmented : public QWidget {
    Q_OBJECT
public:
    RangeSegmented(DashboardRangePreset selected, QWidget *parent = nullptr);
    void setSelected(DashboardRangePreset preset);
    // Segmented when `windowWidth` is 1000 or more.
    void setWindowWidth(int windowWidth);
    bool isSegmented() const;
    QAbstractButton *segment(DashboardRangePreset preset) const;
    QComboBox *dropDown() const { return m_dropDown; }

Q_SIGNALS:
    void chosen(DashboardRangePreset preset);

private:
    QStackedWidget *m_forms;
    QList<QAbstractButton *> m_segments;
    QComboBox *m_dropDown;
};

class Header : public QWidget {
    Q_OBJECT
public:
    Header(DashboardRangePreset preset, QWidget *parent = nullptr);
    void setRange(const DashboardRange &range);
    QLabel *periodLabel() const { return m_period; }
    RangeSegmented *presets() const { return m_presets; }
    QToolButton *refreshButton() const { return m_refresh; }

private:
    QLabel *m_period;
    RangeSegmented *m_presets;
    QToolButton *m_refresh;
};

class KpiCard : public SurfaceCard {
    Q_OBJECT
public:
    KpiCard(const QString &label, const QString &value, LineIcon symbol, const QColor &accent,
            const QString &caption, std::optional<double> change, QWidget *parent = nullptr);
    QString label() const;
    QString value() const;
    QString caption() const;
    DeltaChip *chip() const { return m_chip; }
    bool isCompact() const { return m_compact; }
    bool captionShown() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setCompact(bool compact);

    QLabel *m_symbol;
    QLabel *m_label;
    QLabel *m_value;
    QLabel *m_caption = nullptr;
    DeltaChip *m_chip = nullptr;
    LineIcon m_icon;
    QColor m_accent;
    bool m_compact = false;
};

// Six indicator cards in as many columns as the width allows, each card as tall as its width
// and the column count's ratio say.
class KpiGrid : public QWidget {
    Q_OBJECT
public:
    KpiGrid(const DashboardSnapshot &snapshot, const QString &currency, QWidget *parent = nullptr);
    QList<KpiCard *> cards() const { return m_cards; }
    int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut(int width);

    QGridLayout *m_grid;
    QList<KpiCard *> m_cards;
    int m_columns = 0;
};

class ComparisonRow : public QWidget {
    Q_OBJECT
public:
    ComparisonRow(const QString &label, const QString &value, std::optional<double> change,
                  QWidget *parent = nullptr);
    QString label() const;
    QString value() const;
    DeltaChip *chip() const { return m_chip; }

private:
    QLabel *m_label;
    QLabel *m_value;
    DeltaChip *m_chip = nullptr;
};

struct ComparisonEntry {
    QString label;
    DashboardSalesPeriod period;
    bool highlighted = false;
};

class ComparisonColumn : public QWidget {
    Q_OBJECT
public:
    ComparisonColumn(const ComparisonEntry &entry,
                     const std::optional<DashboardSalesPeriod> &against, const QString &currency,
                     QWidget *parent = nullptr);
    QString label() const;
    QString dates() const;
    QList<ComparisonRow *> rows() const { return m_rows; }

private:
    QLabel *m_label;
    QLabel *m_dates = nullptr;
    QList<ComparisonRow *> m_rows;
};

class SalesComparisonCard : public SurfaceCard {
    Q_OBJECT
public:
    SalesComparisonCard(const DashboardSalesComparison &comparison, const QString &currency,
                        QWidget *parent = nullptr);
    QList<ComparisonColumn *> columns() const { return m_columns; }
    bool sideBySide() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QBoxLayout *m_row;
    QList<ComparisonColumn *> m_columns;
    QList<QFrame *> m_dividers;
};

// Placeholder blocks while the first figures of a period load.
class LoadingSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit LoadingSkeleton(QWidget *parent = nullptr);
    int tiles() const { return m_tiles; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut(int width);

    QGridLayout *m_row;
    QList<QFrame *> m_tileFrames;
    int m_tiles = 0;
};

class ErrorBox : public SurfaceCard {
    Q_OBJECT
public:
    ErrorBox(const QString &message, std::function<void()> onRetry, QWidget *parent = nullptr);
    QString message() const;
    QAbstractButton *retryButton() const { return m_retry; }

private:
    QLabel *m_message;
    QAbstractButton *m_retry;
};

// The sections below the header, paired side by side from 900 wide.
class DashboardBody : public QWidget {
    Q_OBJECT
public:
    DashboardBody(const DashboardSnapshot &snapshot, const CardContext &context,
                  QWidget *parent = nullptr);
    KpiGrid *kpiGrid() const { return m_kpis; }
    bool isWide() const { return m_wide; }
    // Wide, pairing the cards, from 900.
    void setAvailableWidth(int width);

private:
    KpiGrid *m_kpis;
    QList<QBoxLayout *> m_pairs;
    bool m_wide = false;
};

} // namespace dashboard_ui

class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    enum class Content { loading, error, body };

    DashboardScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~DashboardScreen() override;

    DashboardRangePreset preset() const { return m_preset; }
    const DashboardRange &range() const { return m_range; }
    const std::optional<DashboardRange> &customRange() const { return m_customRange; }
    Content content() const { return m_content; }
    dashboard_ui::Header *header() const { return m_header; }
    dashboard_ui::DashboardBody *body() const;
    dashboard_ui::ErrorBox *errorBox() const;
    dashboard_ui::LoadingSkeleton *skeleton() const;
    QScrollArea *scrollArea() const { return m_scroll; }

    // A preset's range at once; "Custom" opens the picker and changes nothing when it is
    // dismissed.
    QCoro::Task<> setPreset(DashboardRangePreset preset);
    // The date range picker: five years back to the end of next year, opened on the last
    // custom range or the last seven days.
    QCoro::Task<std::optional<DashboardRange>> pickCustomRange();
    // A preset's range again, ending now; a custom range stays as it is.
    void refresh();
    // Loads the current range again, keeping what is shown until the answer.
    void reload();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setRange(DashboardRange range);
    void watchRange();
    void rebuild();
    QString currency() const;
    int bodyWidth() const;

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    DashboardRangePreset m_preset = DashboardRangePreset::days30;
    DashboardRange m_range;
    std::optional<DashboardRange> m_customRange;
    Subscription m_dashboard;
    Content m_content = Content::loading;
    bool m_shownForRange = false;

    QScrollArea *m_scroll = nullptr;
    dashboard_ui::Header *m_header = nullptr;
    QWidget *m_holder = nullptr;
    QWidget *m_shown = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
