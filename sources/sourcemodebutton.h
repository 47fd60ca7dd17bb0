#pragma once

#include "app/myqbutton.h"

// A control-panel button standing for one source mode of its page: it
// shows selected while the page's mode is its own. A click only emits
// clicked(); the look changes through the two slots.
class SourceModeButton : public MyQButton
{
    Q_OBJECT
public:
    explicit SourceModeButton(QWidget *parent = nullptr);
    ~SourceModeButton() override;

    void setSourceMode(int mode) { m_sourceMode = mode; }
    int sourceMode() const { return m_sourceMode; }

public slots:
    void onGetSourceModeData(int mode);
    void onSourceModeChange(int groupId, int mode);

private:
    int m_sourceMode = 0;
};
