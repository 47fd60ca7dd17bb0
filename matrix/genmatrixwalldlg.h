#pragma once

#include <QDialog>
#include <QString>

#include <functional>

#include "matrix/matrixmanagementcontroller.h"

class QListWidget;
class QListWidgetItem;

namespace Ui {
class GenMatrixWallDlg;
}

// "管理矩阵": creates, updates and deletes matrices, each shown as an icon;
// the fields follow the icon clicked, and its buttons open the output
// binding and the background picture dialogs of the chosen matrix. The
// opener reads changed() after the modal run.
class GenMatrixWallDlg : public QDialog
{
    Q_OBJECT
public:
    // The matrix ID of a list entry.
    static constexpr int kMatrixIdRole = Qt::UserRole + 2;

    explicit GenMatrixWallDlg(QWidget *parent = nullptr);
    ~GenMatrixWallDlg() override;

    bool changed() const { return m_matrices.changed(); }
    QListWidget *listWidget() const;
    const MatrixManagementController &controller() const { return m_matrices; }
    // Runs the background picture dialog of a matrix; tests replace it.
    void setBackgroundOpener(std::function<void(int matrixId)> open) { m_openBackground = std::move(open); }

public slots:
    void onAdd();
    void onUpdate();
    void onDelete();
    void onBind();
    void onSetBackImage();
    void onItemClicked(QListWidgetItem *item);
    void onDataChange();
    void onOK();
    void onCancel();

private:
    SQLiteDB::MatrixInfo fromFields() const;
    // False (with the message) when the check failed.
    bool tell(MatrixManagementController::Check check);
    void addMatrixItem(const SQLiteDB::MatrixInfo &matrix);
    QString defaultPlaceName() const;

    Ui::GenMatrixWallDlg *ui;
    MatrixManagementController m_matrices;
    std::function<void(int)> m_openBackground;
};
