#pragma once
// The loyalty administration's first page: the programme's four figures, how points work, the
// programme settings card and the two maintenance jobs with the movement figures.

#include "data/models/loyalty_model.h"
#include "features/marketing/state/loyalty_forms.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtWidgets/QScrollArea>
#include <qcoro/qcorotask.h>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;

namespace kelvra {

class EditorFields;
class LoyaltyField;
class ProviderContainer;

// The settings card: its entries are the programme's until another programme lands; toggles
// and typing change only the entries, "Save settings" sends them once every figure typed reads
// (a blank one saves its default).
class LoyaltySettingsCard : public QWidget {
    Q_OBJECT
public:
    LoyaltySettingsCard(ProviderContainer &container, QWidget *parent = nullptr);
    ~LoyaltySettingsCard() override;

    // Fills the entries from `program` when `revision` is another one than shown.
    void setProgram(const LoyaltyProgram &program, qint64 revision);
    LoyaltySettingsEntries entries() const;
    QCoro::Task<> save();

    LoyaltyField *field(const QString &label) const;
    QCheckBox *box(const QString &title) const;
    QCheckBox *enabledSwitch() const { return m_enabled; }
    QComboBox *modeChoice() const { return m_mode; }
    QPushButton *saveButton() const { return m_save; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fill(const LoyaltySettingsEntries &entries);
    void placeFields();

    ProviderContainer &m_container;
    QString m_id;
    std::optional<qint64> m_revision;
    QCheckBox *m_enabled;
    QList<LoyaltyField *> m_fields;
    EditorFields *m_checks;
    QList<QCheckBox *> m_boxes;
    QComboBox *m_mode;
    QPushButton *m_save;
    QGridLayout *m_grid;
    int m_columns = 0;
    TaskScope m_tasks;
};

class LoyaltyOverviewTab : public QScrollArea {
    Q_OBJECT
public:
    explicit LoyaltyOverviewTab(ProviderContainer &container, QWidget *parent = nullptr);
    ~LoyaltyOverviewTab() override;

    void setData(const LoyaltyProgram &program, qint64 revision, const LoyaltyAnalytics &figures,
                 const QString &currency);

    LoyaltySettingsCard *settingsCard() const { return m_settings; }
    // The figures' label and value texts, in order.
    QList<QPair<QString, QString>> metrics() const;
    QStringList stats() const;
    QPushButton *promoteButton() const { return m_promote; }
    QPushButton *expireButton() const { return m_expire; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> runJob(bool promote);
    void placeMetrics();

    ProviderContainer &m_container;
    QWidget *m_content;
    QGridLayout *m_metricGrid;
    QList<QFrame *> m_metrics;
    QWidget *m_statRow;
    LoyaltySettingsCard *m_settings;
    QPushButton *m_promote;
    QPushButton *m_expire;
    int m_metricColumns = 0;
    TaskScope m_tasks;
};

} // namespace kelvra
