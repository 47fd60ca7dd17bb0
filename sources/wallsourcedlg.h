#pragma once

#include <QDialog>
#include <QVector>

#include "db/datassvsourcedevinfo.h"
#include "db/matrixtable.h"
#include "db/walltable.h"

namespace Ui {
class WallSourceDlg;
}

// Walls and matrices offered as sources (type 91): on the left every
// matrix and wall, on the right the wall sources stored; ">>" makes a source
// of each ticked wall, "<<" deletes each ticked source. The opener reads
// `changed` after the dialog closed and lists its sources again when set.
class WallSourceDlg : public QDialog
{
    Q_OBJECT
public:
    // The source id, and on the walls table the kind and name, in the
    // check cells.
    static constexpr int kIdRole = Qt::UserRole;
    static constexpr int kKindRole = Qt::UserRole + 1;
    static constexpr int kNameRole = Qt::UserRole + 2;

    explicit WallSourceDlg(QWidget *parent = nullptr);
    ~WallSourceDlg() override;

    bool changed = false;

    void initTables();
    void loadWalls();
    void loadSources();
    void addSourceRow(const DataSSV_Source_DevInfo &source);
    static void makeWallSourceInfo(DataSSV_Source_DevInfo *record, const QString &kind, int id, const QString &name);

public slots:
    void onTableWidgetHeadClicked(int index);
    void onSourceTableWidgetHeadClicked(int index);
    void onAddSource();
    void onRemove();

private:
    Ui::WallSourceDlg *ui;
    bool m_allWalls = false;
    bool m_allSources = false;
    QVector<SQLiteDB::MatrixInfo> m_matrices;
    QVector<SQLiteDB::WallInfo> m_walls;
};
