#pragma once

#include <QFrame>
#include <QRect>
#include <QVector>

#include "walleditor/gridpresetuserdata.h"
#include "db/markinfo.h"

namespace Ui {
class AllGridSettingFrame;
}

// The grid pop-up of a page: sends a rows x columns layout typed by the
// operator, or one of the preset layouts its buttons carry.
class AllGridSettingFrame : public QFrame
{
    Q_OBJECT
public:
    explicit AllGridSettingFrame(QWidget *parent = nullptr);
    ~AllGridSettingFrame() override;

    // One button per preset, captioned with its name, in rows of four.
    void setPresets(const QVector<GridPresetUserData> &presets);

signals:
    void signalGridModeSetting(GridSettingData gridSettingData, QVector<QRect> &vecRect, QVector<MarkInfo> &marks);
    void signalExit();

public slots:
    void onSetUserGrid();
    void onSubmitClicked();

private:
    Ui::AllGridSettingFrame *ui;
};
