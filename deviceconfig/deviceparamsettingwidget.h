#pragma once

#include <QWidget>

class QLabel;

// The device configuration window, the program's first window.
class DeviceParamSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceParamSettingWidget(QWidget *parent = nullptr);
    ~DeviceParamSettingWidget() override;

    QLabel *captionLabel() const { return m_caption; }

private:
    QLabel *m_caption = nullptr;
};
