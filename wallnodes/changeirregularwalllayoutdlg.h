#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class VirWall2;

namespace Ui {
class ChangeIrregularWallLayoutDlg;
}

// Sets the rectangles of an irregular wall: "新增" adds one, "修改" (chosen by
// a click on a cell) moves and resizes the clicked one, "删除" removes it;
// each is stored at once. A new rectangle takes the output size typed in
// the form (filled from the last clicked cell); a changed one keeps its
// cell's. "应用" sends the stored layout to the wall's nodes.
// Callers: setWallId, exec.
class ChangeIrregularWallLayoutDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kAddMode = 0;
    static constexpr int kModifyMode = 1;

    explicit ChangeIrregularWallLayoutDlg(QWidget *parent = nullptr);
    ~ChangeIrregularWallLayoutDlg() override;

    void setWallId(int wallId);

    VirWall2 *wallFrame() const;
    // kAddMode or kModifyMode.
    int mode() const;

signals:
    void signalDataChange();

public slots:
    void onCellClick(int left, int top, int width, int height, int outputWidth, int outputHeight, QString ip);
    void onSetButonClick();
    void onDelete();
    void onSave();

private:
    // The output size can be typed only for a new rectangle.
    void onModeToggled();

    Ui::ChangeIrregularWallLayoutDlg *ui;
    QButtonGroup *m_modes;
};
