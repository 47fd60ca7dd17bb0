#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QString>

#include <memory>

#include "wallnodes/wallmanagementcontroller.h"

class QLabel;
class QLineEdit;
class QListWidgetItem;
class WallDialogOpeners;

namespace Ui {
class CreateScreenDlg;
}

// Manages the walls (screen groups) of the installation ("管理屏组"): lists
// them, creates them from the form, updates the values that stay editable,
// deletes them, and opens the per-wall dialogs for the selected one. A wall
// shown in the form locks the fields that give its structure. The opener
// reads dataChanged() once the dialog closes.
class CreateScreenDlg : public QDialog
{
    Q_OBJECT
public:
    // Item data of a wall in the list.
    static constexpr int kNameRole = Qt::UserRole + 1;
    static constexpr int kIdRole = Qt::UserRole + 2;
    static constexpr int kNodeTypeRole = Qt::UserRole + 3;

    explicit CreateScreenDlg(QWidget *parent = nullptr);
    ~CreateScreenDlg() override;

    // Replaces the per-wall dialog openers (tests record the calls).
    void setDialogOpeners(std::unique_ptr<WallDialogOpeners> openers);

    // Whether walls or what hangs on them changed during the run.
    bool dataChanged() const { return m_dataChanged; }
    bool isEditLocked() const { return m_editLocked; }
    const QVector<SQLiteDB::WallInfo> &walls() const { return m_walls.walls(); }

public slots:
    void onAdd();
    void onItemClicked(QListWidgetItem *item);
    void onScreenTypeChange(int type);
    void onSplitModeChange(int index);
    void onAudioModeChange(int index);
    void onSelectSolutionChanged(int index);
    void onIDValChange(int val);
    void onRowValChange(int val);
    void onColValChange(int val);
    void onUintWidthChanged(QString text);
    void onUintHeightChanged(QString text);
    void onCancel();

    void onBind();
    void onBindAudioNode();
    void onChangePos();
    void onChangePickLock();
    void onChangeName();
    void onDelete();
    void onSetSync();
    void onSetSubtitle();
    void onSetTableLogo();
    void onSetBkImage();
    void onDataChange();

    // The node command sender, for whoever holds this dialog.
    void sendUdpJsonMessage(QString ip, QJsonObject &obj);

private:
    enum class Overlay { Subtitles, Banners, Background };

    void showWallInfo(const SQLiteDB::WallInfo &wall);
    void setEditLocked(bool locked);
    void addWallItem(const SQLiteDB::WallInfo &wall);
    int checkWallInfo(const SQLiteDB::WallInfo &wall) const;
    void applyScreenType(int type);
    void setUnitResolution(int width, int height, int fps);
    void setCustomResolutionEnabled(bool enabled);
    bool saveWall(SQLiteDB::WallInfo *wall);
    bool deleteWall(int wallId);

    bool isCustomResolution() const;
    // The unit size the resolution choice gives: the typed one for the custom
    // entry (a frame rate other than 30 counts as 60), else the preset's.
    void unitResolution(int *width, int *height, int *fps) const;
    // The derived total of `count` units of `unit`, written into the field.
    static void setDerivedTotal(QLineEdit *total, int count, qint64 unit);
    // A size the operator typed: false after telling which field is wrong.
    bool readTypedSize(const QLineEdit *edit, const QLabel *caption, int *value) const;
    // Reads the form into a new wall; false after telling what is wrong.
    bool readNewWall(SQLiteDB::WallInfo *wall);
    // The listed wall of the current item, copied; false when there is none.
    bool currentWall(SQLiteDB::WallInfo *wall) const;
    void openOverlay(Overlay overlay);
    void renameItems(int wallId);
    void tell(const QString &text) const;
    bool ask(const QString &text) const;

    Ui::CreateScreenDlg *ui;
    WallManagementController m_walls;
    std::unique_ptr<WallDialogOpeners> m_openers;
    bool m_editLocked = false;
    bool m_dataChanged = false;
    // While a stored wall fills the form, its own values must not set each
    // other off (rows recomputing totals, the ID loading a wall again).
    bool m_filling = false;
    int m_customItemFlags = 0;
};
