#pragma once

#include <QMetaType>
#include <QString>

// The record of one row of the plan editor's scene tables, kept by value in
// the Qt::UserRole data of the row's tick cell so that it moves with the row.
struct NewPlanCheckBoxUserData
{
    QString name; // the scene's name; empty in rows of the step list
    int time = 0; // dwell seconds; 0 in rows of the scene list
    int sceneID = 0;
};

Q_DECLARE_METATYPE(NewPlanCheckBoxUserData)
