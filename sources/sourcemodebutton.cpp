/*
 * Keeps a mode button selected only while the mode reported by its page equals the button's own.
 */
#include "sources/sourcemodebutton.h"

SourceModeButton::SourceModeButton(QWidget *parent) : MyQButton(parent)
{
    setPressEffect(false);
}

SourceModeButton::~SourceModeButton() = default;

void SourceModeButton::onGetSourceModeData(int mode)
{
    onSelect(mode == m_sourceMode);
}

void SourceModeButton::onSourceModeChange(int groupId, int mode)
{
    // Changes in other groups leave the look alone.
    if (groupId == this->groupId())
        onSelect(mode == m_sourceMode);
}
