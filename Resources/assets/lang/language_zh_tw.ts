<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>DeviceParamSettingWidget</name>
    <message>
        <source>修改设备网络参数</source>
        <translation>修改設備網絡參數</translation>
    </message>
    <message>
        <source>设备信息</source>
        <translation>設備信息</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>UIData</name>
    <message>
        <source>unknow-type</source>
        <translation>未知類型</translation>
    </message>
</context>
</TS>
