<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>DeviceParamSettingWidget</name>
    <message>
        <source>修改设备网络参数</source>
        <translation>Modify Device Network Parameters</translation>
    </message>
    <message>
        <source>设备信息</source>
        <translation>Device Information</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>UIData</name>
    <message>
        <source>unknow-type</source>
        <translation>Unknown type</translation>
    </message>
</context>
</TS>
