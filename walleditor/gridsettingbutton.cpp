/*
 * Keeps copies of a layout, its cells and its marks, and sends all three in one signal on a click.
 */
#include "walleditor/gridsettingbutton.h"

GridSettingButton::GridSettingButton(QWidget *parent) : MyQButton(parent)
{
    connect(this, &QPushButton::clicked, this, &GridSettingButton::onClicked);
}

GridSettingButton::~GridSettingButton() = default;

void GridSettingButton::setGridData(const GridSettingData &data, const QVector<QRect> &rects)
{
    m_gridData = data;
    m_rects = rects;
}

void GridSettingButton::setMarkList(const QVector<MarkInfo> &marks)
{
    m_marks = marks;
}

void GridSettingButton::onClicked()
{
    emit signalGridModeSetting(m_gridData, m_rects, m_marks);
}

// A layout whose wall_type is neither 1 nor 2, such as the default 0, stays visible on both kinds
// of wall.
void GridSettingButton::onWallChange(int wallType, int wallId)
{
    Q_UNUSED(wallId)
    const bool hide = wallType != 0 ? m_gridData.wall_type == 1 : m_gridData.wall_type == 2;
    setVisible(!hide);
}
