#pragma once

#include <QMetaType>

// The cell an editor of the parameter panel was made for, kept on the editor
// (the "DevInfoComboBoxData" property) so a handler finds its row from the
// signal's sender.
struct DevInfoComboBoxData
{
    int row = -1;
    int col = -1;
};
Q_DECLARE_METATYPE(DevInfoComboBoxData)
