<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>BatchAddIpDlg</name>
    <message>
        <source>添加设备</source>
        <translation>Add Devices</translation>
    </message>
    <message>
        <source>起始IP:</source>
        <translation>Start IP:</translation>
    </message>
    <message>
        <source>结束IP:</source>
        <translation>End IP:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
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
        <translation>Port</translation>
    </message>
    <message>
        <source>产品ID</source>
        <translation>Product ID</translation>
    </message>
    <message>
        <source>产品秘钥</source>
        <translation>Product key</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Restore Defaults</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>请先选择需要修改的参数</source>
        <translation>Select the parameters to change first</translation>
    </message>
    <message>
        <source>ip地址错误</source>
        <translation>Invalid IP address</translation>
    </message>
    <message>
        <source>端口错误</source>
        <translation>Invalid port</translation>
    </message>
</context>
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
        <translation>Refresh</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>EncoderRtmpDlg</name>
    <message>
        <source>RTMP设置</source>
        <translation>RTMP Settings</translation>
    </message>
    <message>
        <source>编号0为本地流,非0为外部网络流</source>
        <translation>Number 0 is the local stream, other numbers are external network streams</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>源地址</source>
        <translation>Source URL</translation>
    </message>
    <message>
        <source>rtmp推送流地址</source>
        <translation>RTMP push URL</translation>
    </message>
    <message>
        <source>添加推流地址</source>
        <translation>Add Push URL</translation>
    </message>
    <message>
        <source>转发地址</source>
        <translation>Forwarding URL</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>超出编号限制</source>
        <translation>Number out of range</translation>
    </message>
    <message>
        <source>默认rtmp设置无法删除,请设置为禁用</source>
        <translation>The default RTMP setting cannot be deleted; disable it instead</translation>
    </message>
</context>
<context>
    <name>NetWorkDevSelWidget</name>
    <message>
        <source>选择本地通信网卡：</source>
        <translation>Local network adapter:</translation>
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
    <name>SearchWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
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
