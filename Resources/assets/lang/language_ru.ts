<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="zh_CN">
<context>
    <name>BatchAddIpDlg</name>
    <message>
        <source>添加设备</source>
        <translation>Добавить устройства</translation>
    </message>
    <message>
        <source>起始IP:</source>
        <translation>Начальный IP:</translation>
    </message>
    <message>
        <source>结束IP:</source>
        <translation>Конечный IP:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ChangeHsIotDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>产品ID</source>
        <translation>ID продукта</translation>
    </message>
    <message>
        <source>产品秘钥</source>
        <translation>Ключ продукта</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>请先选择需要修改的参数</source>
        <translation>Сначала выберите параметры для изменения</translation>
    </message>
    <message>
        <source>ip地址错误</source>
        <translation>Неверный IP-адрес</translation>
    </message>
    <message>
        <source>端口错误</source>
        <translation>Неверный порт</translation>
    </message>
</context>
<context>
    <name>DeviceParamSettingWidget</name>
    <message>
        <source>修改设备网络参数</source>
        <translation>Изменить сетевые параметры устройства</translation>
    </message>
    <message>
        <source>设备信息</source>
        <translation>Сведения об устройстве</translation>
    </message>
</context>
<context>
    <name>DialogBGWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>DriverSetting</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>HWVendor</source>
        <translation>HWVendor</translation>
    </message>
    <message>
        <source>HWVersion</source>
        <translation>HWVersion</translation>
    </message>
    <message>
        <source>DAC IC</source>
        <translation>DAC IC</translation>
    </message>
    <message>
        <source>MiniScreen IC</source>
        <translation>MiniScreen IC</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
</context>
<context>
    <name>EncoderRtmpDlg</name>
    <message>
        <source>RTMP设置</source>
        <translation>Настройки RTMP</translation>
    </message>
    <message>
        <source>编号0为本地流,非0为外部网络流</source>
        <translation>Номер 0 — локальный поток, другие номера — внешние сетевые потоки</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>Номер</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>源地址</source>
        <translation>Адрес источника</translation>
    </message>
    <message>
        <source>rtmp推送流地址</source>
        <translation>Адрес RTMP-трансляции</translation>
    </message>
    <message>
        <source>添加推流地址</source>
        <translation>Добавить адрес трансляции</translation>
    </message>
    <message>
        <source>转发地址</source>
        <translation>Адрес пересылки</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>超出编号限制</source>
        <translation>Номер вне допустимого диапазона</translation>
    </message>
    <message>
        <source>默认rtmp设置无法删除,请设置为禁用</source>
        <translation>Настройку RTMP по умолчанию нельзя удалить; отключите её</translation>
    </message>
</context>
<context>
    <name>NetWorkDevSelWidget</name>
    <message>
        <source>选择本地通信网卡：</source>
        <translation>Локальный сетевой адаптер:</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>SearchWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Поиск</translation>
    </message>
</context>
<context>
    <name>UIData</name>
    <message>
        <source>unknow-type</source>
        <translation>Неизвестный тип</translation>
    </message>
</context>
</TS>
