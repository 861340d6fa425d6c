#pragma once
// The pieces every report tab is built from: an indicator tile, a titled card, the frame that
// shows a report's loading, notices, no-access view or error, a text table and a bar chart.
// They show what a tab hands them and load nothing.

#include "features/reports/state/report_format.h"
#include "foundation/state/async_value.h"
#include "foundation/utils/json.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtGui/QFont>
#include <QtWidgets/QFrame>
#include <QtWidgets/QTableView>

#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace kelvra {

enum class LineIcon;

class KpiTile : public QFrame {
    Q_OBJECT
public:
    KpiTile(const QString &label, const QString &value, LineIcon icon,
            const std::optional<QString> &subtitle = std::nullopt, QWidget *parent = nullptr);
};

class ReportSection : public QFrame {
    Q_OBJECT
public:
    ReportSection(const QString &title, QWidget *child, const QList<QWidget *> &trailing = {},
                  QWidget *parent = nullptr);
};

// The server's notices above a report; takes no space without any.
class ReportDataNoticesView : public QWidget {
    Q_OBJECT
public:
    explicit ReportDataNoticesView(const Json &report, QWidget *parent = nullptr);
    explicit ReportDataNoticesView(const QStringList &notices, QWidget *parent = nullptr);
};

// The refusal message a 403 carried, when the failure is one.
std::optional<QString> reportForbiddenMessage(std::exception_ptr failure);
// What a section shows of any other failure: its sentence without a leading exception label.
QString reportFailureText(std::exception_ptr failure);

class ReportsAsyncWrap : public QWidget {
    Q_OBJECT
public:
    explicit ReportsAsyncWrap(std::function<void()> onRetry, QWidget *parent = nullptr);

    // Loading shows a progress line, unless something was shown before: that stays until the
    // new answer. Data shows the notices of an answer object, then what `build` makes.
    template<typename T>
    void show(const AsyncValue<T> &value, const std::function<QWidget *(const T &)> &build)
    {
        if (value.isLoading() && !m_shownOnce) {
            showLoading();
            return;
        }
        if (value.isLoading())
            return;
        if (value.hasError()) {
            showFailure(value.error());
            return;
        }
        if (value.hasValue()) {
            // A report read into a record brings its notices along.
            if constexpr (requires(const T &read) { read.notices; }) {
                showContent(build(value.value()), value.value().notices);
            } else if constexpr (std::is_same_v<T, Json>) {
                QWidget *content = build(value.value());
                showContent(content, reportMapNotices(value.value()));
            } else {
                showContent(build(value.value()), QStringList());
            }
        }
    }

    void showLoading();
    void showContent(QWidget *content, const QStringList &notices);
    void showFailure(std::exception_ptr failure);
    QWidget *content() const { return m_content; }

private:
    void replace(QWidget *next);

    std::function<void()> m_onRetry;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
    bool m_shownOnce = false;
};

class SimpleTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    SimpleTableModel(QStringList columns, QList<QStringList> rows, QSet<int> numericColumns,
                     QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Tab-separated, one line per row.
    QString textOf(const QModelIndexList &cells) const;
    const QList<QStringList> &rows() const { return m_rows; }

private:
    QStringList m_columns;
    QList<QStringList> m_rows;
    QSet<int> m_numeric;
};

class SimpleTableView : public QTableView {
    Q_OBJECT
public:
    explicit SimpleTableView(QWidget *parent = nullptr);

    // Each column as wide as its heading or its widest text.
    void fitColumns();

protected:
    bool event(QEvent *event) override;
    // A wheel moves a wide table sideways; one that cannot move further lets the page scroll.
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_fitted = false;
    QFont m_fittedFont;
    const QStyle *m_fittedStyle = nullptr;
};

// Every row shown, in order; "No data available" (or `emptyText`) without rows.
class SimpleTable : public QWidget {
    Q_OBJECT
public:
    SimpleTable(QStringList columns, QList<QStringList> rows, QSet<int> numericColumns = {},
                QString emptyText = QStringLiteral("No data available"),
                std::function<void(int)> onRowTap = {}, QWidget *parent = nullptr);

    // Null when empty.
    SimpleTableView *view() const { return m_view; }
    SimpleTableModel *model() const { return m_model; }

private:
    SimpleTableView *m_view = nullptr;
    SimpleTableModel *m_model = nullptr;
};

struct SeriesBarPoint {
    QString label;
    double value = 0;
};

class SeriesBarChart : public QWidget {
    Q_OBJECT
public:
    SeriesBarChart(QList<SeriesBarPoint> points, double height,
                   std::function<QString(double)> format, QWidget *parent = nullptr);

    SeriesBarLayout layoutNow() const;
    QString tooltipAt(double x) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QList<SeriesBarPoint> m_points;
    QList<double> m_values;
    double m_height;
    std::function<QString(double)> m_format;
};

} // namespace kelvra
