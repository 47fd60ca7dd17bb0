#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include "db/datassvsourcedevinfo.h"
#include "db/sourceplantable.h"
#include "scenes/sourceplancontroller.h"

class QTableWidget;
class QTableWidgetItem;
class SourcePollManager;

namespace Ui {
class SourcePlanWidget;
}

// The polling-source editor: creates and deletes polling sources and edits
// their plans, which sources they show in turn and for how long each. Every
// change is stored at once and handed to the polling engine; nothing changes
// on screen unless the database took it. Lists and creates the sources of
// the account "admin", whoever is logged in.
class SourcePlanWidget : public QWidget
{
    Q_OBJECT
public:
    // engine: the polling engine to tell; null for the process-wide one.
    explicit SourcePlanWidget(QWidget *parent = nullptr, SourcePollManager *engine = nullptr);
    ~SourcePlanWidget() override;

    // Whether a change was stored since the editor opened.
    bool isDataChanged() const { return m_changed; }
    int adminUserId() const { return m_adminUserId; }

    // Roles of the table cells (Qt::UserRole and on).
    static constexpr int kIdRole = Qt::UserRole;
    static constexpr int kPlanIdRole = Qt::UserRole + 1;
    static constexpr int kTimeRole = Qt::UserRole + 2;
    static constexpr int kSortRole = Qt::UserRole + 3;
    static constexpr int kMinDwell = 10;
    static constexpr int kMaxDwell = 999;
    static constexpr int kNameBytes = 63;

public slots:
    void onDelete();
    void onAdd();
    void onRemove();
    void onAddSource();
    // Kept for the callers of the form; there is nothing to save separately.
    void onSaveSource();
    void onCellChanged(int row, int col);
    void onPlanItemClicked(QTableWidgetItem *item);
    void onSelectPlanSourceTableWidgetHeadClicked1(int col);
    void onSelectSourceTableWidgetHeadClicked1(int col);

private:
    void initTables();
    void loadData();
    void addPlanRow(const DataSSV_Source_DevInfo &source);
    void addSourceRow(const DataSSV_Source_DevInfo &source);
    void addPlanSourceRow(const SQLiteDB::SourcePlanItem &item);
    void showPlanEntries(const QByteArray &planId);
    // The dwell typed, or -1 after telling the operator what is wrong.
    int typedDwell();
    static void renumber(QTableWidget *table);
    static void setAllTicks(QTableWidget *table, bool ticked);
    static void showTip(const QString &text);

    Ui::SourcePlanWidget *ui;
    SourcePlanController m_controller;
    int m_adminUserId = -1;
    bool m_changed = false;
    bool m_allSourcesTicked = false;
    bool m_allPlanSourcesTicked = false;
    // The polling source whose entries the plan-sources table shows.
    QByteArray m_shownPlanId;
};
