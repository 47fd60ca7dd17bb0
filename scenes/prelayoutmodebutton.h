#pragma once

#include "app/myqbutton.h"

// The control-panel button of one preset-layout number (its mode). The
// buttons of one exclusive group (MyQButton's group id) light up one at a
// time: the one whose mode the page or the wall view reports.
class PreLayoutModeButton : public MyQButton
{
    Q_OBJECT
public:
    explicit PreLayoutModeButton(QWidget *parent = nullptr);
    ~PreLayoutModeButton() override;

    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }

public slots:
    void onGetModeData(int mode);
    void onModeChange(int group, int mode);
    void onWallChange(int wallType, int wallID);

private:
    int m_mode = 0;
};
