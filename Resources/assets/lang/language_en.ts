<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AddGraphicsSourceDlg</name>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>行列</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>显卡拼接</source>
        <translation>Graphics-card splicing</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation>The name must not be empty</translation>
    </message>
    <message>
        <source>%1不能超过%2个字节!</source>
        <translation>%1 must not exceed %2 bytes!</translation>
    </message>
    <message>
        <source>行列不能为0！</source>
        <translation>Rows and columns must not be 0!</translation>
    </message>
    <message>
        <source>没有可用的组播地址，无法添加!</source>
        <translation>No multicast address is free, the source cannot be added!</translation>
    </message>
    <message>
        <source>添加失败!</source>
        <translation>Adding failed!</translation>
    </message>
    <message>
        <source>删除失败!</source>
        <translation>Deleting failed!</translation>
    </message>
</context>
<context>
    <name>AddMatrixNodeDlg</name>
    <message>
        <source>绑定节点</source>
        <translation>Bind nodes</translation>
    </message>
    <message>
        <source>输出节点</source>
        <translation>Output nodes</translation>
    </message>
    <message>
        <source>添加 &gt;&gt;</source>
        <translation>Add &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; 删除</source>
        <translation>&lt;&lt; Delete</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>输出分辨率</source>
        <translation>Output resolution</translation>
    </message>
    <message>
        <source>绑定状态</source>
        <translation>Binding</translation>
    </message>
    <message>
        <source>矩阵名称: </source>
        <translation>Matrix name: </translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>绑定失败</source>
        <translation>Binding failed</translation>
    </message>
    <message>
        <source>请先勾选要绑定的输出节点</source>
        <translation>Tick the output nodes to bind first</translation>
    </message>
    <message>
        <source>已绑定到矩阵，不能再次绑定</source>
        <translation>Bound to a matrix already, not bound again</translation>
    </message>
    <message>
        <source>删除失败：%1</source>
        <translation>Deleting failed: %1</translation>
    </message>
</context>
<context>
    <name>AddRtspDlg</name>
    <message>
        <source>添加rtsp/rtmp</source>
        <translation>Add RTSP/RTMP</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>主码流</source>
        <translation>Main Stream</translation>
    </message>
    <message>
        <source>子码流</source>
        <translation>Sub Stream</translation>
    </message>
    <message>
        <source>主码流分辨率</source>
        <translation>Main size</translation>
    </message>
    <message>
        <source>帧率</source>
        <translation>Frame rate</translation>
    </message>
    <message>
        <source>子码流分辨率</source>
        <translation>Sub size</translation>
    </message>
    <message>
        <source>音频</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>一键获取</source>
        <translation>Read from stream</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>主码流不能为空!</source>
        <translation>The main stream must not be empty!</translation>
    </message>
    <message>
        <source>主码流的长度超过256!</source>
        <translation>The main stream is longer than 256!</translation>
    </message>
    <message>
        <source>主码流的长度超过127!</source>
        <translation>The main stream is longer than 127 bytes!</translation>
    </message>
    <message>
        <source>主码流地址不正确,须为rtsp://或rtmp://加主机地址</source>
        <translation>The main stream address is wrong: it must be rtsp:// or rtmp:// followed by a host</translation>
    </message>
    <message>
        <source>子码流的长度超过127!</source>
        <translation>The sub stream is longer than 127 bytes!</translation>
    </message>
    <message>
        <source>子码流地址不正确,须为rtsp://或rtmp://加主机地址</source>
        <translation>The sub stream address is wrong: it must be rtsp:// or rtmp:// followed by a host</translation>
    </message>
    <message>
        <source>%1必须是0到%2之间的整数</source>
        <translation>%1 must be a whole number from 0 to %2</translation>
    </message>
    <message>
        <source>正在从码流获取分辨率和帧率...</source>
        <translation>Reading size and frame rate from the stream...</translation>
    </message>
    <message>
        <source>未能从码流获取信息,显示的不是码流的值</source>
        <translation>Nothing could be read from the stream; the values shown were not read from it</translation>
    </message>
    <message>
        <source>已从码流获取分辨率和帧率</source>
        <translation>Size and frame rate read from the stream</translation>
    </message>
    <message>
        <source>名称不能超过63个字节</source>
        <translation>The name must not be longer than 63 bytes</translation>
    </message>
    <message>
        <source>主码流宽度</source>
        <translation>Main stream width</translation>
    </message>
    <message>
        <source>主码流高度</source>
        <translation>Main stream height</translation>
    </message>
    <message>
        <source>子码流宽度</source>
        <translation>Sub-stream width</translation>
    </message>
    <message>
        <source>子码流高度</source>
        <translation>Sub-stream height</translation>
    </message>
    <message>
        <source>%1地址的端口必须是1到65535之间的整数</source>
        <translation>The port of the %1 address must be a whole number from 1 to 65535</translation>
    </message>
    <message>
        <source>%1地址的主机既不是有效的IP地址也不是有效的主机名</source>
        <translation>The host of the %1 address is neither a valid IP address nor a valid host name</translation>
    </message>
</context>
<context>
    <name>AddUserDlg</name>
    <message>
        <source>添加用户</source>
        <translation>Add User</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>用户名和密码不能为空!</source>
        <translation>User name and password must not be empty!</translation>
    </message>
    <message>
        <source>用户名已存在，无法创建!</source>
        <translation>The user name exists already and cannot be created!</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>The operation failed</translation>
    </message>
    <message>
        <source>用户名过长: 最多15个字节 (中文字符每个3个字节)!</source>
        <translation>User name too long: at most 15 bytes (3 per Chinese character)!</translation>
    </message>
    <message>
        <source>密码过长: 最多16个字节 (中文字符每个3个字节)!</source>
        <translation>Password too long: at most 16 bytes (3 per Chinese character)!</translation>
    </message>
    <message>
        <source>用户&quot;%1&quot;已添加</source>
        <translation>User &quot;%1&quot; added</translation>
    </message>
</context>
<context>
    <name>AdministratorCheck</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>admin尚未设置密码，请先以admin登录并设置密码!</source>
        <translation>admin has no password yet: log in as admin and set one first!</translation>
    </message>
    <message>
        <source>此操作需要管理员权限，请输入admin密码:</source>
        <translation>This needs the administrator. Enter the admin password:</translation>
    </message>
    <message>
        <source>admin密码不正确，操作未执行!</source>
        <translation>Wrong admin password: nothing was done!</translation>
    </message>
    <message>
        <source>admin密码错误次数过多，请%1秒后再试!</source>
        <translation>Too many wrong admin passwords: try again in %1 s!</translation>
    </message>
</context>
<context>
    <name>AllGridSettingFrame</name>
    <message>
        <source>行</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
</context>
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
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>起始IP不正确，请输入正确的IP地址</source>
        <translation>The start IP is wrong; enter a valid IP address</translation>
    </message>
    <message>
        <source>结束IP不正确，请输入正确的IP地址</source>
        <translation>The end IP is wrong; enter a valid IP address</translation>
    </message>
    <message>
        <source>起始IP和结束IP不在同一网段</source>
        <translation>The start IP and the end IP are not in the same segment</translation>
    </message>
    <message>
        <source>起始IP大于结束IP</source>
        <translation>The start IP is greater than the end IP</translation>
    </message>
</context>
<context>
    <name>BindGraphicsSplicingDlg</name>
    <message>
        <source>节点位置属性</source>
        <translation>Node position</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>行号</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>列号</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>请点击左侧节点进行设置</source>
        <translation>Click a cell on the left to set it</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>显卡拼接</source>
        <translation>Graphics-card splicing</translation>
    </message>
</context>
<context>
    <name>BindIrregularNodeDlg</name>
    <message>
        <source>绑定节点</source>
        <translation>Bind nodes</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>BindNodeDlg</name>
    <message>
        <source>绑定节点</source>
        <translation>Bind nodes</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>BindWallAudioNodeDlg</name>
    <message>
        <source>绑定音频节点</source>
        <translation>Bind Audio Nodes</translation>
    </message>
    <message>
        <source>音频节点列表</source>
        <translation>Audio node list</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>绑定状态</source>
        <translation>Binding</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>以下设备未能保存为音频节点，未绑定：%1</source>
        <translation>These devices could not be stored as audio nodes and are not bound: %1</translation>
    </message>
    <message>
        <source>以下音频节点未能删除，仍然绑定：%1</source>
        <translation>These audio nodes could not be removed and are still bound: %1</translation>
    </message>
</context>
<context>
    <name>BtnMenuFrame</name>
    <message>
        <source>音频</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>清屏</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>标注</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>置底</source>
        <translation>To bottom</translation>
    </message>
    <message>
        <source>窗口属性</source>
        <translation>Window info</translation>
    </message>
</context>
<context>
    <name>CallSceneDlg</name>
    <message>
        <source>调用</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>调用场景</source>
        <translation>Call scene</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
</context>
<context>
    <name>ChangeHsIotDlg</name>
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
    <message>
        <source>IOT设置</source>
        <translation>IoT Settings</translation>
    </message>
</context>
<context>
    <name>ChangeIrregularWallLayoutDlg</name>
    <message>
        <source>设置位置</source>
        <translation>Set positions</translation>
    </message>
    <message>
        <source>节点位置属性</source>
        <translation>Node position</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>左边</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>上边</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>输出宽度</source>
        <translation>Output width</translation>
    </message>
    <message>
        <source>输出高度</source>
        <translation>Output height</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>该位置超出屏组范围或与其他节点重叠!</source>
        <translation>The position lies outside the screen group or overlaps another node!</translation>
    </message>
    <message>
        <source>设置失败</source>
        <translation>Setting failed</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Deleting failed</translation>
    </message>
</context>
<context>
    <name>ChangeIrregularWallUserSyncDlg</name>
    <message>
        <source>设置输出</source>
        <translation>Set Output</translation>
    </message>
    <message>
        <source>节点输出属性</source>
        <translation>Node output properties</translation>
    </message>
    <message>
        <source>有效宽度</source>
        <translation>Active width</translation>
    </message>
    <message>
        <source>有效高度</source>
        <translation>Active height</translation>
    </message>
    <message>
        <source>行前沿</source>
        <translation>H front porch</translation>
    </message>
    <message>
        <source>行后沿</source>
        <translation>H back porch</translation>
    </message>
    <message>
        <source>场前沿</source>
        <translation>V front porch</translation>
    </message>
    <message>
        <source>场后沿</source>
        <translation>V back porch</translation>
    </message>
    <message>
        <source>帧率</source>
        <translation>Frame rate</translation>
    </message>
    <message>
        <source>行同步</source>
        <translation>H sync width</translation>
    </message>
    <message>
        <source>场同步</source>
        <translation>V sync width</translation>
    </message>
    <message>
        <source>时钟</source>
        <translation>Pixel clock</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>请点击左侧节点进行设置</source>
        <translation>Click a node on the left to set it up</translation>
    </message>
</context>
<context>
    <name>ChangeStreamServerDlg</name>
    <message>
        <source>流媒体设置</source>
        <translation>Streaming Settings</translation>
    </message>
    <message>
        <source>流服务IP</source>
        <translation>Stream server IP</translation>
    </message>
    <message>
        <source>流服务端口</source>
        <translation>Stream server port</translation>
    </message>
    <message>
        <source>最大转发数</source>
        <translation>Maximum forwarded streams</translation>
    </message>
    <message>
        <source>流转发级别</source>
        <translation>Forwarding level</translation>
    </message>
    <message>
        <source>流服务版本</source>
        <translation>Stream server version</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>设备：</source>
        <translation>Devices: </translation>
    </message>
</context>
<context>
    <name>ChangeWallLayoutDlg</name>
    <message>
        <source>调整位置</source>
        <translation>Adjust positions</translation>
    </message>
    <message>
        <source>节点位置属性</source>
        <translation>Node position</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>行号</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>列号</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>输出宽度</source>
        <translation>Output width</translation>
    </message>
    <message>
        <source>输出高度</source>
        <translation>Output height</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>请点击左侧节点进行设置</source>
        <translation>Click a node on the left to set it</translation>
    </message>
    <message>
        <source>全部保存</source>
        <translation>Save all</translation>
    </message>
</context>
<context>
    <name>ChangeWallUserSyncDlg</name>
    <message>
        <source>设置输出</source>
        <translation>Set Output</translation>
    </message>
    <message>
        <source>节点输出属性</source>
        <translation>Node output properties</translation>
    </message>
    <message>
        <source>有效宽度</source>
        <translation>Active width</translation>
    </message>
    <message>
        <source>有效高度</source>
        <translation>Active height</translation>
    </message>
    <message>
        <source>行前沿</source>
        <translation>H front porch</translation>
    </message>
    <message>
        <source>行后沿</source>
        <translation>H back porch</translation>
    </message>
    <message>
        <source>场前沿</source>
        <translation>V front porch</translation>
    </message>
    <message>
        <source>场后沿</source>
        <translation>V back porch</translation>
    </message>
    <message>
        <source>帧率</source>
        <translation>Frame rate</translation>
    </message>
    <message>
        <source>行同步</source>
        <translation>H sync width</translation>
    </message>
    <message>
        <source>场同步</source>
        <translation>V sync width</translation>
    </message>
    <message>
        <source>时钟</source>
        <translation>Pixel clock</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>请点击左侧节点进行设置</source>
        <translation>Click a node on the left to set it up</translation>
    </message>
</context>
<context>
    <name>ConfigDlg</name>
    <message>
        <source>系统配置</source>
        <translation>System Configuration</translation>
    </message>
    <message>
        <source>重置软件</source>
        <translation>Reset Software</translation>
    </message>
    <message>
        <source>全屏</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>设备管理</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>输入管理</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>输出管理</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>场所管理</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>摄像头管理</source>
        <translation>Cameras</translation>
    </message>
    <message>
        <source>用户管理</source>
        <translation>Users</translation>
    </message>
    <message>
        <source>数据管理</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>设备状态</source>
        <translation>Device Status</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>System Settings</translation>
    </message>
    <message>
        <source>系统日志</source>
        <translation>System Log</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>有屏组和矩阵未添加到场所里,是否继续?</source>
        <translation>Some walls and matrices belong to no place. Continue?</translation>
    </message>
    <message>
        <source>有屏组未添加到场所里,是否继续?</source>
        <translation>Some walls belong to no place. Continue?</translation>
    </message>
    <message>
        <source>有矩阵未添加到场所里,是否继续?</source>
        <translation>Some matrices belong to no place. Continue?</translation>
    </message>
    <message>
        <source>此操作将删除所有屏组，矩阵，信号，用户数据,确定要继续吗?</source>
        <translation>This deletes all walls, matrices, sources and user data. Continue?</translation>
    </message>
    <message>
        <source>恢复出厂数据失败</source>
        <translation>Restoring the factory data failed</translation>
    </message>
    <message>
        <source>删除成功, 请重启软件</source>
        <translation>Deleted. Please restart the software</translation>
    </message>
</context>
<context>
    <name>CreateScreenDlg</name>
    <message>
        <source>管理屏组</source>
        <translation>Manage Screen Groups</translation>
    </message>
    <message>
        <source>绑定节点</source>
        <translation>Bind nodes</translation>
    </message>
    <message>
        <source>绑定音频节点</source>
        <translation>Bind Audio Nodes</translation>
    </message>
    <message>
        <source>调整位置</source>
        <translation>Adjust positions</translation>
    </message>
    <message>
        <source>设置时钟</source>
        <translation>Set clock</translation>
    </message>
    <message>
        <source>删除屏组</source>
        <translation>Delete group</translation>
    </message>
    <message>
        <source>更新屏组</source>
        <translation>Update group</translation>
    </message>
    <message>
        <source>同步级别</source>
        <translation>Sync level</translation>
    </message>
    <message>
        <source>字幕</source>
        <translation>Subtitles</translation>
    </message>
    <message>
        <source>条幅</source>
        <translation>Banners</translation>
    </message>
    <message>
        <source>底图</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>屏组属性</source>
        <translation>Screen group properties</translation>
    </message>
    <message>
        <source>屏组名称</source>
        <translation>Group name</translation>
    </message>
    <message>
        <source>屏组ID</source>
        <translation>Group ID</translation>
    </message>
    <message>
        <source>屏组类型</source>
        <translation>Group type</translation>
    </message>
    <message>
        <source>节点类型</source>
        <translation>Node type</translation>
    </message>
    <message>
        <source>节点拼接模式</source>
        <translation>Splice mode</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>节点输出时序模式</source>
        <translation>Output timing</translation>
    </message>
    <message>
        <source>单元屏分辨率</source>
        <translation>Unit resolution</translation>
    </message>
    <message>
        <source>单元屏分辨率宽</source>
        <translation>Unit width</translation>
    </message>
    <message>
        <source>单元屏分辨率高</source>
        <translation>Unit height</translation>
    </message>
    <message>
        <source>帧率</source>
        <translation>Frame rate</translation>
    </message>
    <message>
        <source>屏总宽</source>
        <translation>Total width</translation>
    </message>
    <message>
        <source>屏总高</source>
        <translation>Total height</translation>
    </message>
    <message>
        <source>音频模式</source>
        <translation>Audio mode</translation>
    </message>
    <message>
        <source>视频流协议</source>
        <translation>Stream protocol</translation>
    </message>
    <message>
        <source>自由模式</source>
        <translation>Free mode</translation>
    </message>
    <message>
        <source>叠加模式</source>
        <translation>Overlay mode</translation>
    </message>
    <message>
        <source>边距</source>
        <translation>Margins</translation>
    </message>
    <message>
        <source>上边</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>下边</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>左边</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右边</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>排序</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>新建屏组</source>
        <translation>New group</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>异形屏</source>
        <translation>Irregular</translation>
    </message>
    <message>
        <source>同样分辨率</source>
        <translation>Same resolution</translation>
    </message>
    <message>
        <source>不同分辨率</source>
        <translation>Different resolutions</translation>
    </message>
    <message>
        <source>标准时序</source>
        <translation>Standard timing</translation>
    </message>
    <message>
        <source>非标时序</source>
        <translation>Custom timing</translation>
    </message>
    <message>
        <source>自定义分辨率</source>
        <translation>Custom resolution</translation>
    </message>
    <message>
        <source>同步开启音视频</source>
        <translation>Audio with video</translation>
    </message>
    <message>
        <source>只开视频</source>
        <translation>Video only</translation>
    </message>
    <message>
        <source>udp组播</source>
        <translation>UDP Multicast</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>On</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>LCD分辨率</source>
        <translation>LCD resolution</translation>
    </message>
    <message>
        <source>发送卡分辨率</source>
        <translation>Sending card resolution</translation>
    </message>
    <message>
        <source>分辨率</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>%1不能大于%2!</source>
        <translation>%1 must not exceed %2!</translation>
    </message>
    <message>
        <source>ID不能大于65279!</source>
        <translation>The ID must not exceed 65279!</translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation>The name must not be empty</translation>
    </message>
    <message>
        <source>屏组名称不能超过%1个字节!</source>
        <translation>The group name must not exceed %1 bytes!</translation>
    </message>
    <message>
        <source>行列不能为0！</source>
        <translation>Rows and columns must not be 0!</translation>
    </message>
    <message>
        <source>ID和已建立的屏组冲突!</source>
        <translation>The ID clashes with an existing screen group!</translation>
    </message>
    <message>
        <source>名称和已建立的屏组冲突!</source>
        <translation>The name clashes with an existing screen group!</translation>
    </message>
    <message>
        <source>LED宽高或者单元屏宽高设置错误，必须是2的整数倍！</source>
        <translation>The LED or unit width or height is wrong: it must be a multiple of 2!</translation>
    </message>
    <message>
        <source>屏组ID和已建立的屏组冲突!</source>
        <translation>The group ID clashes with an existing screen group!</translation>
    </message>
    <message>
        <source>场所</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>屏组保存失败!</source>
        <translation>The screen group could not be saved!</translation>
    </message>
    <message>
        <source>此操作将会更新屏组信息,是否继续?</source>
        <translation>This will update the screen group. Continue?</translation>
    </message>
    <message>
        <source>更新成功</source>
        <translation>Updated</translation>
    </message>
    <message>
        <source>更新失败</source>
        <translation>Update failed</translation>
    </message>
    <message>
        <source>确定要删除吗?</source>
        <translation>Are you sure you want to delete it?</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Deleting failed</translation>
    </message>
    <message>
        <source>标准时序无法设置时钟,请改成非标时序</source>
        <translation>The clock cannot be set with standard timing; choose custom timing</translation>
    </message>
    <message>
        <source>该节点类型不支持字幕</source>
        <translation>This node type does not support subtitles</translation>
    </message>
    <message>
        <source>该节点类型不支持条幅</source>
        <translation>This node type does not support banners</translation>
    </message>
    <message>
        <source>该节点类型不支持底图</source>
        <translation>This node type does not support background pictures</translation>
    </message>
</context>
<context>
    <name>DataLoadDlg</name>
    <message>
        <source>接收数据</source>
        <translation>Receive data</translation>
    </message>
    <message>
        <source>本地IP: </source>
        <translation>Local IP: </translation>
    </message>
    <message>
        <source>打开服务</source>
        <translation>Open service</translation>
    </message>
    <message>
        <source>Waiting for uploading</source>
        <translation>Waiting for uploading</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>connected</translation>
    </message>
    <message>
        <source>Upload success !</source>
        <translation>Upload success !</translation>
    </message>
    <message>
        <source>Upload fail !</source>
        <translation>Upload fail !</translation>
    </message>
</context>
<context>
    <name>DataManager</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>下载管理</source>
        <translation>Download management</translation>
    </message>
    <message>
        <source>本地IP: </source>
        <translation>Local IP: </translation>
    </message>
    <message>
        <source>传输信息</source>
        <translation>Transfer information</translation>
    </message>
    <message>
        <source>打开服务</source>
        <translation>Open service</translation>
    </message>
    <message>
        <source>初始化配置</source>
        <translation>Initialise config</translation>
    </message>
    <message>
        <source>上传管理</source>
        <translation>Upload management</translation>
    </message>
    <message>
        <source>远程IP: </source>
        <translation>Remote IP: </translation>
    </message>
    <message>
        <source>上传数据</source>
        <translation>Upload data</translation>
    </message>
    <message>
        <source>上传配置</source>
        <translation>Upload config</translation>
    </message>
    <message>
        <source>上传图片</source>
        <translation>Upload pictures</translation>
    </message>
    <message>
        <source>上传所有</source>
        <translation>Upload all</translation>
    </message>
    <message>
        <source>关闭服务</source>
        <translation>Close service</translation>
    </message>
    <message>
        <source>listen to %1 success. waiting for uploading</source>
        <translation>listen to %1 success. waiting for uploading</translation>
    </message>
    <message>
        <source>Come from %1&apos;s connect.</source>
        <translation>Come from %1&apos;s connect.</translation>
    </message>
    <message>
        <source>Upload success !</source>
        <translation>Upload success !</translation>
    </message>
    <message>
        <source>Upload fail !</source>
        <translation>Upload fail !</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>输入IP不正确，请输入正确的IP地址</source>
        <translation>The IP entered is wrong, please enter a correct IP address</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>The file does not exist</translation>
    </message>
    <message>
        <source>该配置在繁体中文下使用,请确保接收端语言也为繁体中文，否则将造成接收端配置的语言和软件语言不一致，是否继续?</source>
        <translation>This configuration is used in Traditional Chinese. Make sure the receiver also uses Traditional Chinese, otherwise the language of its configuration and of its software will differ. Continue?</translation>
    </message>
    <message>
        <source>该配置在英文下使用,请确保接收端语言也为英文，否则将造成接收端配置的语言和软件语言不一致，是否继续?</source>
        <translation>This configuration is used in English. Make sure the receiver also uses English, otherwise the language of its configuration and of its software will differ. Continue?</translation>
    </message>
    <message>
        <source>该配置在简体中文下使用,请确保接收端语言也为简体中文，否则将造成接收端配置的语言和软件语言不一致，是否继续?</source>
        <translation>This configuration is used in Simplified Chinese. Make sure the receiver also uses Simplified Chinese, otherwise the language of its configuration and of its software will differ. Continue?</translation>
    </message>
    <message>
        <source>停止上传</source>
        <translation>Stop upload</translation>
    </message>
</context>
<context>
    <name>DataServer</name>
    <message>
        <source>Make dir failed: </source>
        <translation>Make dir failed: </translation>
    </message>
    <message>
        <source>Open file failed: </source>
        <translation>Open file failed: </translation>
    </message>
    <message>
        <source>Writing file failed: </source>
        <translation>Writing file failed: </translation>
    </message>
    <message>
        <source>未知的文件包类型：%1</source>
        <translation>Unknown package type: %1</translation>
    </message>
    <message>
        <source>磁盘空间不足：文件包需要 %1 字节，%2 只有 %3 字节</source>
        <translation>Not enough disk space: the package needs %1 bytes, %2 has only %3 bytes</translation>
    </message>
    <message>
        <source>不安全的文件名：%1</source>
        <translation>Unsafe file name: %1</translation>
    </message>
    <message>
        <source>数据库文件未被采用：</source>
        <translation>The database file was not taken: </translation>
    </message>
    <message>
        <source>发送方过慢：最近 %1 秒只收到 %2 字节，连接已断开</source>
        <translation>The sender is too slow: only %2 bytes in the last %1 s; the connection was closed</translation>
    </message>
</context>
<context>
    <name>DevInfoWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>设备基础信息</source>
        <translation>Basic Device Information</translation>
    </message>
    <message>
        <source>设备型号:</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>设备名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>软件信息:</source>
        <translation>Software:</translation>
    </message>
    <message>
        <source>主板信息:</source>
        <translation>Board:</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>设备IP:</source>
        <translation>Device IP:</translation>
    </message>
    <message>
        <source>子网掩码:</source>
        <translation>Subnet mask:</translation>
    </message>
    <message>
        <source>网关:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>MAC:</source>
        <translation>MAC:</translation>
    </message>
    <message>
        <source>设备状态:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>设备类型:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>跟随HDMI</source>
        <translation>Follow HDMI</translation>
    </message>
    <message>
        <source>设备其他信息</source>
        <translation>Other Device Information</translation>
    </message>
    <message>
        <source>流服务IP</source>
        <translation>Stream server IP</translation>
    </message>
    <message>
        <source>最大转发数</source>
        <translation>Maximum forwarded streams</translation>
    </message>
    <message>
        <source>流转发级别</source>
        <translation>Forwarding level</translation>
    </message>
    <message>
        <source>流服务版本</source>
        <translation>Stream server version</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>温控保护</source>
        <translation>Temperature Protection</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>最高温度</source>
        <translation>Maximum Temperature</translation>
    </message>
    <message>
        <source>温控时间</source>
        <translation>Temperature Control Time</translation>
    </message>
    <message>
        <source>接口模式:</source>
        <translation>Interface Mode:</translation>
    </message>
    <message>
        <source>HDMI</source>
        <translation>HDMI</translation>
    </message>
    <message>
        <source>DVI</source>
        <translation>DVI</translation>
    </message>
    <message>
        <source>颜色空间:</source>
        <translation>Color Space:</translation>
    </message>
    <message>
        <source>YUV</source>
        <translation>YUV</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>颜色大小:</source>
        <translation>Color Range:</translation>
    </message>
    <message>
        <source>0-255</source>
        <translation>0-255</translation>
    </message>
    <message>
        <source>16-235</source>
        <translation>16-235</translation>
    </message>
    <message>
        <source>输出背景色</source>
        <translation>Output Background Color</translation>
    </message>
    <message>
        <source>输出档位</source>
        <translation>Output Level</translation>
    </message>
    <message>
        <source>输出属性</source>
        <translation>Output Attributes</translation>
    </message>
    <message>
        <source>分辨率:</source>
        <translation>Resolution:</translation>
    </message>
    <message>
        <source>输出图像</source>
        <translation>Output Picture</translation>
    </message>
    <message>
        <source>亮度:</source>
        <translation>Brightness:</translation>
    </message>
    <message>
        <source>对比度:</source>
        <translation>Contrast:</translation>
    </message>
    <message>
        <source>色度:</source>
        <translation>Hue:</translation>
    </message>
    <message>
        <source>饱和度:</source>
        <translation>Saturation:</translation>
    </message>
    <message>
        <source>恢复默认值:</source>
        <translation>Restore Defaults:</translation>
    </message>
    <message>
        <source>默认参数</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>音频输出属性</source>
        <translation>Audio Output Attributes</translation>
    </message>
    <message>
        <source>音频输出选择:</source>
        <translation>Audio Output:</translation>
    </message>
    <message>
        <source>3.5mm</source>
        <translation>3.5mm</translation>
    </message>
    <message>
        <source>HDMI&amp;&amp;3.5mm</source>
        <translation>HDMI&amp;&amp;3.5mm</translation>
    </message>
    <message>
        <source>解码设置</source>
        <translation>Decoding Settings</translation>
    </message>
    <message>
        <source>默认视频流协议:</source>
        <translation>Default Stream Protocol:</translation>
    </message>
    <message>
        <source>udp组播</source>
        <translation>UDP Multicast</translation>
    </message>
    <message>
        <source>tcp</source>
        <translation>TCP</translation>
    </message>
    <message>
        <source>自动协议</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>开窗数量</source>
        <translation>Window Count</translation>
    </message>
    <message>
        <source>旋转</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>旋转角度:</source>
        <translation>Rotation Angle:</translation>
    </message>
    <message>
        <source>输入属性</source>
        <translation>Input Attributes</translation>
    </message>
    <message>
        <source>帧率:</source>
        <translation>Frame Rate:</translation>
    </message>
    <message>
        <source>编码属性</source>
        <translation>Encoding Attributes</translation>
    </message>
    <message>
        <source>分辨率跟随HMDI:</source>
        <translation>Resolution Follows HDMI:</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>通道:</source>
        <translation>Channel:</translation>
    </message>
    <message>
        <source>主码流</source>
        <translation>Main Stream</translation>
    </message>
    <message>
        <source>子码流</source>
        <translation>Sub Stream</translation>
    </message>
    <message>
        <source>预览码流</source>
        <translation>Preview Stream</translation>
    </message>
    <message>
        <source>编码类型:</source>
        <translation>Codec:</translation>
    </message>
    <message>
        <source>H264</source>
        <translation>H264</translation>
    </message>
    <message>
        <source>H265</source>
        <translation>H265</translation>
    </message>
    <message>
        <source>编码等级:</source>
        <translation>Profile:</translation>
    </message>
    <message>
        <source>baseline</source>
        <translation>baseline</translation>
    </message>
    <message>
        <source>main</source>
        <translation>main</translation>
    </message>
    <message>
        <source>high</source>
        <translation>high</translation>
    </message>
    <message>
        <source>码率控制:</source>
        <translation>Rate Control:</translation>
    </message>
    <message>
        <source>cbr</source>
        <translation>cbr</translation>
    </message>
    <message>
        <source>vbr</source>
        <translation>vbr</translation>
    </message>
    <message>
        <source>fixqp</source>
        <translation>fixqp</translation>
    </message>
    <message>
        <source>avbr</source>
        <translation>avbr</translation>
    </message>
    <message>
        <source>I帧间隔(GOP):</source>
        <translation>I-Frame Interval (GOP):</translation>
    </message>
    <message>
        <source>码率:</source>
        <translation>Bitrate:</translation>
    </message>
    <message>
        <source>设置参数:</source>
        <translation>Set Parameters:</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>发包控制</source>
        <translation>Packet Sending</translation>
    </message>
    <message>
        <source>发包间隔:</source>
        <translation>Packet Interval:</translation>
    </message>
    <message>
        <source>音频输入属性</source>
        <translation>Audio Input Attributes</translation>
    </message>
    <message>
        <source>音频输入选择:</source>
        <translation>Audio Input:</translation>
    </message>
    <message>
        <source>视频环出属性</source>
        <translation>Video Loop-Out Attributes</translation>
    </message>
    <message>
        <source>外设</source>
        <translation>Peripherals</translation>
    </message>
    <message>
        <source>红外跟随</source>
        <translation>Infrared Follows Window</translation>
    </message>
    <message>
        <source>RS232跟随</source>
        <translation>RS232 Follows Window</translation>
    </message>
    <message>
        <source>RS485跟随</source>
        <translation>RS485 Follows Window</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>编码分辨率必须小于等于输入分辨率！</source>
        <translation>The encoding resolution must not exceed the input resolution!</translation>
    </message>
    <message>
        <source>设置颜色</source>
        <translation>Set Color</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Set successfully</translation>
    </message>
    <message>
        <source>设置失败</source>
        <translation>Setting failed</translation>
    </message>
</context>
<context>
    <name>DevParamDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>外设控制设置</source>
        <translation>Peripheral Control Settings</translation>
    </message>
</context>
<context>
    <name>DevParamWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>串口参数</source>
        <translation>Serial port parameters</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>奇偶校验位</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>IO/IR</source>
        <translation>IO/IR</translation>
    </message>
    <message>
        <source>IO</source>
        <translation>IO</translation>
    </message>
    <message>
        <source>IR发送模式</source>
        <translation>IR send mode</translation>
    </message>
    <message>
        <source>IR接收模式</source>
        <translation>IR receive mode</translation>
    </message>
    <message>
        <source>输入IO值</source>
        <translation>Input IO level</translation>
    </message>
    <message>
        <source>高</source>
        <translation>High</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>输出IO值</source>
        <translation>Output IO level</translation>
    </message>
    <message>
        <source>转发地址设置</source>
        <translation>Forwarding addresses</translation>
    </message>
    <message>
        <source>RS232目标IP</source>
        <translation>RS232 target IP</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>IO目标IP</source>
        <translation>IO target IP</translation>
    </message>
    <message>
        <source>IR目标IP</source>
        <translation>IR target IP</translation>
    </message>
    <message>
        <source>本地接收端口</source>
        <translation>Local receive ports</translation>
    </message>
    <message>
        <source>RS232接收UDP端口</source>
        <translation>RS232 receive UDP port</translation>
    </message>
    <message>
        <source>IO接收UDP端口</source>
        <translation>IO receive UDP port</translation>
    </message>
    <message>
        <source>IR接收UDP端口</source>
        <translation>IR receive UDP port</translation>
    </message>
    <message>
        <source>IR学习TCP端口</source>
        <translation>IR learning TCP port</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>红外学习</source>
        <translation>IR learning</translation>
    </message>
    <message>
        <source>RS232目标地址输入的IP不合法!</source>
        <translation>The RS232 target IP is invalid!</translation>
    </message>
    <message>
        <source>IO目标地址输入的IP不合法!</source>
        <translation>The IO target IP is invalid!</translation>
    </message>
    <message>
        <source>IR目标地址输入的IP不合法!</source>
        <translation>The IR target IP is invalid!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>RS232目标端口必须在%1到%2之间!</source>
        <translation>The RS232 target port must be between %1 and %2!</translation>
    </message>
    <message>
        <source>IO目标端口必须在%1到%2之间!</source>
        <translation>The IO target port must be between %1 and %2!</translation>
    </message>
    <message>
        <source>IR目标端口必须在%1到%2之间!</source>
        <translation>The IR target port must be between %1 and %2!</translation>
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
    <message>
        <source>搜索设备</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>手动添加</source>
        <translation>Add Manually</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>Reboot</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>Factory Reset</translation>
    </message>
    <message>
        <source>设备复位</source>
        <translation>Reset Device</translation>
    </message>
    <message>
        <source>外设控制设置</source>
        <translation>Peripheral Control</translation>
    </message>
    <message>
        <source>红外设置</source>
        <translation>Infrared</translation>
    </message>
    <message>
        <source>定时任务</source>
        <translation>Timed Tasks</translation>
    </message>
    <message>
        <source>编码画质设置</source>
        <translation>Encoding Quality</translation>
    </message>
    <message>
        <source>OSD设置</source>
        <translation>OSD Settings</translation>
    </message>
    <message>
        <source>EDID设置</source>
        <translation>EDID Settings</translation>
    </message>
    <message>
        <source>恢复默认EDID</source>
        <translation>Restore Default EDID</translation>
    </message>
    <message>
        <source>中控设置</source>
        <translation>Central Control</translation>
    </message>
    <message>
        <source>RTMP设置</source>
        <translation>RTMP Settings</translation>
    </message>
    <message>
        <source>流媒体设置</source>
        <translation>Streaming Settings</translation>
    </message>
    <message>
        <source>IOT</source>
        <translation>IoT</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>设备ID</source>
        <translation>Device ID</translation>
    </message>
    <message>
        <source>设备类型</source>
        <translation>Device Type</translation>
    </message>
    <message>
        <source>设备名称</source>
        <translation>Device Name</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>子网掩码</source>
        <translation>Subnet Mask</translation>
    </message>
    <message>
        <source>网关</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>MAC地址</source>
        <translation>MAC Address</translation>
    </message>
    <message>
        <source>设备型号</source>
        <translation>Device Model</translation>
    </message>
    <message>
        <source>软件信息</source>
        <translation>Software</translation>
    </message>
    <message>
        <source>主板信息</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>网口速度</source>
        <translation>Link Speed</translation>
    </message>
    <message>
        <source>用户定义</source>
        <translation>User Defined</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>批量修改</source>
        <translation>Batch Change</translation>
    </message>
    <message>
        <source>起始设备ID</source>
        <translation>Start device ID</translation>
    </message>
    <message>
        <source>结束设备ID</source>
        <translation>End device ID</translation>
    </message>
    <message>
        <source>按键锁</source>
        <translation>Key lock</translation>
    </message>
    <message>
        <source>锁定</source>
        <translation>Locked</translation>
    </message>
    <message>
        <source>解锁</source>
        <translation>Unlocked</translation>
    </message>
    <message>
        <source>MAC设置</source>
        <translation>MAC mode</translation>
    </message>
    <message>
        <source>固定MAC</source>
        <translation>Fixed MAC</translation>
    </message>
    <message>
        <source>随机MAC</source>
        <translation>Random MAC</translation>
    </message>
    <message>
        <source>编码器</source>
        <translation>Encoder</translation>
    </message>
    <message>
        <source>解码器</source>
        <translation>Decoder</translation>
    </message>
    <message>
        <source>编解码器</source>
        <translation>Codec</translation>
    </message>
    <message>
        <source>网络参数</source>
        <translation>Network parameters</translation>
    </message>
    <message>
        <source>起始IP</source>
        <translation>Start IP</translation>
    </message>
    <message>
        <source>.</source>
        <translation>.</translation>
    </message>
    <message>
        <source>结束IP</source>
        <translation>End IP</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>节点切换</source>
        <translation>Node switch</translation>
    </message>
    <message>
        <source>KVM节点</source>
        <translation>KVM node</translation>
    </message>
    <message>
        <source>DHCP设置</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>固定IP</source>
        <translation>Fixed IP</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>MAC修改</source>
        <translation>Change MAC</translation>
    </message>
    <message>
        <source>起始MAC</source>
        <translation>Start MAC</translation>
    </message>
    <message>
        <source>:</source>
        <translation>:</translation>
    </message>
    <message>
        <source>KVM</source>
        <translation>KVM</translation>
    </message>
    <message>
        <source>ID或者IP冲突的个数：</source>
        <translation>ID or IP conflicts: </translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>操作完成，请重新搜索</source>
        <translation>Done. Please search again.</translation>
    </message>
    <message>
        <source>IP地址超出网段范围，请修改起始IP</source>
        <translation>The addresses would leave the subnet. Please change the start IP.</translation>
    </message>
    <message>
        <source>子网掩码格式不对</source>
        <translation>Invalid subnet mask</translation>
    </message>
    <message>
        <source>设备ID超出范围(1-65535)</source>
        <translation>Device ID out of range (1-65535)</translation>
    </message>
    <message>
        <source>此操作将会改变设备ID!是否继续修改?</source>
        <translation>This will change the device IDs! Continue?</translation>
    </message>
    <message>
        <source>MAC地址格式不对</source>
        <translation>Invalid MAC address format</translation>
    </message>
    <message>
        <source>MAC地址不合法</source>
        <translation>MAC address not allowed</translation>
    </message>
    <message>
        <source>此操作将会改变设备信息!是否继续修改?</source>
        <translation>This will change the device information! Continue?</translation>
    </message>
    <message>
        <source>型号不能为空</source>
        <translation>The model cannot be empty</translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation>The name cannot be empty</translation>
    </message>
    <message>
        <source>是否需要重启选中设备?</source>
        <translation>Reboot the selected devices?</translation>
    </message>
    <message>
        <source>所有配置都会被置为默认值，是否要复位设备？</source>
        <translation>All settings will return to their defaults. Reset the devices?</translation>
    </message>
    <message>
        <source>所有配置都会被置为默认值，是否要恢复出厂设置</source>
        <translation>All settings will return to their defaults. Restore factory settings?</translation>
    </message>
    <message>
        <source>请先选中要设置的节点</source>
        <translation>Please select the node to set first</translation>
    </message>
    <message>
        <source>恢复EDID设置成功</source>
        <translation>Default EDID restored</translation>
    </message>
    <message>
        <source>请勾选设备</source>
        <translation>Please tick the devices</translation>
    </message>
    <message>
        <source>选中节点不可设置</source>
        <translation>The selected node cannot be set</translation>
    </message>
    <message>
        <source>更多参数设置</source>
        <translation>More Settings</translation>
    </message>
    <message>
        <source>起始IP格式不对，每段应为0到255的数字，第一段不能为0</source>
        <translation>Invalid start IP: each part must be a number from 0 to 255, and the first cannot be 0</translation>
    </message>
    <message>
        <source>子网掩码不连续，请输入如255.255.255.0的掩码</source>
        <translation>The netmask is not contiguous; enter a mask such as 255.255.255.0</translation>
    </message>
    <message>
        <source>网关格式不对，每段应为0到255的数字</source>
        <translation>Invalid gateway: each part must be a number from 0 to 255</translation>
    </message>
    <message>
        <source>服务器IP格式不对，每段应为0到255的数字</source>
        <translation>Invalid server IP: each part must be a number from 0 to 255</translation>
    </message>
    <message>
        <source>型号不能超过16个字节(一个汉字占3个字节)</source>
        <translation>The model cannot exceed 16 bytes (a letter beyond plain Latin takes 2 or 3)</translation>
    </message>
    <message>
        <source>名称不能超过64个字节(一个汉字占3个字节)</source>
        <translation>The name cannot exceed 64 bytes (a letter beyond plain Latin takes 2 or 3)</translation>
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
        <translation>Name</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>流协议</source>
        <translation>Stream Protocol</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>接收</source>
        <translation>Receive</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>内存</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>输出</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>udp组播</source>
        <translation>UDP Multicast</translation>
    </message>
    <message>
        <source>tcp</source>
        <translation>TCP</translation>
    </message>
    <message>
        <source>自动协议</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>未监控</source>
        <translation>Not watched</translation>
    </message>
    <message>
        <source>设备应答搜索，但连不上它的状态端口9722，无法监控它的状态</source>
        <translation>The device answers the search, but its status port 9722 cannot be reached, so its state is not watched</translation>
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
    <message>
        <source>驱动设置</source>
        <translation>Driver Settings</translation>
    </message>
</context>
<context>
    <name>EdidUpdateDialog</name>
    <message>
        <source>EDID设置</source>
        <translation>EDID Settings</translation>
    </message>
    <message>
        <source>edid</source>
        <translation>edid</translation>
    </message>
    <message>
        <source>EDID工具</source>
        <translation>EDID Tool</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>清空内容</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>恢复默认EDID</source>
        <translation>Restore Default EDID</translation>
    </message>
    <message>
        <source>打开EDID文件</source>
        <translation>Open EDID File</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>打开文件失败</source>
        <translation>Failed to open the file</translation>
    </message>
    <message>
        <source>非法的EDID文件</source>
        <translation>Invalid EDID file</translation>
    </message>
    <message>
        <source>EDID不能为空!</source>
        <translation>The EDID cannot be empty!</translation>
    </message>
    <message>
        <source>EDID长度必须等于256</source>
        <translation>The EDID must be 256 bytes long</translation>
    </message>
    <message>
        <source>设置EDID成功!</source>
        <translation>EDID set successfully!</translation>
    </message>
    <message>
        <source>恢复默认EDID成功</source>
        <translation>Default EDID restored</translation>
    </message>
    <message>
        <source>未设置EDID工具, 请在config.ini的%1中填写工具路径</source>
        <translation>No EDID tool is set; enter its path as %1 in config.ini</translation>
    </message>
    <message>
        <source>找不到EDID工具: %1</source>
        <translation>EDID tool not found: %1</translation>
    </message>
    <message>
        <source>EDID工具无法启动: %1</source>
        <translation>The EDID tool could not be started: %1</translation>
    </message>
</context>
<context>
    <name>EncodeSetFontDlg</name>
    <message>
        <source>OSD设置</source>
        <translation>OSD Settings</translation>
    </message>
    <message>
        <source>编码器：</source>
        <translation>Encoder: </translation>
    </message>
    <message>
        <source>此设置在当前版本中暂不可用</source>
        <translation>This setting is not available in this version yet</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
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
        <translation>Delete</translation>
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
    <name>GenMatrixWallDlg</name>
    <message>
        <source>管理矩阵</source>
        <translation>Manage matrices</translation>
    </message>
    <message>
        <source>删除矩阵</source>
        <translation>Delete matrix</translation>
    </message>
    <message>
        <source>更新矩阵</source>
        <translation>Update matrix</translation>
    </message>
    <message>
        <source>绑定节点</source>
        <translation>Bind nodes</translation>
    </message>
    <message>
        <source>底图</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>显示行</source>
        <translation>Display rows</translation>
    </message>
    <message>
        <source>显示列</source>
        <translation>Display columns</translation>
    </message>
    <message>
        <source>音视频模式</source>
        <translation>Audio/video mode</translation>
    </message>
    <message>
        <source>视频流模式</source>
        <translation>Video stream mode</translation>
    </message>
    <message>
        <source>新建矩阵</source>
        <translation>New matrix</translation>
    </message>
    <message>
        <source>同步开启音视频</source>
        <translation>Open audio with video</translation>
    </message>
    <message>
        <source>只开视频</source>
        <translation>Video only</translation>
    </message>
    <message>
        <source>udp组播</source>
        <translation>UDP multicast</translation>
    </message>
    <message>
        <source>tcp</source>
        <translation>TCP</translation>
    </message>
    <message>
        <source>自动协议</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>场所</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>名字长度过长!</source>
        <translation>The name is too long!</translation>
    </message>
    <message>
        <source>名字为空!</source>
        <translation>The name is empty!</translation>
    </message>
    <message>
        <source>矩阵显示行列不能为0!</source>
        <translation>Display rows and columns of the matrix may not be 0!</translation>
    </message>
    <message>
        <source>矩阵显示行列大于3!</source>
        <translation>Display rows or columns of the matrix are greater than 3!</translation>
    </message>
    <message>
        <source>矩阵ID或名字和已存在的矩阵有冲突！</source>
        <translation>The matrix ID or name conflicts with an existing matrix!</translation>
    </message>
    <message>
        <source>矩阵名字和已存在的矩阵有冲突！</source>
        <translation>The matrix name conflicts with an existing matrix!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>此操作将会更新矩阵信息,是否继续?</source>
        <translation>This will update the matrix information. Continue?</translation>
    </message>
    <message>
        <source>更新成功</source>
        <translation>Updated</translation>
    </message>
    <message>
        <source>确定删除吗?</source>
        <translation>Delete, are you sure?</translation>
    </message>
    <message>
        <source>矩阵ID不能为空!</source>
        <translation>The matrix ID must not be empty!</translation>
    </message>
    <message>
        <source>矩阵ID必须是0到255之间的整数!</source>
        <translation>The matrix ID must be a whole number from 0 to 255!</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>更新失败</source>
        <translation>Update failed</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Deleting failed</translation>
    </message>
</context>
<context>
    <name>GridManagerDlg</name>
    <message>
        <source>布局管理</source>
        <translation>Layout management</translation>
    </message>
    <message>
        <source>所有网格</source>
        <translation>All grids</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>网格配置</source>
        <translation>Grid configuration</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>设置标注</source>
        <translation>Set label</translation>
    </message>
    <message>
        <source>清除标注</source>
        <translation>Clear label</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>布局</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>请输入名称</source>
        <translation>Please enter a name</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation>The name may not be empty</translation>
    </message>
    <message>
        <source>名称不能超过127个字节</source>
        <translation>The name may not exceed 127 bytes</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>确定删除吗?</source>
        <translation>Delete?</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Deleting failed</translation>
    </message>
    <message>
        <source>请先选择标注区域先</source>
        <translation>Select the area to label first</translation>
    </message>
</context>
<context>
    <name>GridSettingFrame</name>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>IOIRWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>IO-In/IR-In</source>
        <translation>IO-In/IR-In</translation>
    </message>
    <message>
        <source>IO-IN</source>
        <translation>IO-IN</translation>
    </message>
    <message>
        <source>IR-IN</source>
        <translation>IR-IN</translation>
    </message>
    <message>
        <source>高</source>
        <translation>High</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>IO-Out/IR-Out</source>
        <translation>IO-Out/IR-Out</translation>
    </message>
    <message>
        <source>IO-OUT</source>
        <translation>IO-OUT</translation>
    </message>
    <message>
        <source>IR-OUT</source>
        <translation>IR-OUT</translation>
    </message>
</context>
<context>
    <name>IOWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>IO-00</source>
        <translation>IO-00</translation>
    </message>
    <message>
        <source>输出</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>高</source>
        <translation>High</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Low</translation>
    </message>
</context>
<context>
    <name>IPCManagerWidget</name>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>批量密码</source>
        <translation>Set passwords</translation>
    </message>
    <message>
        <source>批量认证</source>
        <translation>Authenticate</translation>
    </message>
    <message>
        <source>添加rtsp/rtmp</source>
        <translation>Add RTSP/RTMP</translation>
    </message>
    <message>
        <source>批量导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>添加分组</source>
        <translation>Add Group</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>添加轮询信号</source>
        <translation>Add Polling</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>User</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>主码流分辨率</source>
        <translation>Main size</translation>
    </message>
    <message>
        <source>子码流分辨率</source>
        <translation>Sub size</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>请求过多,请稍后再试</source>
        <translation>Too many requests, please try again later</translation>
    </message>
    <message>
        <source>请选中需要认证的IPC</source>
        <translation>Tick the IP cameras to authenticate</translation>
    </message>
    <message>
        <source>认证超时,部分摄像机没有应答</source>
        <translation>Authentication timed out: some cameras did not answer</translation>
    </message>
    <message>
        <source>查看表格模板</source>
        <translation>View Template</translation>
    </message>
    <message>
        <source>选中信号有重复的,请取消重复的选中,然后再添加!</source>
        <translation>The checked signals contain duplicates. Uncheck the duplicates, then add again!</translation>
    </message>
    <message>
        <source>IPC信号源URL不合法</source>
        <translation>The IP camera source URL is not valid</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>打开信号源文件</source>
        <translation>Open Signal Source File</translation>
    </message>
    <message>
        <source>文件格式不正确!</source>
        <translation>The file format is not correct!</translation>
    </message>
    <message>
        <source>文件中的摄像机多于%1个,只导入了前%2个</source>
        <translation>The file holds more than %1 cameras; only the first %2 were imported</translation>
    </message>
    <message>
        <source>data error exists in row %d column %d, it is not rstp</source>
        <translation>Data error in row %d, column %d: it is not an RTSP address</translation>
    </message>
    <message>
        <source>data error exists in row %d column %d</source>
        <translation>Data error in row %d, column %d</translation>
    </message>
    <message>
        <source>码流无法打开</source>
        <translation>The stream did not open</translation>
    </message>
    <message>
        <source>以下摄像机接受了用户名和密码,但码流无法打开:
%1</source>
        <translation>These cameras accepted the user name and password, but their stream did not open:
%1</translation>
    </message>
</context>
<context>
    <name>IRDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>载波</source>
        <translation>Carrier</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>学习</source>
        <translation>Learn</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>IR设置</source>
        <translation>IR Settings</translation>
    </message>
    <message>
        <source>发送成功</source>
        <translation>Sent successfully</translation>
    </message>
    <message>
        <source>发送失败：%1个数据包未能发出</source>
        <translation>Sending failed: %1 packet(s) could not be sent</translation>
    </message>
    <message>
        <source>%1个红外配置没有数据，未发送</source>
        <translation>%1 IR code(s) have no data and were not sent</translation>
    </message>
</context>
<context>
    <name>IRLeanWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>设备IP</source>
        <translation>Device IP</translation>
    </message>
    <message>
        <source>按键码值(HEX)</source>
        <translation>Key code (HEX)</translation>
    </message>
    <message>
        <source>开始学习</source>
        <translation>Start learning</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>End</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>状态：</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>设备离线</source>
        <translation>Device offline</translation>
    </message>
    <message>
        <source>设备已连接</source>
        <translation>Device connected</translation>
    </message>
    <message>
        <source>设备断开</source>
        <translation>Device disconnected</translation>
    </message>
</context>
<context>
    <name>InitDataWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>初始化配置</source>
        <translation>Initial Configuration</translation>
    </message>
    <message>
        <source>初始化数据</source>
        <translation>Restore Default Data</translation>
    </message>
    <message>
        <source>开启上传服务</source>
        <translation>Start Upload Service</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>默认配置不存在</source>
        <translation>The default configuration does not exist</translation>
    </message>
    <message>
        <source>初始化默认配置失败!</source>
        <translation>Restoring the default configuration failed!</translation>
    </message>
    <message>
        <source>初始化默认配置成功!</source>
        <translation>The default configuration was restored!</translation>
    </message>
    <message>
        <source>文件已经存在，是否删除原来文件，继续恢复默认文件?</source>
        <translation>Files exist already. Delete them and restore the default files?</translation>
    </message>
    <message>
        <source>初始化成功!</source>
        <translation>Restored!</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
</context>
<context>
    <name>InitDlg</name>
    <message>
        <source>初始化配置</source>
        <translation>Initial Configuration</translation>
    </message>
</context>
<context>
    <name>InputLengthGuard</name>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>密码最多16个字符，多出的字符已去掉!</source>
        <translation>A password has at most 16 characters; the extra ones were removed!</translation>
    </message>
</context>
<context>
    <name>IpcUserDlg</name>
    <message>
        <source>批量密码</source>
        <translation>Set passwords</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>User</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>用户名和密码不能为空!</source>
        <translation>User name and password must not be empty!</translation>
    </message>
    <message>
        <source>用户名不能超过31个字节</source>
        <translation>The user name must not be longer than 31 bytes</translation>
    </message>
    <message>
        <source>密码不能超过31个字节</source>
        <translation>The password must not be longer than 31 bytes</translation>
    </message>
</context>
<context>
    <name>IrFormDlg</name>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>排序</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>载波频率</source>
        <translation>Carrier frequency</translation>
    </message>
    <message>
        <source>数据(HEX)</source>
        <translation>Data (HEX)</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation>The name cannot be empty</translation>
    </message>
    <message>
        <source>名称过长，最多255字节</source>
        <translation>The name is too long: at most 255 bytes</translation>
    </message>
    <message>
        <source>数据(HEX)只能是以空格分隔的十六进制字节，例如 01 A2 FF</source>
        <translation>Data (HEX) may only hold hexadecimal bytes separated by blanks, such as 01 A2 FF</translation>
    </message>
    <message>
        <source>数据(HEX)过长，最多1023个字符</source>
        <translation>Data (HEX) is too long: at most 1023 characters</translation>
    </message>
    <message>
        <source>载波频率必须是%1到%2之间的整数</source>
        <translation>The carrier frequency must be a whole number from %1 to %2</translation>
    </message>
    <message>
        <source>红外码</source>
        <translation>IR Code</translation>
    </message>
</context>
<context>
    <name>IrLearnFormDlg</name>
    <message>
        <source>设备IP</source>
        <translation>Device IP</translation>
    </message>
    <message>
        <source>载波</source>
        <translation>Carrier</translation>
    </message>
    <message>
        <source>按键码值(HEX)</source>
        <translation>Key code (HEX)</translation>
    </message>
    <message>
        <source>开始学习</source>
        <translation>Start learning</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>End</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>状态：</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>设备离线</source>
        <translation>Device offline</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>设备已连接</source>
        <translation>Device connected</translation>
    </message>
    <message>
        <source>设备断开</source>
        <translation>Device disconnected</translation>
    </message>
    <message>
        <source>红外学习</source>
        <translation>IR Learning</translation>
    </message>
</context>
<context>
    <name>IrLibraryDlg</name>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>红外配置保存失败</source>
        <translation>The IR configuration could not be saved</translation>
    </message>
    <message>
        <source>请勾选一个红外配置</source>
        <translation>Please tick one IR configuration</translation>
    </message>
    <message>
        <source>%1个红外配置未能删除</source>
        <translation>%1 IR configuration(s) could not be deleted</translation>
    </message>
    <message>
        <source>请勾选一个设备和一个红外配置</source>
        <translation>Please tick one device and one IR configuration</translation>
    </message>
    <message>
        <source>请至少勾选一个设备</source>
        <translation>Please tick at least one device</translation>
    </message>
    <message>
        <source>请至少勾选一个红外配置</source>
        <translation>Please tick at least one IR configuration</translation>
    </message>
    <message>
        <source>发送成功</source>
        <translation>Sent successfully</translation>
    </message>
    <message>
        <source>未学习到红外码，未保存</source>
        <translation>No infrared code was learned; nothing was saved</translation>
    </message>
</context>
<context>
    <name>LogModuleWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>级别选择</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>通知</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>时间段筛选</source>
        <translation>Time range</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>End</translation>
    </message>
    <message>
        <source>显示筛选日志</source>
        <translation>Show filtered</translation>
    </message>
    <message>
        <source>显示所有</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>Delete entries</translation>
    </message>
    <message>
        <source>没有定义</source>
        <translation>Undefined</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>级别</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>消息</source>
        <translation>Message</translation>
    </message>
</context>
<context>
    <name>LoginDlg</name>
    <message>
        <source>用户登录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>正在同步节点数据，请稍后！</source>
        <translation>Synchronising the node&apos;s data, please wait!</translation>
    </message>
    <message>
        <source>更新数据成功</source>
        <translation>Data updated</translation>
    </message>
    <message>
        <source>账户或密码不正确!</source>
        <translation>Incorrect user name or password!</translation>
    </message>
    <message>
        <source>用户名不能为空!</source>
        <translation>The user name may not be empty!</translation>
    </message>
    <message>
        <source>密码不能为空!</source>
        <translation>The password may not be empty!</translation>
    </message>
    <message>
        <source>admin尚未设置密码，是否将输入的密码设为admin密码?</source>
        <translation>admin has no password yet. Make the password you typed admin&apos;s password?</translation>
    </message>
    <message>
        <source>用户名前后不能有空格!</source>
        <translation>The user name may not begin or end with a blank!</translation>
    </message>
    <message>
        <source>密码过长: 最多16个字符!</source>
        <translation>Password too long: at most 16 characters!</translation>
    </message>
    <message>
        <source>密码过长: 最多16个字节 (中文字符每个3个字节)!</source>
        <translation>Password too long: at most 16 bytes (3 per Chinese character)!</translation>
    </message>
    <message>
        <source>记住的密码已失效，请输入密码!</source>
        <translation>The remembered password no longer holds: enter the password!</translation>
    </message>
    <message>
        <source>请再次输入admin密码:</source>
        <translation>Enter the admin password again:</translation>
    </message>
    <message>
        <source>两次输入的密码不一致，admin密码未设置!</source>
        <translation>The two passwords differ: the admin password was not set!</translation>
    </message>
    <message>
        <source>正在取消同步…</source>
        <translation>Cancelling the synchronisation…</translation>
    </message>
</context>
<context>
    <name>LoginWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>用户名: </source>
        <translation>User name: </translation>
    </message>
    <message>
        <source>密    码: </source>
        <translation>Password: </translation>
    </message>
    <message>
        <source>本机通信IP: </source>
        <translation>Local IP: </translation>
    </message>
    <message>
        <source>Language: </source>
        <translation>Language: </translation>
    </message>
    <message>
        <source>记住密码</source>
        <translation>Remember password</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>已记住密码</source>
        <translation>Password remembered</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>场所</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>请选择场所</source>
        <translation>Choose a place</translation>
    </message>
    <message>
        <source>系统配置</source>
        <translation>System Configuration</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>场所_1</source>
        <translation>Place_1</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>相应的找不到页面配置文件</source>
        <translation>No page configuration file was found</translation>
    </message>
</context>
<context>
    <name>MarkDlg</name>
    <message>
        <source>标注</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>字体大小</source>
        <translation>Font size</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>文字颜色</source>
        <translation>Text colour</translation>
    </message>
    <message>
        <source>背景颜色</source>
        <translation>Background colour</translation>
    </message>
    <message>
        <source>透明背景</source>
        <translation>Transparent background</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>文字颜色须为#AARRGGBB</source>
        <translation>The text colour must be #AARRGGBB</translation>
    </message>
    <message>
        <source>背景颜色须为#AARRGGBB</source>
        <translation>The background colour must be #AARRGGBB</translation>
    </message>
</context>
<context>
    <name>Matrix</name>
    <message>
        <source>上一页</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>矩阵节点不存在，请绑定矩阵节点</source>
        <translation>No outputs: bind outputs to the matrix</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>操作过快</source>
        <translation>Operation too fast</translation>
    </message>
    <message>
        <source>设置失败</source>
        <translation>Setting failed</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Set successfully</translation>
    </message>
</context>
<context>
    <name>MatrixBackgroundDlg</name>
    <message>
        <source>选择图片</source>
        <translation>Choose picture</translation>
    </message>
    <message>
        <source>清除底图</source>
        <translation>Clear background</translation>
    </message>
    <message>
        <source>底图设置</source>
        <translation>Background Picture Settings</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>底图</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>图片 (*.png *.jpg *.jpeg *.bmp)</source>
        <translation>Pictures (*.png *.jpg *.jpeg *.bmp)</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>图片保存失败</source>
        <translation>The picture could not be saved</translation>
    </message>
</context>
<context>
    <name>MatrixScreen</name>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>开窗数量超过上限</source>
        <translation>Too many windows on this output</translation>
    </message>
    <message>
        <source>禁止叠加</source>
        <translation>Windows may not overlap</translation>
    </message>
    <message>
        <source>超过开窗能力上限</source>
        <translation>Beyond what the output can decode</translation>
    </message>
    <message>
        <source>未选择信号源！</source>
        <translation>No signal source selected!</translation>
    </message>
    <message>
        <source>信号源不存在(%1)</source>
        <translation>Source missing (%1)</translation>
    </message>
    <message>
        <source>信号源不存在</source>
        <translation>Source missing</translation>
    </message>
    <message>
        <source>输出%1没有分辨率(宽或高为0)，无法开窗；请先在输出设备中设置它的分辨率</source>
        <translation>Output %1 has no resolution (width or height 0), so no window can be opened; set its resolution in the output devices first</translation>
    </message>
    <message>
        <source>起点不在该输出的任何分屏格子内，无法开窗</source>
        <translation>The start lies in no grid cell of this output, so no window can be opened</translation>
    </message>
</context>
<context>
    <name>MdiControlIRSelection</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>MdiControlIrFormDlg</name>
    <message>
        <source>红外码</source>
        <translation>IR Code</translation>
    </message>
</context>
<context>
    <name>MidControlDevParamDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>信息</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>硬件版本</source>
        <translation>Hardware version</translation>
    </message>
    <message>
        <source>软件版本</source>
        <translation>Software version</translation>
    </message>
    <message>
        <source>232</source>
        <translation>232</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>奇偶校验位</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>UDP透传接收端口</source>
        <translation>UDP pass-through receive port</translation>
    </message>
    <message>
        <source>转发目标IP</source>
        <translation>Forwarding target IP</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>485</source>
        <translation>485</translation>
    </message>
    <message>
        <source>IR-IN</source>
        <translation>IR-IN</translation>
    </message>
    <message>
        <source>TCP学习端口</source>
        <translation>TCP learning port</translation>
    </message>
    <message>
        <source>IR-OUT</source>
        <translation>IR-OUT</translation>
    </message>
    <message>
        <source>红外管理</source>
        <translation>IR management</translation>
    </message>
    <message>
        <source>继电器</source>
        <translation>Relay</translation>
    </message>
    <message>
        <source>断开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>闭合</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>IO</source>
        <translation>IO</translation>
    </message>
    <message>
        <source>输出</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>高</source>
        <translation>High</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>中控设置</source>
        <translation>Central Control Settings</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>转发目标IP不合法!</source>
        <translation>The forwarding target IP is invalid!</translation>
    </message>
    <message>
        <source>转发目标端口不合法!</source>
        <translation>The forwarding target port is invalid!</translation>
    </message>
</context>
<context>
    <name>MidControlIRDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>IR设置</source>
        <translation>IR Settings</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>学习</source>
        <translation>Learn</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>载波</source>
        <translation>Carrier</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>发送失败：%1个数据包未能发出</source>
        <translation>Sending failed: %1 packet(s) could not be sent</translation>
    </message>
    <message>
        <source>勾选的红外配置都没有数据，未发送任何内容</source>
        <translation>None of the ticked IR configurations has data; nothing was sent</translation>
    </message>
    <message>
        <source>发送成功</source>
        <translation>Sent successfully</translation>
    </message>
    <message>
        <source>学习到的红外码过长（最多1023个字符），未保存</source>
        <translation>The learned IR code is too long (at most 1023 characters); not saved</translation>
    </message>
</context>
<context>
    <name>ModelParamDlg</name>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>%1不是有效的IPv4地址!</source>
        <translation>%1 is not a valid IPv4 address!</translation>
    </message>
    <message>
        <source>%1的端口必须是0到65535之间的数字!</source>
        <translation>The port of %1 must be a number from 0 to 65535!</translation>
    </message>
    <message>
        <source>设置内容过长，设备无法接收，未发送任何设置</source>
        <translation>The settings are too long for the device; nothing was sent</translation>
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
    <name>NewPlanFrame</name>
    <message>
        <source>所有场景</source>
        <translation>All scenes</translation>
    </message>
    <message>
        <source>添加&gt;&gt;</source>
        <translation>Add &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt;删除</source>
        <translation>&lt;&lt; Remove</translation>
    </message>
    <message>
        <source>轮询场景</source>
        <translation>Polling scenes</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>场景时间(s)</source>
        <translation>Scene time (s)</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>轮询列表</source>
        <translation>Polling plans</translation>
    </message>
    <message>
        <source>选中轮询场景</source>
        <translation>Scenes of the selected plan</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>轮询_</source>
        <translation>Polling_</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>输入不能为空！</source>
        <translation>the input must not be empty!</translation>
    </message>
    <message>
        <source>输入内容不合法！</source>
        <translation>the input is not valid!</translation>
    </message>
    <message>
        <source>时间不能小于</source>
        <translation>The time must not be less than </translation>
    </message>
    <message>
        <source>时间不能大于</source>
        <translation>The time must not be more than </translation>
    </message>
    <message>
        <source>轮询编号不能重复!</source>
        <translation>The plan number is already used!</translation>
    </message>
    <message>
        <source>轮询名称不能重复!</source>
        <translation>The plan name is already used!</translation>
    </message>
    <message>
        <source>轮询编号不能为空!</source>
        <translation>The plan number must not be empty!</translation>
    </message>
    <message>
        <source>轮询名称不能为空!</source>
        <translation>The plan name must not be empty!</translation>
    </message>
    <message>
        <source>轮询超出数量!</source>
        <translation>Too many polling plans!</translation>
    </message>
    <message>
        <source>未添加任何场景，无效添加。</source>
        <translation>No scene was added; nothing was saved.</translation>
    </message>
    <message>
        <source>轮询场景不能超过100个!</source>
        <translation>A plan can hold at most 100 scenes!</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Deleting failed</translation>
    </message>
    <message>
        <source>修改不成功：轮询名称重复！</source>
        <translation>Not renamed: the plan name is already used!</translation>
    </message>
    <message>
        <source>轮询名称不能超过63个字节!</source>
        <translation>The plan name must not be longer than 63 bytes!</translation>
    </message>
    <message>
        <source>轮询编号必须是0到99之间的整数!</source>
        <translation>The plan number must be a whole number from 0 to 99!</translation>
    </message>
</context>
<context>
    <name>NewSceneFrame</name>
    <message>
        <source>编号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>音频</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>场景列表</source>
        <translation>Scenes</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>场景_</source>
        <translation>Scene_</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>场景编号不能重复!</source>
        <translation>The scene number is already used!</translation>
    </message>
    <message>
        <source>场景名称不能重复!</source>
        <translation>The scene name is already used!</translation>
    </message>
    <message>
        <source>场景编号不能为空!</source>
        <translation>The scene number must not be empty!</translation>
    </message>
    <message>
        <source>场景名称不能为空!</source>
        <translation>The scene name must not be empty!</translation>
    </message>
    <message>
        <source>场景存在轮询中,先删除轮询再删除场景!</source>
        <translation>The scene is used by a polling plan. Delete the plan first, then the scene!</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>修改不成功：场景名称重复！</source>
        <translation>Not renamed: the scene name is already used!</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Deleting failed</translation>
    </message>
    <message>
        <source>确定要将所有场景应用下发到节点吗？</source>
        <translation>Apply all scenes to the nodes?</translation>
    </message>
    <message>
        <source>场景名称不能超过63个字节!</source>
        <translation>The scene name must not be longer than 63 bytes!</translation>
    </message>
    <message>
        <source>场景编号必须是0到99之间的整数!</source>
        <translation>The scene number must be a whole number from 0 to 99!</translation>
    </message>
</context>
<context>
    <name>NodeBindingDlg</name>
    <message>
        <source>取消绑定</source>
        <translation>Unbind</translation>
    </message>
    <message>
        <source>是否取消该屏组的所有绑定的节点？</source>
        <translation>Unbind all nodes bound to this screen group?</translation>
    </message>
</context>
<context>
    <name>NodeTablesDlg</name>
    <message>
        <source>在线</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>已绑定</source>
        <translation>Bound</translation>
    </message>
    <message>
        <source>空闲</source>
        <translation>Free</translation>
    </message>
</context>
<context>
    <name>OutputList</name>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
</context>
<context>
    <name>OutputWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>手动添加</source>
        <translation>Add Manually</translation>
    </message>
    <message>
        <source>输出设备节点</source>
        <translation>Output devices found</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>所有输出节点</source>
        <translation>All output nodes</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>设备名称</source>
        <translation>Device name</translation>
    </message>
    <message>
        <source>输出分辨率</source>
        <translation>Output resolution</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>设备ID有重复的.请先回到设备管理的页修改设备ID，然后再添加!</source>
        <translation>Device IDs repeat. Go back to the device management page, change the device ID, then add again!</translation>
    </message>
    <message>
        <source>输出节点保存失败</source>
        <translation>The output nodes could not be saved</translation>
    </message>
    <message>
        <source>确定删除吗?</source>
        <translation>Delete, are you sure?</translation>
    </message>
    <message>
        <source>删除失败：%1</source>
        <translation>Deleting failed: %1</translation>
    </message>
</context>
<context>
    <name>PageWidget</name>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>当前处于预布局模式，请先退出先</source>
        <translation>Preset layout mode is on; leave it first</translation>
    </message>
    <message>
        <source>矩阵不支持</source>
        <translation>Not supported on a matrix</translation>
    </message>
    <message>
        <source>请选择信号源或者窗口</source>
        <translation>Select a signal source or a window</translation>
    </message>
    <message>
        <source>裁剪</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>此页面要启动以下程序，是否允许？
%1</source>
        <translation>This page wants to start the following program. Allow it?
%1</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>矩阵不支持字幕</source>
        <translation>A matrix does not support subtitles</translation>
    </message>
    <message>
        <source>该节点类型不支持字幕</source>
        <translation>This node type does not support subtitles</translation>
    </message>
    <message>
        <source>矩阵不支持标注</source>
        <translation>A matrix does not support banners</translation>
    </message>
    <message>
        <source>该节点类型不支持标注</source>
        <translation>This node type does not support banners</translation>
    </message>
    <message>
        <source>该节点类型不支持底图</source>
        <translation>This node type does not support background pictures</translation>
    </message>
    <message>
        <source>请选择的PPT窗口</source>
        <translation>Select a presentation window</translation>
    </message>
    <message>
        <source>请选择的PPT信号</source>
        <translation>Select a presentation source</translation>
    </message>
    <message>
        <source>选择的窗口不是PPT</source>
        <translation>The selected window shows no presentation</translation>
    </message>
    <message>
        <source>选择的信号不是PPT</source>
        <translation>The selected source is no presentation</translation>
    </message>
    <message>
        <source>请选择的视频文件窗口</source>
        <translation>Select a video file window</translation>
    </message>
    <message>
        <source>选择的窗口不是视频文件</source>
        <translation>The selected window shows no video file</translation>
    </message>
    <message>
        <source>大屏不存在</source>
        <translation>The wall does not exist</translation>
    </message>
    <message>
        <source>请选择的摄像头窗口</source>
        <translation>Select a camera window</translation>
    </message>
    <message>
        <source>选择的窗口不是摄像头</source>
        <translation>The selected window is not a camera</translation>
    </message>
    <message>
        <source>请选择的摄像头信号</source>
        <translation>Select a camera signal</translation>
    </message>
    <message>
        <source>选择的信号不是摄像头</source>
        <translation>The selected signal is not a camera</translation>
    </message>
    <message>
        <source>请选择的窗口</source>
        <translation>Select a window</translation>
    </message>
    <message>
        <source>信号不支持Kvm</source>
        <translation>The signal does not support KVM</translation>
    </message>
    <message>
        <source>页面文件无法读取：%1</source>
        <translation>The page file cannot be read: %1</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>此屏组不支持调用预布局</source>
        <translation>Calling a preset layout is not available on this wall</translation>
    </message>
</context>
<context>
    <name>PicLevelSetDlg</name>
    <message>
        <source>设置图像清晰度</source>
        <translation>Set Picture Quality</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>高</source>
        <translation>High</translation>
    </message>
</context>
<context>
    <name>PixelField</name>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>%1必须是%2到%3之间的整数!</source>
        <translation>%1 must be a whole number from %2 to %3!</translation>
    </message>
</context>
<context>
    <name>PlaceManagerWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>管理拼接大屏</source>
        <translation>Splicing walls</translation>
    </message>
    <message>
        <source>管理矩阵组</source>
        <translation>Matrix groups</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>大屏列表</source>
        <translation>Wall list</translation>
    </message>
    <message>
        <source>添加 &gt;&gt;</source>
        <translation>Add &gt;&gt;</translation>
    </message>
    <message>
        <source>新增场所</source>
        <translation>New place</translation>
    </message>
    <message>
        <source>场所管理</source>
        <translation>Place sources</translation>
    </message>
    <message>
        <source>场所</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>拼接屏</source>
        <translation>Splicing wall</translation>
    </message>
    <message>
        <source>矩阵</source>
        <translation>Matrix</translation>
    </message>
    <message>
        <source>请先选择场所，然后再添加。</source>
        <translation>Select a place first, then add.</translation>
    </message>
    <message>
        <source>大屏不存在，请检查数据是否正常！</source>
        <translation>The wall does not exist; check that the data is sound!</translation>
    </message>
    <message>
        <source>大屏已经有所属场所，无法把一个大屏分配到多个场所！</source>
        <translation>The wall already belongs to a place; a wall cannot be assigned to several places!</translation>
    </message>
    <message>
        <source>没有选中相应场所</source>
        <translation>No place selected</translation>
    </message>
    <message>
        <source>确定删除吗?</source>
        <translation>Delete?</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>场所名称不能为空</source>
        <translation>The place name must not be empty</translation>
    </message>
    <message>
        <source>场所名称&quot;%1&quot;已被另一个场所使用</source>
        <translation>The place name &quot;%1&quot; is used by another place</translation>
    </message>
    <message>
        <source>场所名称不能超过%1个字节</source>
        <translation>The place name must not be longer than %1 bytes</translation>
    </message>
    <message>
        <source>删除失败：%1</source>
        <translation>Deleting failed: %1</translation>
    </message>
</context>
<context>
    <name>PlaceSourceDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>场所列表</source>
        <translation>Place list</translation>
    </message>
    <message>
        <source>场所管理</source>
        <translation>Place sources</translation>
    </message>
    <message>
        <source>可控信源和信源分组</source>
        <translation>Controllable sources and source groups</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>信号列表</source>
        <translation>Signal list</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>The operation failed</translation>
    </message>
</context>
<context>
    <name>PollOpsWidget</name>
    <message>
        <source>启动</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>PopLayoutFrame</name>
    <message>
        <source>Frame</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>添加布局</source>
        <translation>Add layout</translation>
    </message>
    <message>
        <source>清屏</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>PopPageWidget</name>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>弹窗不支持跳转</source>
        <translation>A pop-up cannot link to pages</translation>
    </message>
</context>
<context>
    <name>PopPageWidgetFrame</name>
    <message>
        <source>Frame</source>
        <translation>Frame</translation>
    </message>
</context>
<context>
    <name>PopupEditorFrame</name>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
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
        <translation>Devices</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>定时任务</source>
        <translation>Timed Tasks</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>请勾选一个配置</source>
        <translation>Tick one task</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Deleting failed</translation>
    </message>
</context>
<context>
    <name>PowerFormDlg</name>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>排序</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>月份</source>
        <translation>Months</translation>
    </message>
    <message>
        <source>一月</source>
        <translation>January</translation>
    </message>
    <message>
        <source>二月</source>
        <translation>February</translation>
    </message>
    <message>
        <source>三月</source>
        <translation>March</translation>
    </message>
    <message>
        <source>四月</source>
        <translation>April</translation>
    </message>
    <message>
        <source>五月</source>
        <translation>May</translation>
    </message>
    <message>
        <source>六月</source>
        <translation>June</translation>
    </message>
    <message>
        <source>七月</source>
        <translation>July</translation>
    </message>
    <message>
        <source>八月</source>
        <translation>August</translation>
    </message>
    <message>
        <source>九月</source>
        <translation>September</translation>
    </message>
    <message>
        <source>十月</source>
        <translation>October</translation>
    </message>
    <message>
        <source>十一月</source>
        <translation>November</translation>
    </message>
    <message>
        <source>十二月</source>
        <translation>December</translation>
    </message>
    <message>
        <source>星期</source>
        <translation>Weekdays</translation>
    </message>
    <message>
        <source>星期一</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>星期日</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>:</source>
        <translation>:</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>IP列表</source>
        <translation>IP list</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>周</source>
        <translation>Weekly</translation>
    </message>
    <message>
        <source>月</source>
        <translation>Monthly</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation>The name cannot be empty</translation>
    </message>
    <message>
        <source>请至少选择一个星期</source>
        <translation>Choose at least one weekday</translation>
    </message>
    <message>
        <source>IP列表中的“%1”不是IPv4地址</source>
        <translation>“%1” in the IP list is not an IPv4 address</translation>
    </message>
    <message>
        <source>定时任务</source>
        <translation>Timed Task</translation>
    </message>
</context>
<context>
    <name>PreLayoutMatrixScreen</name>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>开窗数量超过上限</source>
        <translation>Too many windows on this output</translation>
    </message>
    <message>
        <source>禁止叠加</source>
        <translation>Windows may not overlap</translation>
    </message>
    <message>
        <source>超过开窗能力上限</source>
        <translation>Beyond what the output can decode</translation>
    </message>
    <message>
        <source>未选择信号源！</source>
        <translation>No signal source selected!</translation>
    </message>
</context>
<context>
    <name>PreLayoutPreviewFrame</name>
    <message>
        <source>上一页</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next page</translation>
    </message>
</context>
<context>
    <name>PreLayoutScreen</name>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>窗口宽度不能为0,窗口非法！</source>
        <translation>The window width cannot be 0: the window is invalid!</translation>
    </message>
    <message>
        <source>开窗数量超过上限</source>
        <translation>Too many windows are open</translation>
    </message>
    <message>
        <source>禁止叠加</source>
        <translation>Windows may not overlap</translation>
    </message>
    <message>
        <source>窗口大小不能为空</source>
        <translation>The window size must not be empty</translation>
    </message>
    <message>
        <source>超过开窗能力上限</source>
        <translation>Exceeds the window-opening capacity</translation>
    </message>
    <message>
        <source>替换失败，替换后单节点窗口信源大小须大于64</source>
        <translation>Replacement failed: after replacing, the source slice on a single node must be larger than 64</translation>
    </message>
    <message>
        <source>无法叠加！</source>
        <translation>Cannot overlap!</translation>
    </message>
    <message>
        <source>窗口大小不能是0!</source>
        <translation>The window size cannot be 0!</translation>
    </message>
    <message>
        <source>窗口不存在</source>
        <translation>The window does not exist</translation>
    </message>
    <message>
        <source>窗口无法叠加，请先关闭其他窗口再进行双击放大!</source>
        <translation>Windows cannot overlap: close the other windows before enlarging by double-click!</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>offline</translation>
    </message>
</context>
<context>
    <name>PreLayoutWidget</name>
    <message>
        <source>预布局</source>
        <translation>Preset layout</translation>
    </message>
    <message>
        <source>信号预览</source>
        <translation>Previews</translation>
    </message>
    <message>
        <source>信号分组</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>提交</source>
        <translation>Submit</translation>
    </message>
</context>
<context>
    <name>PreviewItemWidget</name>
    <message>
        <source>无信号</source>
        <translation>No signal</translation>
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
    <name>ProjectPackageCodec</name>
    <message>
        <source>文件包不含文件（数量 %1）</source>
        <translation>The package holds no file (count %1)</translation>
    </message>
    <message>
        <source>文件包大小 %1 容纳不下 %2 个文件</source>
        <translation>A package size of %1 cannot hold %2 files</translation>
    </message>
    <message>
        <source>文件名没有结束符</source>
        <translation>A file name has no end</translation>
    </message>
    <message>
        <source>文件 %1 的长度为负数</source>
        <translation>The file %1 has a negative length</translation>
    </message>
</context>
<context>
    <name>ProjectPackageReader</name>
    <message>
        <source>最后一个文件之后还有 %1 字节</source>
        <translation>%1 bytes follow the last file</translation>
    </message>
    <message>
        <source>文件包在第 %1 个文件之前结束</source>
        <translation>The package ends before file %1</translation>
    </message>
    <message>
        <source>文件包过大（%1 字节，上限 %2）</source>
        <translation>The package is too large (%1 bytes, at most %2)</translation>
    </message>
    <message>
        <source>文件数量过多（%1，上限 %2）</source>
        <translation>Too many files (%1, at most %2)</translation>
    </message>
    <message>
        <source>文件 %1 超出文件包的末尾</source>
        <translation>The file %1 runs past the end of the package</translation>
    </message>
</context>
<context>
    <name>Q3DevParamDlg</name>
    <message>
        <source>外设控制设置</source>
        <translation>Peripheral Control Settings</translation>
    </message>
    <message>
        <source>串口参数</source>
        <translation>Serial port parameters</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>奇偶校验位</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>接收RS232选择</source>
        <translation>RS232 receive choice</translation>
    </message>
    <message>
        <source>转发地址设置</source>
        <translation>Forwarding addresses</translation>
    </message>
    <message>
        <source>IR目标IP</source>
        <translation>IR target IP</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>RS485目标IP</source>
        <translation>RS485 target IP</translation>
    </message>
    <message>
        <source>RS232目标IP</source>
        <translation>RS232 target IP</translation>
    </message>
    <message>
        <source>IO1目标IP</source>
        <translation>IO1 target IP</translation>
    </message>
    <message>
        <source>IO2目标IP</source>
        <translation>IO2 target IP</translation>
    </message>
    <message>
        <source>本地接收端口</source>
        <translation>Local receive ports</translation>
    </message>
    <message>
        <source>RS232接收UDP端口</source>
        <translation>RS232 receive UDP port</translation>
    </message>
    <message>
        <source>RS485接收UDP端口</source>
        <translation>RS485 receive UDP port</translation>
    </message>
    <message>
        <source>IR接收UDP端口</source>
        <translation>IR receive UDP port</translation>
    </message>
    <message>
        <source>IR学习TCP端口</source>
        <translation>IR learning TCP port</translation>
    </message>
    <message>
        <source>IO/继电器UDP端口</source>
        <translation>IO/relay UDP port</translation>
    </message>
    <message>
        <source>USB设置</source>
        <translation>USB settings</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>IO设置</source>
        <translation>IO settings</translation>
    </message>
    <message>
        <source>继电器设置</source>
        <translation>Relay settings</translation>
    </message>
    <message>
        <source>IO/IR设置</source>
        <translation>IO/IR settings</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>更多设置</source>
        <translation>More settings</translation>
    </message>
    <message>
        <source>IO%1设置</source>
        <translation>IO%1 settings</translation>
    </message>
    <message>
        <source>继电器</source>
        <translation>Relay</translation>
    </message>
</context>
<context>
    <name>Q448DevParamDlg</name>
    <message>
        <source>外设控制设置</source>
        <translation>Peripheral Control Settings</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>串口参数</source>
        <translation>Serial port parameters</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>奇偶校验位</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>转发地址设置</source>
        <translation>Forwarding addresses</translation>
    </message>
    <message>
        <source>IR目标IP</source>
        <translation>IR target IP</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>RS232目标IP</source>
        <translation>RS232 target IP</translation>
    </message>
    <message>
        <source>本地接收端口</source>
        <translation>Local receive ports</translation>
    </message>
    <message>
        <source>RS232接收UDP端口</source>
        <translation>RS232 receive UDP port</translation>
    </message>
    <message>
        <source>IR接收UDP端口</source>
        <translation>IR receive UDP port</translation>
    </message>
    <message>
        <source>IR学习TCP端口</source>
        <translation>IR learning TCP port</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
</context>
<context>
    <name>Q815DevParamDlg</name>
    <message>
        <source>外设控制设置</source>
        <translation>Peripheral Control Settings</translation>
    </message>
    <message>
        <source>串口参数</source>
        <translation>Serial port parameters</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>奇偶校验位</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>转发地址设置</source>
        <translation>Forwarding addresses</translation>
    </message>
    <message>
        <source>IR目标IP</source>
        <translation>IR target IP</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>RS485目标IP</source>
        <translation>RS485 target IP</translation>
    </message>
    <message>
        <source>RS232目标IP</source>
        <translation>RS232 target IP</translation>
    </message>
    <message>
        <source>IO1目标IP</source>
        <translation>IO1 target IP</translation>
    </message>
    <message>
        <source>IO2目标IP</source>
        <translation>IO2 target IP</translation>
    </message>
    <message>
        <source>本地接收端口</source>
        <translation>Local receive ports</translation>
    </message>
    <message>
        <source>RS232接收UDP端口</source>
        <translation>RS232 receive UDP port</translation>
    </message>
    <message>
        <source>RS485接收UDP端口</source>
        <translation>RS485 receive UDP port</translation>
    </message>
    <message>
        <source>IR接收UDP端口</source>
        <translation>IR receive UDP port</translation>
    </message>
    <message>
        <source>IR学习TCP端口</source>
        <translation>IR learning TCP port</translation>
    </message>
    <message>
        <source>IO/继电器UDP端口</source>
        <translation>IO/relay UDP port</translation>
    </message>
    <message>
        <source>USB设置</source>
        <translation>USB settings</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>继电器设置</source>
        <translation>Relay settings</translation>
    </message>
    <message>
        <source>IO/IR设置</source>
        <translation>IO/IR settings</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>更多设置</source>
        <translation>More settings</translation>
    </message>
    <message>
        <source>继电器</source>
        <translation>Relay</translation>
    </message>
</context>
<context>
    <name>RelayWidget</name>
    <message>
        <source>断开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>闭合</source>
        <translation>Closed</translation>
    </message>
</context>
<context>
    <name>ReplyWaitLabel</name>
    <message>
        <source>正在等待设备应答…</source>
        <translation>Waiting for the device to answer…</translation>
    </message>
    <message>
        <source>设备未应答，所示内容并非读自设备</source>
        <translation>The device did not answer; what is shown was not read from it</translation>
    </message>
    <message>
        <source>设备未应答，以下部分并非读自设备：%1</source>
        <translation>The device did not answer; not read from it: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>ScenesLayout</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>调用场景: </source>
        <translation>Call scene: </translation>
    </message>
</context>
<context>
    <name>ScenesWidget</name>
    <message>
        <source>添加场景</source>
        <translation>Add scene</translation>
    </message>
    <message>
        <source>调用场景</source>
        <translation>Call scene</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
</context>
<context>
    <name>Screen</name>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>开窗数量超过上限</source>
        <translation>The number of windows exceeds the limit</translation>
    </message>
    <message>
        <source>禁止叠加</source>
        <translation>Overlapping is not allowed</translation>
    </message>
    <message>
        <source>窗口大小不能为空</source>
        <translation>The window size may not be empty</translation>
    </message>
    <message>
        <source>超过开窗能力上限</source>
        <translation>Exceeds the windowing capacity</translation>
    </message>
    <message>
        <source>信源分辨率不能为空</source>
        <translation>The source resolution may not be empty</translation>
    </message>
    <message>
        <source>信源分辨率太小</source>
        <translation>The source resolution is too small</translation>
    </message>
    <message>
        <source>替换失败，替换后单节点窗口信源大小须大于64</source>
        <translation>Replacement failed: each node&apos;s part of the window must show more than 64 source pixels</translation>
    </message>
    <message>
        <source>窗口宽度不能为0,窗口非法！</source>
        <translation>The window width may not be 0: invalid window!</translation>
    </message>
    <message>
        <source>无法叠加！</source>
        <translation>Windows cannot overlap!</translation>
    </message>
    <message>
        <source>窗口大小不能是0!</source>
        <translation>The window size cannot be 0!</translation>
    </message>
    <message>
        <source>窗口不存在</source>
        <translation>The window does not exist</translation>
    </message>
    <message>
        <source>窗口无法叠加，请先关闭其他窗口再进行双击放大!</source>
        <translation>Windows cannot overlap. Close the other windows before zooming by double-click!</translation>
    </message>
    <message>
        <source>未选择信号源！</source>
        <translation>No signal source selected!</translation>
    </message>
    <message>
        <source>操作过快</source>
        <translation>Operation too fast</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Set successfully</translation>
    </message>
    <message>
        <source>设置失败</source>
        <translation>Setting failed</translation>
    </message>
</context>
<context>
    <name>ScreenButtonListFrame</name>
    <message>
        <source>Frame</source>
        <translation>Frame</translation>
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
    <name>SelectLangDlg</name>
    <message>
        <source>Select Language</source>
        <translation>Select Language</translation>
    </message>
</context>
<context>
    <name>SelectLangWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Select Language</source>
        <translation>Select Language</translation>
    </message>
</context>
<context>
    <name>SetSourceExtensionDlg</name>
    <message>
        <source>信号扩展屏设置</source>
        <translation>Extended Screen Settings</translation>
    </message>
    <message>
        <source>显示偏移位置(扩展屏)</source>
        <translation>Display offset (extended screen)</translation>
    </message>
    <message>
        <source>坐标X</source>
        <translation>X coordinate</translation>
    </message>
    <message>
        <source>坐标Y</source>
        <translation>Y coordinate</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>坐标X和坐标Y不能为空!</source>
        <translation>The X and Y coordinates must not be empty!</translation>
    </message>
</context>
<context>
    <name>SetSourceExtensionInfoDlg</name>
    <message>
        <source>信号扩展屏设置</source>
        <translation>Extended Screen Settings</translation>
    </message>
    <message>
        <source>信源关联属性</source>
        <translation>Source association</translation>
    </message>
    <message>
        <source>电脑IP</source>
        <translation>Computer IP</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>IP地址不合法</source>
        <translation>The IP address is not valid</translation>
    </message>
</context>
<context>
    <name>SetWindowFrame</name>
    <message>
        <source>Frame</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>设置窗口大小</source>
        <translation>Set window size</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>窗口ID</source>
        <translation>Window ID</translation>
    </message>
    <message>
        <source>左边</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>上边</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>添加窗口</source>
        <translation>Add window</translation>
    </message>
    <message>
        <source>修改窗口</source>
        <translation>Modify window</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>所有位置参数必须是偶数</source>
        <translation>All position values must be even</translation>
    </message>
    <message>
        <source>窗口太小</source>
        <translation>Window too small</translation>
    </message>
</context>
<context>
    <name>SourceCropForm</name>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>所有参数必须是偶数</source>
        <translation>All values must be even</translation>
    </message>
    <message>
        <source>裁剪比例过大</source>
        <translation>The crop is too large</translation>
    </message>
</context>
<context>
    <name>SourceCropPanel</name>
    <message>
        <source>信号源裁剪</source>
        <translation>Source crop</translation>
    </message>
    <message>
        <source>上边</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>下边</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>左边</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右边</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
</context>
<context>
    <name>SourceGroupTreeView</name>
    <message>
        <source>信号列表</source>
        <translation>Signal list</translation>
    </message>
    <message>
        <source>SS</source>
        <translation>SS</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>确定删除吗?</source>
        <translation>Delete, are you sure?</translation>
    </message>
    <message>
        <source>该信源存在于屏组窗口，无法删除，请先移除屏组窗口!</source>
        <translation>The source is shown in a wall window and cannot be deleted. Remove the wall window first!</translation>
    </message>
    <message>
        <source>该信源存在于屏组音频，无法删除，请先关闭屏组音频!</source>
        <translation>The source plays as wall audio and cannot be deleted. Turn the wall audio off first!</translation>
    </message>
    <message>
        <source>该信源存在屏组场景，无法删除，请先移除屏组场景!</source>
        <translation>The source is in a wall scene and cannot be deleted. Remove the wall scene first!</translation>
    </message>
    <message>
        <source>该信源存在于矩阵窗口，无法删除，请先移除矩阵窗口!</source>
        <translation>The source is shown in a matrix window and cannot be deleted. Remove the matrix window first!</translation>
    </message>
    <message>
        <source>该信源存在于矩阵音频，无法删除，请先关闭矩阵音频!</source>
        <translation>The source plays as matrix audio and cannot be deleted. Turn the matrix audio off first!</translation>
    </message>
    <message>
        <source>该信源存在矩阵场景，无法删除，请先移除矩阵场景!</source>
        <translation>The source is in a matrix scene and cannot be deleted. Remove the matrix scene first!</translation>
    </message>
    <message>
        <source>未定义分组_</source>
        <translation>Undefined group_</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>该分组无法重命名</source>
        <translation>This group cannot be renamed</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>请输入名称</source>
        <translation>Please enter a name</translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation>The name must not be empty</translation>
    </message>
    <message>
        <source>名称不能超过63个字节</source>
        <translation>The name must not be longer than 63 bytes</translation>
    </message>
    <message>
        <source>分组无法移动</source>
        <translation>Groups cannot be moved</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Deleting failed</translation>
    </message>
    <message>
        <source>请勾选信号</source>
        <translation>Tick the signals</translation>
    </message>
    <message>
        <source>请选择信号</source>
        <translation>Select a signal</translation>
    </message>
</context>
<context>
    <name>SourceInfoDlg</name>
    <message>
        <source>信号属性</source>
        <translation>Signal properties</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>帧率</source>
        <translation>Frame rate</translation>
    </message>
    <message>
        <source>子码流宽度</source>
        <translation>Sub-stream width</translation>
    </message>
    <message>
        <source>子码流高度</source>
        <translation>Sub-stream height</translation>
    </message>
    <message>
        <source>主码流URL</source>
        <translation>Main stream URL</translation>
    </message>
    <message>
        <source>子码流URL</source>
        <translation>Sub-stream URL</translation>
    </message>
    <message>
        <source>rtsp主码流地址</source>
        <translation>RTSP main stream</translation>
    </message>
    <message>
        <source>rtsp子码流地址</source>
        <translation>RTSP sub-stream</translation>
    </message>
    <message>
        <source>rtsp预览流地址</source>
        <translation>RTSP preview stream</translation>
    </message>
    <message>
        <source>主码流组播地址</source>
        <translation>Main stream multicast</translation>
    </message>
    <message>
        <source>子码流组播地址</source>
        <translation>Sub-stream multicast</translation>
    </message>
    <message>
        <source>转发主码流组播地址</source>
        <translation>Forwarded main stream multicast</translation>
    </message>
    <message>
        <source>转发子码流组播地址</source>
        <translation>Forwarded sub-stream multicast</translation>
    </message>
</context>
<context>
    <name>SourceManagerWidget</name>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>手动添加</source>
        <translation>Add Manually</translation>
    </message>
    <message>
        <source>输入裁剪</source>
        <translation>Input Crop</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>添加分组</source>
        <translation>Add Group</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>关联属性</source>
        <translation>Related PC</translation>
    </message>
    <message>
        <source>添加轮询信号</source>
        <translation>Add Polling</translation>
    </message>
    <message>
        <source>添加屏组信号</source>
        <translation>Add Wall</translation>
    </message>
    <message>
        <source>添加显卡拼接</source>
        <translation>Add GPU Splice</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>设备名称</source>
        <translation>Device Name</translation>
    </message>
    <message>
        <source>输入分辨率</source>
        <translation>Input Resolution</translation>
    </message>
    <message>
        <source>编码分辨率</source>
        <translation>Encode Resolution</translation>
    </message>
    <message>
        <source>HDMI状态</source>
        <translation>HDMI State</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>请选择一个输入信号</source>
        <translation>Please select one input signal</translation>
    </message>
    <message>
        <source>请选择信号</source>
        <translation>Select a signal</translation>
    </message>
    <message>
        <source>设备ID有重复的.请先回到设备管理的页修改设备ID，然后再添加!</source>
        <translation>Device IDs are duplicated. First go back to the device management page to change the device IDs, then add again!</translation>
    </message>
</context>
<context>
    <name>SourcePlanDlg</name>
    <message>
        <source>信号轮询</source>
        <translation>Signal polling</translation>
    </message>
</context>
<context>
    <name>SourcePlanWidget</name>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>信号轮询时间(s)</source>
        <translation>Polling time (s)</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>信号轮询列表</source>
        <translation>Polling signals</translation>
    </message>
    <message>
        <source>轮询信号</source>
        <translation>Polled signals</translation>
    </message>
    <message>
        <source>所有信号</source>
        <translation>All signals</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>场景时间(s)</source>
        <translation>Time (s)</translation>
    </message>
    <message>
        <source>信号轮询</source>
        <translation>Signal polling</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>输入内容不合法！</source>
        <translation>the input is not valid!</translation>
    </message>
    <message>
        <source>时间不能小于</source>
        <translation>The time must not be less than </translation>
    </message>
    <message>
        <source>时间不能大于</source>
        <translation>The time must not be more than </translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>输入不能为空！</source>
        <translation>the input must not be empty!</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>请选择轮询信号</source>
        <translation>Please select a polling signal</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Deleting failed</translation>
    </message>
    <message>
        <source>不能超过%1个字节！</source>
        <translation>must not be longer than %1 bytes!</translation>
    </message>
</context>
<context>
    <name>SplicingNode</name>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>显卡拼接源不存在!</source>
        <translation>The graphics-card splicing source does not exist!</translation>
    </message>
    <message>
        <source>该信号源不是显卡拼接源!</source>
        <translation>This source is no graphics-card splicing source!</translation>
    </message>
    <message>
        <source>显卡拼接源的行列数必须在1到99之间!</source>
        <translation>A splicing source must have 1 to 99 rows and columns!</translation>
    </message>
    <message>
        <source>修改失败!</source>
        <translation>Changing failed!</translation>
    </message>
    <message>
        <source>修改成功!</source>
        <translation>Changed successfully!</translation>
    </message>
    <message>
        <source>节点绑定保存失败!</source>
        <translation>The node binding could not be saved!</translation>
    </message>
    <message>
        <source>节点解绑保存失败!</source>
        <translation>The node unbinding could not be saved!</translation>
    </message>
    <message>
        <source>IP为空，解绑失败!</source>
        <translation>IP is empty, unbinding failed!</translation>
    </message>
</context>
<context>
    <name>SrcGroupListWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>信号列表</source>
        <translation>Signal list</translation>
    </message>
</context>
<context>
    <name>StackPage</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>跳转页不能为空!</source>
        <translation>The target page must not be empty!</translation>
    </message>
</context>
<context>
    <name>StreamModeDlg</name>
    <message>
        <source>模式</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>直连</source>
        <translation>Direct</translation>
    </message>
    <message>
        <source>转发</source>
        <translation>Forward</translation>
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
    <name>SyncTcpJsonDataProcManager</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>更新数据成功，请重启程序!</source>
        <translation>Data updated. Please restart the program!</translation>
    </message>
    <message>
        <source>信源更新成功,请重启程序</source>
        <translation>Sources updated. Please restart the program</translation>
    </message>
    <message>
        <source>有数据文件正在同步,是否立刻更新本机数据?</source>
        <translation>A data file is being synchronised. Update the data on this computer now?</translation>
    </message>
    <message>
        <source>数据版本一样</source>
        <translation>The data version is the same</translation>
    </message>
    <message>
        <source>获取失败</source>
        <translation>Fetching failed</translation>
    </message>
</context>
<context>
    <name>SystemSettingForm</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>System Settings</translation>
    </message>
    <message>
        <source>系统版本</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>字体默认大小:</source>
        <translation>Default font size:</translation>
    </message>
    <message>
        <source>预览模式:</source>
        <translation>Preview:</translation>
    </message>
    <message>
        <source>信源</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>窗口</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>场景</source>
        <translation>Scenes</translation>
    </message>
    <message>
        <source>语言切换:</source>
        <translation>Languages:</translation>
    </message>
    <message>
        <source>zh</source>
        <translation>zh</translation>
    </message>
    <message>
        <source>tw</source>
        <translation>tw</translation>
    </message>
    <message>
        <source>en</source>
        <translation>en</translation>
    </message>
    <message>
        <source>ru</source>
        <translation>ru</translation>
    </message>
    <message>
        <source>跨Vlan多网卡模式:</source>
        <translation>Multi-NIC across VLANs:</translation>
    </message>
    <message>
        <source>组播搜索模式:</source>
        <translation>Multicast search:</translation>
    </message>
    <message>
        <source>当前搜索模式: </source>
        <translation>Search mode: </translation>
    </message>
    <message>
        <source>组播和广播</source>
        <translation>Both</translation>
    </message>
    <message>
        <source>组播</source>
        <translation>Multicast</translation>
    </message>
    <message>
        <source>广播</source>
        <translation>Broadcast</translation>
    </message>
    <message>
        <source>当前流模式: </source>
        <translation>Stream mode: </translation>
    </message>
    <message>
        <source>主码流</source>
        <translation>Main stream</translation>
    </message>
    <message>
        <source>子码流</source>
        <translation>Sub stream</translation>
    </message>
    <message>
        <source>场景调用模式: </source>
        <translation>Scene call: </translation>
    </message>
    <message>
        <source>快速</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>屏组节点边界: </source>
        <translation>Node borders: </translation>
    </message>
    <message>
        <source>隐藏</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>进入控制界面: </source>
        <translation>Control screen: </translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>推流播放模式: </source>
        <translation>Pushed streams: </translation>
    </message>
    <message>
        <source>当前位置</source>
        <translation>Current position</translation>
    </message>
    <message>
        <source>从头开始</source>
        <translation>From the start</translation>
    </message>
    <message>
        <source>预览服务IP: </source>
        <translation>Preview server IP: </translation>
    </message>
    <message>
        <source>流媒体IP: </source>
        <translation>Stream server IP: </translation>
    </message>
    <message>
        <source>预览窗口数:</source>
        <translation>Preview windows:</translation>
    </message>
    <message>
        <source>间隔预览窗口数:</source>
        <translation>Interval previews:</translation>
    </message>
    <message>
        <source>实时预览窗口数:</source>
        <translation>Live previews:</translation>
    </message>
    <message>
        <source>管理设置</source>
        <translation>Management</translation>
    </message>
    <message>
        <source>管理IP: </source>
        <translation>Management IP: </translation>
    </message>
    <message>
        <source>数据自动同步: </source>
        <translation>Automatic sync: </translation>
    </message>
    <message>
        <source>不启用</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>On</translation>
    </message>
    <message>
        <source>数据同步模式: </source>
        <translation>Sync mode: </translation>
    </message>
    <message>
        <source>全量</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>增量</source>
        <translation>Incremental</translation>
    </message>
    <message>
        <source>下发数据</source>
        <translation>Send data</translation>
    </message>
    <message>
        <source>获取数据</source>
        <translation>Get data</translation>
    </message>
    <message>
        <source>一键配置</source>
        <translation>Configure all</translation>
    </message>
    <message>
        <source>恢复出厂数据</source>
        <translation>Factory data</translation>
    </message>
    <message>
        <source>清空第三方数据</source>
        <translation>Clear external</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>设置的管理IP不合法,请设置合法的IP,多个IP请用,隔开</source>
        <translation>The management IP is invalid: enter valid IP addresses, several separated by commas</translation>
    </message>
    <message>
        <source>设置的预览服务IP不合法</source>
        <translation>The preview server IP is invalid</translation>
    </message>
    <message>
        <source>设置的流媒体IP不合法</source>
        <translation>The stream server IP is invalid</translation>
    </message>
    <message>
        <source>请确定管理IP是否正确？此操作将发送配置到管理节点?</source>
        <translation>Is the management IP right? This sends the configuration to the management node. Continue?</translation>
    </message>
    <message>
        <source>请确定管理IP是否正确？此操作将下载管理节点数据到本地?</source>
        <translation>Is the management IP right? This downloads the management node&apos;s data to this computer. Continue?</translation>
    </message>
    <message>
        <source>管理IP不存在!</source>
        <translation>No management IP!</translation>
    </message>
    <message>
        <source>管理IP不合法!</source>
        <translation>The management IP is invalid!</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>获取成功</source>
        <translation>Data received</translation>
    </message>
    <message>
        <source>数据版本一样</source>
        <translation>The data version is the same</translation>
    </message>
    <message>
        <source>获取失败</source>
        <translation>Getting the data failed</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Set successfully</translation>
    </message>
    <message>
        <source>此操作将删除所有屏组，矩阵，信号，用户数据,确定要继续吗?</source>
        <translation>This deletes all walls, matrices, sources and user data. Continue?</translation>
    </message>
    <message>
        <source>恢复出厂数据失败</source>
        <translation>Restoring the factory data failed</translation>
    </message>
    <message>
        <source>删除成功, 请重启软件</source>
        <translation>Deleted. Please restart the software</translation>
    </message>
    <message>
        <source>设置失败</source>
        <translation>Setting failed</translation>
    </message>
</context>
<context>
    <name>TabWidgetCorner</name>
    <message>
        <source>网络已连接</source>
        <translation>Network connected</translation>
    </message>
    <message>
        <source>网络未连接</source>
        <translation>Network disconnected</translation>
    </message>
    <message>
        <source>上传</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Download</translation>
    </message>
</context>
<context>
    <name>UIData</name>
    <message>
        <source>unknow-type</source>
        <translation>Unknown type</translation>
    </message>
</context>
<context>
    <name>UnavailableServices</name>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>以下功能无法使用:</source>
        <translation>These functions are unavailable:</translation>
    </message>
    <message>
        <source>外部控制</source>
        <translation>External control</translation>
    </message>
    <message>
        <source>日志转发</source>
        <translation>Log forwarding</translation>
    </message>
    <message>
        <source>端口已被占用, 可能 trivane 或 trivane-client 已在运行</source>
        <translation>the port is taken; trivane or trivane-client may be running already</translation>
    </message>
    <message>
        <source>%1 (%2 端口 %3): %4</source>
        <translation>%1 (%2 port %3): %4</translation>
    </message>
</context>
<context>
    <name>UnavailableSettingDialog</name>
    <message>
        <source>此设置在当前版本中暂不可用</source>
        <translation>This setting is not available in this version yet</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>UnitWindowBase</name>
    <message>
        <source>No signal</source>
        <translation>No signal</translation>
    </message>
    <message>
        <source>窗口ID:</source>
        <translation>Window ID: </translation>
    </message>
    <message>
        <source>输入源ID:</source>
        <translation>Input source ID: </translation>
    </message>
    <message>
        <source>输入源IP:</source>
        <translation>Input source IP: </translation>
    </message>
    <message>
        <source>窗口位置：</source>
        <translation>Window position: </translation>
    </message>
</context>
<context>
    <name>UpdateDlg</name>
    <message>
        <source>设备固件升级</source>
        <translation>Device Firmware Upgrade</translation>
    </message>
    <message>
        <source>提示：升级过程中请确保盒子一直在线！</source>
        <translation>Note: keep the devices online during the upgrade!</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>进度</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>升级文件</source>
        <translation>Upgrade File</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>升级文件格式错误!</source>
        <translation>Invalid upgrade file format!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>升级过程中!</source>
        <translation>An upgrade is in progress!</translation>
    </message>
    <message>
        <source>升级成功,机器已自动重启！</source>
        <translation>Upgrade succeeded, the device restarts by itself!</translation>
    </message>
    <message>
        <source>升级包和板子不匹配</source>
        <translation>The upgrade package does not match the board</translation>
    </message>
    <message>
        <source>CRC校验错误</source>
        <translation>CRC check error</translation>
    </message>
    <message>
        <source>消息类型错误</source>
        <translation>Wrong message type</translation>
    </message>
    <message>
        <source>写入错误</source>
        <translation>Write error</translation>
    </message>
    <message>
        <source>读取错误</source>
        <translation>Read error</translation>
    </message>
    <message>
        <source>版本读取错误</source>
        <translation>Version read error</translation>
    </message>
    <message>
        <source>读取文件错误</source>
        <translation>File read error</translation>
    </message>
    <message>
        <source>连接错误</source>
        <translation>Connection error</translation>
    </message>
    <message>
        <source>连接错误1</source>
        <translation>Connection error 1</translation>
    </message>
    <message>
        <source>连接错误2</source>
        <translation>Connection error 2</translation>
    </message>
    <message>
        <source>连接错误3</source>
        <translation>Connection error 3</translation>
    </message>
    <message>
        <source>连接中断</source>
        <translation>Connection lost</translation>
    </message>
    <message>
        <source>升级失败(%1)</source>
        <translation>Upgrade failed (%1)</translation>
    </message>
</context>
<context>
    <name>UploadDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source> 退出</source>
        <translation> Exit</translation>
    </message>
</context>
<context>
    <name>UploadServer</name>
    <message>
        <source>文件数量为空</source>
        <translation>No file to pack</translation>
    </message>
    <message>
        <source>名称超过 %1 字节：%2</source>
        <translation>A name is longer than %1 bytes: %2</translation>
    </message>
    <message>
        <source>文件超过 2147483647 字节：%1</source>
        <translation>A file is larger than 2147483647 bytes: %1</translation>
    </message>
    <message>
        <source>文件总大小超过 2147483647 字节</source>
        <translation>The files together are larger than 2147483647 bytes</translation>
    </message>
    <message>
        <source>数据库无法读取：%1</source>
        <translation>The database cannot be read: %1</translation>
    </message>
    <message>
        <source>文件在打包时被修改：%1</source>
        <translation>A file changed while it was packed: %1</translation>
    </message>
    <message>
        <source>文件打包错误！</source>
        <translation>Packing error!</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>connection failed</translation>
    </message>
    <message>
        <source>连接成功</source>
        <translation>connected</translation>
    </message>
    <message>
        <source>发送错误</source>
        <translation>send error</translation>
    </message>
    <message>
        <source>发送成功</source>
        <translation>sent successfully</translation>
    </message>
    <message>
        <source>等待发送超时</source>
        <translation>timed out waiting to send</translation>
    </message>
    <message>
        <source>发送已停止</source>
        <translation>sending stopped</translation>
    </message>
</context>
<context>
    <name>UserAuthDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>口令:</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>口令不正确</source>
        <translation>The code is incorrect</translation>
    </message>
</context>
<context>
    <name>UserManagerWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>用户列表</source>
        <translation>Users</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>权限</source>
        <translation>Rights</translation>
    </message>
    <message>
        <source>添加用户</source>
        <translation>Add User</translation>
    </message>
    <message>
        <source>删除用户</source>
        <translation>Delete User</translation>
    </message>
    <message>
        <source>修改用户</source>
        <translation>Modify User</translation>
    </message>
    <message>
        <source>权限管理</source>
        <translation>Rights</translation>
    </message>
    <message>
        <source>可控信源和信源分组</source>
        <translation>Sources and source groups</translation>
    </message>
    <message>
        <source>可控操作室</source>
        <translation>Operation rooms</translation>
    </message>
    <message>
        <source>用户名过长: 最多15个字节 (中文字符每个3个字节)!</source>
        <translation>User name too long: at most 15 bytes (3 per Chinese character)!</translation>
    </message>
    <message>
        <source>密码过长: 最多16个字节 (中文字符每个3个字节)!</source>
        <translation>Password too long: at most 16 bytes (3 per Chinese character)!</translation>
    </message>
    <message>
        <source>请先选中要修改的用户!</source>
        <translation>Click the user to modify first!</translation>
    </message>
    <message>
        <source>用户名不能为空!</source>
        <translation>The user name must not be empty!</translation>
    </message>
    <message>
        <source>admin用户无法被修改用户名!</source>
        <translation>The admin user cannot be renamed!</translation>
    </message>
    <message>
        <source>用户名已存在，无法修改!</source>
        <translation>The user name exists already and cannot be used!</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>The operation failed</translation>
    </message>
    <message>
        <source>admin用户无法被删除!</source>
        <translation>The admin user cannot be deleted!</translation>
    </message>
    <message>
        <source>管理员</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>普通用户</source>
        <translation>User</translation>
    </message>
    <message>
        <source>不修改密码请留空</source>
        <translation>Leave empty to keep the password</translation>
    </message>
    <message>
        <source>信号列表</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>场所</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>账户</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>确定删除吗?</source>
        <translation>Delete, are you sure?</translation>
    </message>
</context>
<context>
    <name>UserSyncDlg</name>
    <message>
        <source>设置输出</source>
        <translation>Set Output</translation>
    </message>
</context>
<context>
    <name>VirWall1</name>
    <message>
        <source>屏组行列数必须在1到99之间!</source>
        <translation>Rows and columns of a screen group must be 1 to 99!</translation>
    </message>
    <message>
        <source>修改位置失败</source>
        <translation>Changing the positions failed</translation>
    </message>
    <message>
        <source>屏组数据无法发送到节点!</source>
        <translation>The screen group could not be sent to the nodes!</translation>
    </message>
    <message>
        <source>修改位置成功!</source>
        <translation>Positions changed!</translation>
    </message>
</context>
<context>
    <name>VirWall2</name>
    <message>
        <source>屏组数据无法发送到节点!</source>
        <translation>The screen group could not be sent to the nodes!</translation>
    </message>
</context>
<context>
    <name>WallBackgroundDlg</name>
    <message>
        <source>底图设置</source>
        <translation>Background Picture Settings</translation>
    </message>
    <message>
        <source>选择图片</source>
        <translation>Choose picture</translation>
    </message>
    <message>
        <source>清除底图</source>
        <translation>Clear background</translation>
    </message>
    <message>
        <source>底图保存在本机，“一键配置”时发送到节点。</source>
        <translation>The picture is kept on this computer; &quot;Configure all&quot; sends it to the nodes.</translation>
    </message>
    <message>
        <source>未设置底图</source>
        <translation>No background picture</translation>
    </message>
    <message>
        <source>图片无法打开: %1</source>
        <translation>The picture cannot be opened: %1</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>图片过大: %1 (%2 x %3)。每边最多 %4 像素，解码后最多 %5 MiB。</source>
        <translation>The picture is too large: %1 (%2 x %3). At most %4 pixels a side and %5 MiB decoded.</translation>
    </message>
    <message>
        <source>矩阵输出不存在</source>
        <translation>The matrix output does not exist</translation>
    </message>
    <message>
        <source>屏组不存在</source>
        <translation>The screen group does not exist</translation>
    </message>
    <message>
        <source>图片无法保存到: %1</source>
        <translation>The picture cannot be saved to: %1</translation>
    </message>
    <message>
        <source>底图无法写入数据库</source>
        <translation>The database did not take the background picture</translation>
    </message>
    <message>
        <source>图片 (*.png *.jpg *.jpeg *.bmp)</source>
        <translation>Pictures (*.png *.jpg *.jpeg *.bmp)</translation>
    </message>
    <message>
        <source>底图已保存</source>
        <translation>Background picture saved</translation>
    </message>
    <message>
        <source>底图无法从数据库清除</source>
        <translation>The database did not clear the background picture</translation>
    </message>
    <message>
        <source>底图已清除</source>
        <translation>Background picture cleared</translation>
    </message>
</context>
<context>
    <name>WallOsdDlg</name>
    <message>
        <source>字幕设置</source>
        <translation>Subtitle Settings</translation>
    </message>
</context>
<context>
    <name>WallOverlayDlg</name>
    <message>
        <source>此设置在当前版本中暂不可用</source>
        <translation>This setting is not available in this version yet</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>屏组ID：</source>
        <translation>Screen group ID: </translation>
    </message>
    <message>
        <source>矩阵ID：</source>
        <translation>Matrix ID: </translation>
    </message>
    <message>
        <source>节点IP：</source>
        <translation>Node IP: </translation>
    </message>
</context>
<context>
    <name>WallPreviewFrame</name>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>屏组数据错误，无法绑定!</source>
        <translation>Screen group data is wrong, cannot bind!</translation>
    </message>
    <message>
        <source>节点绑定保存失败!</source>
        <translation>The node binding could not be saved!</translation>
    </message>
    <message>
        <source>屏组数据无法发送到节点!</source>
        <translation>The screen group could not be sent to the nodes!</translation>
    </message>
    <message>
        <source>IP为空，解绑失败!</source>
        <translation>IP is empty, unbinding failed!</translation>
    </message>
    <message>
        <source>节点解绑保存失败!</source>
        <translation>The node unbinding could not be saved!</translation>
    </message>
</context>
<context>
    <name>WallSourceDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>屏组</source>
        <translation>Screen Groups</translation>
    </message>
    <message>
        <source>屏组信号</source>
        <translation>Screen Group Signals</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>拼接屏</source>
        <translation>Wall</translation>
    </message>
    <message>
        <source>矩阵</source>
        <translation>Matrix</translation>
    </message>
</context>
<context>
    <name>WallSyncDlg</name>
    <message>
        <source>同步级别</source>
        <translation>Sync level</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>同步级别保存失败</source>
        <translation>The sync level could not be saved</translation>
    </message>
</context>
<context>
    <name>WallTableLogoDlg</name>
    <message>
        <source>条幅设置</source>
        <translation>Banner Settings</translation>
    </message>
</context>
<context>
    <name>WelcomeDlg</name>
    <message>
        <source>欢迎</source>
        <translation>Welcome</translation>
    </message>
    <message>
        <source>系统配置</source>
        <translation>System Configuration</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>欢迎使用视频墙控制系统</source>
        <translation>Welcome to the video wall control system</translation>
    </message>
    <message>
        <source>进入系统</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>退出系统</source>
        <translation>Leave</translation>
    </message>
    <message>
        <source>正在同步节点数据，请稍后！</source>
        <translation>Synchronising the node&apos;s data, please wait!</translation>
    </message>
</context>
<context>
    <name>WinRightBtnMenu</name>
    <message>
        <source>关闭窗口</source>
        <translation>Close window</translation>
    </message>
    <message>
        <source>置顶</source>
        <translation>Bring to front</translation>
    </message>
    <message>
        <source>置底</source>
        <translation>Send to back</translation>
    </message>
    <message>
        <source>窗口属性</source>
        <translation>Window attributes</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
