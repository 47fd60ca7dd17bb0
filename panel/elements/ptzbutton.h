#pragma once

#include <QString>

#include "app/myqbutton.h"

// A page button that steers an IP camera while it is held: the press starts
// the action of its code, the release stops it. The page reads the values
// and keeps, on the button, the camera its press went to.
class PtzButton : public MyQButton
{
    Q_OBJECT
public:
    explicit PtzButton(QWidget *parent = nullptr);

    int m_control = 0;      // action code of the camera client
    int m_preset = 0;       // preset number of the preset actions
    int m_speed = 0;        // 0..10, sent in tenths
    int m_ctrlClassify = 0; // 0 the selected window's source, else the source last clicked

    // The camera of the last press that was sent. Its release goes there
    // even when the selection changed while the button was held: a stop
    // sent elsewhere would leave this camera moving.
    void rememberCamera(const QString &sourceId, const QString &url);
    // The remembered camera, forgotten; false when no press was sent since
    // the last release.
    bool takeCamera(QString *sourceId, QString *url);
    bool hasCamera() const { return m_hasCamera; }

private:
    bool m_hasCamera = false;
    QString m_cameraId;
    QString m_cameraUrl;
};
