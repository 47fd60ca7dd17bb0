#include "deviceconfig/deviceparamsettingwidget.h"

#include <QLabel>
#include <QVBoxLayout>

DeviceParamSettingWidget::DeviceParamSettingWidget(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(tr("修改设备网络参数"));
    resize(1400, 820);
    auto *layout = new QVBoxLayout(this);
    m_caption = new QLabel(tr("设备信息"), this);
    m_caption->setObjectName(QStringLiteral("label_37"));
    layout->addWidget(m_caption);
    layout->addStretch(1);
}

DeviceParamSettingWidget::~DeviceParamSettingWidget() = default;
