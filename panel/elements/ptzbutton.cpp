/*
 * Keeps the camera of one press so that the matching release can take it once; takeCamera leaves
 * both outputs untouched when it returns false.
 */
#include "panel/elements/ptzbutton.h"

PtzButton::PtzButton(QWidget *parent) : MyQButton(parent)
{
}

void PtzButton::rememberCamera(const QString &sourceId, const QString &url)
{
    m_hasCamera = true;
    m_cameraId = sourceId;
    m_cameraUrl = url;
}

bool PtzButton::takeCamera(QString *sourceId, QString *url)
{
    if (!m_hasCamera)
        return false;
    *sourceId = m_cameraId;
    *url = m_cameraUrl;
    m_hasCamera = false;
    m_cameraId.clear();
    m_cameraUrl.clear();
    return true;
}
