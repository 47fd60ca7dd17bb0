#pragma once

#include <QRect>
#include <QVector>

#include "app/myqbutton.h"
#include "db/gridsettingdata.h"
#include "db/markinfo.h"

// A control-panel button that carries one grid layout with its cells and
// marks and sends it when clicked. It follows the kind of wall the page
// shows: a layout for matrices only hides while a splicing wall is shown,
// one for splicing walls only while a matrix is.
class GridSettingButton : public MyQButton
{
    Q_OBJECT
public:
    explicit GridSettingButton(QWidget *parent = nullptr);
    ~GridSettingButton() override;

    void setGridData(const GridSettingData &data, const QVector<QRect> &rects);
    void setMarkList(const QVector<MarkInfo> &marks);
    const GridSettingData &gridData() const { return m_gridData; }

signals:
    // Connect directly: the lists travel by reference.
    void signalGridModeSetting(GridSettingData gridSettingData, QVector<QRect> &vecRect, QVector<MarkInfo> &marks);

public slots:
    void onClicked();
    // wallType: 1 a splicing wall, 0 a matrix.
    void onWallChange(int wallType, int wallId);

private:
    GridSettingData m_gridData;
    QVector<QRect> m_rects;
    QVector<MarkInfo> m_marks;
};
