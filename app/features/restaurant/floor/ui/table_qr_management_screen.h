#pragma once
// "Table QR Codes", a page of the restaurant management hub: per table of an active floor
// plan, guest QR ordering switched on or off, the ordering link with its QR code, the link
// copied or opened (https, or http in a development build), the code replaced after a
// question, and a printed A6 table card. A table whose code is on but has no link gets one
// generated, once per visit of the page. One write at a time: while one runs the controls
// that would start another are disabled. Server texts are plain text.

#include "data/models/restaurant/table_qr.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <optional>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

class TableQrManagementScreen : public QWidget {
    Q_OBJECT
public:
    explicit TableQrManagementScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~TableQrManagementScreen() override;

    bool isBusy() const { return m_busy; }
    QToolButton *refreshButton() const { return m_refresh; }
    // The parts of the current build; null while not shown.
    QComboBox *floorPlanBox() const { return m_planBox; }
    QComboBox *tableBox() const { return m_tableBox; }
    QCheckBox *orderingSwitch() const { return m_switch; }
    QPushButton *button(const QString &text) const;
    QLabel *linkLabel() const { return m_link; }
    QLabel *codeView() const { return m_code; }
    // Texts of the visible labels of the body, top to bottom.
    QStringList shownTexts() const;
    const TaskScope &tasks() const { return m_tasks; }

private:
    void present();
    void queuePresent();
    void follow(const std::optional<QString> &planId, const std::optional<QString> &tableId);
    void change(QString tableId, bool enabled, bool rotate);
    void scheduleRepair(const QString &tableId);
    void repair(QString tableId);
    void print(TableQrCode detail);
    void setBusy(bool busy);
    QWidget *detailPart(const QString &tableId, QWidget *parent);

    ProviderContainer &m_container;
    std::optional<QString> m_selectedFloorPlanId;
    std::optional<QString> m_selectedTableId;
    bool m_busy = false;
    QSet<QString> m_repairScheduled;
    QSet<QString> m_repairFailed;

    QToolButton *m_refresh = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QComboBox> m_planBox;
    QPointer<QComboBox> m_tableBox;
    QPointer<QCheckBox> m_switch;
    QPointer<QLabel> m_link;
    QPointer<QLabel> m_code;
    bool m_presentQueued = false;

    std::optional<QString> m_tablesFor;
    std::optional<QString> m_detailFor;
    Subscription m_plans;
    Subscription m_tables;
    Subscription m_detail;
    TaskScope m_tasks;
};

} // namespace kelvra
