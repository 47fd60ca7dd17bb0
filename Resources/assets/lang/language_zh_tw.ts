<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>BatchAddIpDlg</name>
    <message>
        <source>添加设备</source>
        <translation>添加設備</translation>
    </message>
    <message>
        <source>起始IP:</source>
        <translation>起始IP:</translation>
    </message>
    <message>
        <source>结束IP:</source>
        <translation>結束IP:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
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
        <translation>端口</translation>
    </message>
    <message>
        <source>产品ID</source>
        <translation>產品ID</translation>
    </message>
    <message>
        <source>产品秘钥</source>
        <translation>產品秘鑰</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>應用</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>恢復默認</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>请先选择需要修改的参数</source>
        <translation>請先選擇需要修改的參數</translation>
    </message>
    <message>
        <source>ip地址错误</source>
        <translation>ip地址錯誤</translation>
    </message>
    <message>
        <source>端口错误</source>
        <translation>端口錯誤</translation>
    </message>
</context>
<context>
    <name>ChangeStreamServerDlg</name>
    <message>
        <source>流媒体设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>流服务IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>流服务端口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大转发数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>流转发级别</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>流服务版本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished">關閉</translation>
    </message>
    <message>
        <source>设备：</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DevInfoWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>设备基础信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备型号:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>软件信息:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主板信息:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>禁用</source>
        <translation type="unfinished">禁用</translation>
    </message>
    <message>
        <source>设备IP:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>子网掩码:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网关:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAC:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备状态:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在线</source>
        <translation type="unfinished">在線</translation>
    </message>
    <message>
        <source>离线</source>
        <translation type="unfinished">離線</translation>
    </message>
    <message>
        <source>设备类型:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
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
    <message>
        <source>搜索设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>手动添加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>升级</source>
        <translation type="unfinished">升級</translation>
    </message>
    <message>
        <source>重启</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备复位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>外设控制设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>红外设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>定时任务</source>
        <translation type="unfinished">定時任務</translation>
    </message>
    <message>
        <source>编码画质设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OSD设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EDID设置</source>
        <translation type="unfinished">EDID設置</translation>
    </message>
    <message>
        <source>恢复默认EDID</source>
        <translation type="unfinished">恢復默認EDID</translation>
    </message>
    <message>
        <source>中控设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTMP设置</source>
        <translation type="unfinished">RTMP設置</translation>
    </message>
    <message>
        <source>流媒体设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IOT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全选</source>
        <translation type="unfinished">全選</translation>
    </message>
    <message>
        <source>序号</source>
        <translation type="unfinished">序號</translation>
    </message>
    <message>
        <source>设备ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备类型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>子网掩码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网关</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAC地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备型号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>软件信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主板信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网口速度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户定义</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应用</source>
        <translation type="unfinished">應用</translation>
    </message>
    <message>
        <source>批量修改</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起始设备ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结束设备ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按键锁</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>锁定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>解锁</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAC设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>固定MAC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>随机MAC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编码器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>解码器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编解码器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网络参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起始IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结束IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务器IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>节点切换</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KVM节点</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DHCP设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>固定IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAC修改</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起始MAC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>:</source>
        <translation type="unfinished">:</translation>
    </message>
    <message>
        <source>KVM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID或者IP冲突的个数：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished">提示</translation>
    </message>
    <message>
        <source>操作完成，请重新搜索</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP地址超出网段范围，请修改起始IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>子网掩码格式不对</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备ID超出范围(1-65535)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>此操作将会改变设备ID!是否继续修改?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAC地址格式不对</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAC地址不合法</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>此操作将会改变设备信息!是否继续修改?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>型号不能为空</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>型号不能超过32个字符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称不能超过32个字符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是否需要重启选中设备?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所有配置都会被置为默认值，是否要复位设备？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所有配置都会被置为默认值，是否要恢复出厂设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先选中要设置的节点</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复EDID设置成功</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请勾选设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选中节点不可设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更多参数设置</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DevsStatusWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>流协议</source>
        <translation>串流協定</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>發送</translation>
    </message>
    <message>
        <source>接收</source>
        <translation>接收</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>内存</source>
        <translation>記憶體</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>輸入</translation>
    </message>
    <message>
        <source>输出</source>
        <translation>輸出</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>離線</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>在線</translation>
    </message>
    <message>
        <source>udp组播</source>
        <translation>udp組播</translation>
    </message>
    <message>
        <source>tcp</source>
        <translation>tcp</translation>
    </message>
    <message>
        <source>自动协议</source>
        <translation>自動協定</translation>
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
        <translation>刷新</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>應用</translation>
    </message>
</context>
<context>
    <name>EdidUpdateDialog</name>
    <message>
        <source>EDID设置</source>
        <translation>EDID設置</translation>
    </message>
    <message>
        <source>edid</source>
        <translation>edid</translation>
    </message>
    <message>
        <source>EDID工具</source>
        <translation>EDID工具</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>打開文件</translation>
    </message>
    <message>
        <source>清空内容</source>
        <translation>清空內容</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>應用</translation>
    </message>
    <message>
        <source>恢复默认EDID</source>
        <translation>恢復默認EDID</translation>
    </message>
    <message>
        <source>打开EDID文件</source>
        <translation>打開EDID文件</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>打开文件失败</source>
        <translation>打開文件失敗</translation>
    </message>
    <message>
        <source>非法的EDID文件</source>
        <translation>非法的EDID文件</translation>
    </message>
    <message>
        <source>EDID不能为空!</source>
        <translation>EDID不能為空!</translation>
    </message>
    <message>
        <source>EDID长度必须等于256</source>
        <translation>EDID長度必須等於256</translation>
    </message>
    <message>
        <source>设置EDID成功!</source>
        <translation>設置EDID成功!</translation>
    </message>
    <message>
        <source>恢复默认EDID成功</source>
        <translation>恢復默認EDID成功</translation>
    </message>
    <message>
        <source>未设置EDID工具, 请在config.ini的%1中填写工具路径</source>
        <translation>未設置EDID工具, 請在config.ini的%1中填寫工具路徑</translation>
    </message>
    <message>
        <source>找不到EDID工具: %1</source>
        <translation>找不到EDID工具: %1</translation>
    </message>
    <message>
        <source>EDID工具无法启动: %1</source>
        <translation>EDID工具無法啟動: %1</translation>
    </message>
</context>
<context>
    <name>EncodeSetFontDlg</name>
    <message>
        <source>OSD设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编码器：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>此设置在当前版本中暂不可用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished">關閉</translation>
    </message>
</context>
<context>
    <name>EncoderRtmpDlg</name>
    <message>
        <source>RTMP设置</source>
        <translation>RTMP設置</translation>
    </message>
    <message>
        <source>编号0为本地流,非0为外部网络流</source>
        <translation>編號0為本地流,非0為外部網絡流</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>編號</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>禁用</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>啟用</translation>
    </message>
    <message>
        <source>源地址</source>
        <translation>源地址</translation>
    </message>
    <message>
        <source>rtmp推送流地址</source>
        <translation>rtmp推送流地址</translation>
    </message>
    <message>
        <source>添加推流地址</source>
        <translation>添加推流地址</translation>
    </message>
    <message>
        <source>转发地址</source>
        <translation>轉發地址</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>應用</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>超出编号限制</source>
        <translation>超出編號限制</translation>
    </message>
    <message>
        <source>默认rtmp设置无法删除,请设置为禁用</source>
        <translation>默認rtmp設置無法刪除,請設置為禁用</translation>
    </message>
</context>
<context>
    <name>NetWorkDevSelWidget</name>
    <message>
        <source>选择本地通信网卡：</source>
        <translation>選擇本地通信網卡：</translation>
    </message>
</context>
<context>
    <name>PicLevelSetDlg</name>
    <message>
        <source>设置图像清晰度</source>
        <translation>設置圖像清晰度</translation>
    </message>
    <message>
        <source>低</source>
        <translation>低</translation>
    </message>
    <message>
        <source>中</source>
        <translation>中</translation>
    </message>
    <message>
        <source>高</source>
        <translation>高</translation>
    </message>
</context>
<context>
    <name>PowerDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>設備</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>啟用</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>定时任务</source>
        <translation>定時任務</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>禁用</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>保存失敗</translation>
    </message>
    <message>
        <source>请勾选一个配置</source>
        <translation>請勾選一個配置</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>刪除失敗</translation>
    </message>
</context>
<context>
    <name>PowerFormDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>排序</source>
        <translation>排序</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>月份</source>
        <translation>月份</translation>
    </message>
    <message>
        <source>一月</source>
        <translation>一月</translation>
    </message>
    <message>
        <source>二月</source>
        <translation>二月</translation>
    </message>
    <message>
        <source>三月</source>
        <translation>三月</translation>
    </message>
    <message>
        <source>四月</source>
        <translation>四月</translation>
    </message>
    <message>
        <source>五月</source>
        <translation>五月</translation>
    </message>
    <message>
        <source>六月</source>
        <translation>六月</translation>
    </message>
    <message>
        <source>七月</source>
        <translation>七月</translation>
    </message>
    <message>
        <source>八月</source>
        <translation>八月</translation>
    </message>
    <message>
        <source>九月</source>
        <translation>九月</translation>
    </message>
    <message>
        <source>十月</source>
        <translation>十月</translation>
    </message>
    <message>
        <source>十一月</source>
        <translation>十一月</translation>
    </message>
    <message>
        <source>十二月</source>
        <translation>十二月</translation>
    </message>
    <message>
        <source>星期</source>
        <translation>星期</translation>
    </message>
    <message>
        <source>星期一</source>
        <translation>星期一</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation>星期二</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation>星期三</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation>星期四</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation>星期五</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation>星期六</translation>
    </message>
    <message>
        <source>星期日</source>
        <translation>星期日</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>:</source>
        <translation>:</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>啟用</translation>
    </message>
    <message>
        <source>IP列表</source>
        <translation>IP列表</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>周</source>
        <translation>週</translation>
    </message>
    <message>
        <source>月</source>
        <translation>月</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>禁用</translation>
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
    <name>SearchWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>搜尋</translation>
    </message>
</context>
<context>
    <name>UIData</name>
    <message>
        <source>unknow-type</source>
        <translation>未知類型</translation>
    </message>
</context>
<context>
    <name>UnavailableSettingDialog</name>
    <message>
        <source>此设置在当前版本中暂不可用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished">確定</translation>
    </message>
</context>
<context>
    <name>UpdateDlg</name>
    <message>
        <source>设备固件升级</source>
        <translation>設備固件升級</translation>
    </message>
    <message>
        <source>提示：升级过程中请确保盒子一直在线！</source>
        <translation>提示：升級過程中請確保盒子一直在線！</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>瀏覽</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>升級</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>序號</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>型號</translation>
    </message>
    <message>
        <source>进度</source>
        <translation>進度</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>升级文件</source>
        <translation>升級文件</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>升级文件格式错误!</source>
        <translation>升級文件格式錯誤!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>升级过程中!</source>
        <translation>升級過程中!</translation>
    </message>
    <message>
        <source>升级成功,机器已自动重启！</source>
        <translation>升級成功,機器已自動重啟！</translation>
    </message>
    <message>
        <source>升级包和板子不匹配</source>
        <translation>升級包和板子不匹配</translation>
    </message>
    <message>
        <source>CRC校验错误</source>
        <translation>CRC校驗錯誤</translation>
    </message>
    <message>
        <source>消息类型错误</source>
        <translation>消息類型錯誤</translation>
    </message>
    <message>
        <source>写入错误</source>
        <translation>寫入錯誤</translation>
    </message>
    <message>
        <source>读取错误</source>
        <translation>讀取錯誤</translation>
    </message>
    <message>
        <source>版本读取错误</source>
        <translation>版本讀取錯誤</translation>
    </message>
    <message>
        <source>读取文件错误</source>
        <translation>讀取文件錯誤</translation>
    </message>
    <message>
        <source>连接错误</source>
        <translation>連接錯誤</translation>
    </message>
    <message>
        <source>连接错误1</source>
        <translation>連接錯誤1</translation>
    </message>
    <message>
        <source>连接错误2</source>
        <translation>連接錯誤2</translation>
    </message>
    <message>
        <source>连接错误3</source>
        <translation>連接錯誤3</translation>
    </message>
    <message>
        <source>连接中断</source>
        <translation>連接中斷</translation>
    </message>
    <message>
        <source>升级失败(%1)</source>
        <translation>升級失敗(%1)</translation>
    </message>
</context>
</TS>
