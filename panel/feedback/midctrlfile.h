#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include "panel/feedback/midctrlinfo.h"

// Reader of the central-control feedback definitions "mid_ctrl.dat": a JSON
// object whose "MidCtrls" array lists the definitions. Anything that is not
// such a file gives no definitions; a definition or command that lacks a
// required key (or has one of the wrong type) is skipped, the rest kept.
class MidCtrlFile
{
public:
    static constexpr const char *kFileName = "mid_ctrl.dat";

    static QVector<MidCtrlInfo> parse(const QByteArray &json);
    // No definitions when the file cannot be read.
    static QVector<MidCtrlInfo> load(const QString &path);
};
