<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="zh_CN">
<context>
    <name>AddGraphicsSourceDlg</name>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Строки</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Столбцы</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>行列</source>
        <translation>Сетка</translation>
    </message>
    <message>
        <source>显卡拼接</source>
        <translation>Склейка видеокарты</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation>Имя не может быть пустым</translation>
    </message>
    <message>
        <source>%1不能超过%2个字节!</source>
        <translation>%1: не более %2 байт!</translation>
    </message>
    <message>
        <source>行列不能为0！</source>
        <translation>Строк и столбцов не может быть 0!</translation>
    </message>
    <message>
        <source>没有可用的组播地址，无法添加!</source>
        <translation>Нет свободного адреса мультикаста, добавить нельзя!</translation>
    </message>
    <message>
        <source>添加失败!</source>
        <translation>Не удалось добавить!</translation>
    </message>
    <message>
        <source>删除失败!</source>
        <translation>Не удалось удалить!</translation>
    </message>
</context>
<context>
    <name>AddMatrixNodeDlg</name>
    <message>
        <source>绑定节点</source>
        <translation>Привязка узлов</translation>
    </message>
    <message>
        <source>输出节点</source>
        <translation>Узлы вывода</translation>
    </message>
    <message>
        <source>添加 &gt;&gt;</source>
        <translation>Добавить &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; 删除</source>
        <translation>&lt;&lt; Удалить</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP-адрес</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>输出分辨率</source>
        <translation>Разрешение вывода</translation>
    </message>
    <message>
        <source>绑定状态</source>
        <translation>Привязка</translation>
    </message>
    <message>
        <source>矩阵名称: </source>
        <translation>Имя матрицы: </translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>绑定失败</source>
        <translation>Не удалось привязать</translation>
    </message>
    <message>
        <source>请先勾选要绑定的输出节点</source>
        <translation>Сначала отметьте выходы для привязки</translation>
    </message>
    <message>
        <source>已绑定到矩阵，不能再次绑定</source>
        <translation>Уже привязаны к матрице, повторная привязка невозможна</translation>
    </message>
    <message>
        <source>删除失败：%1</source>
        <translation>Не удалось удалить: %1</translation>
    </message>
</context>
<context>
    <name>AddRtspDlg</name>
    <message>
        <source>添加rtsp/rtmp</source>
        <translation>Добавить RTSP/RTMP</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>主码流</source>
        <translation>Основной поток</translation>
    </message>
    <message>
        <source>子码流</source>
        <translation>Доп. поток</translation>
    </message>
    <message>
        <source>主码流分辨率</source>
        <translation>Осн. размер</translation>
    </message>
    <message>
        <source>帧率</source>
        <translation>Кадр/с</translation>
    </message>
    <message>
        <source>子码流分辨率</source>
        <translation>Доп. размер</translation>
    </message>
    <message>
        <source>音频</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>一键获取</source>
        <translation>Прочитать из потока</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>主码流不能为空!</source>
        <translation>Основной поток не может быть пустым!</translation>
    </message>
    <message>
        <source>主码流的长度超过256!</source>
        <translation>Основной поток длиннее 256!</translation>
    </message>
    <message>
        <source>主码流的长度超过127!</source>
        <translation>Основной поток длиннее 127 байт!</translation>
    </message>
    <message>
        <source>主码流地址不正确,须为rtsp://或rtmp://加主机地址</source>
        <translation>Неверный адрес основного потока: нужен rtsp:// или rtmp:// и адрес узла</translation>
    </message>
    <message>
        <source>子码流的长度超过127!</source>
        <translation>Дополнительный поток длиннее 127 байт!</translation>
    </message>
    <message>
        <source>子码流地址不正确,须为rtsp://或rtmp://加主机地址</source>
        <translation>Неверный адрес дополнительного потока: нужен rtsp:// или rtmp:// и адрес узла</translation>
    </message>
    <message>
        <source>%1必须是0到%2之间的整数</source>
        <translation>%1: целое число от 0 до %2</translation>
    </message>
    <message>
        <source>正在从码流获取分辨率和帧率...</source>
        <translation>Чтение размера и частоты кадров из потока...</translation>
    </message>
    <message>
        <source>未能从码流获取信息,显示的不是码流的值</source>
        <translation>Из потока ничего не прочитано; показанные значения получены не из него</translation>
    </message>
    <message>
        <source>已从码流获取分辨率和帧率</source>
        <translation>Размер и частота кадров прочитаны из потока</translation>
    </message>
    <message>
        <source>名称不能超过63个字节</source>
        <translation>Имя не может быть длиннее 63 байт</translation>
    </message>
    <message>
        <source>主码流宽度</source>
        <translation>Ширина основного потока</translation>
    </message>
    <message>
        <source>主码流高度</source>
        <translation>Высота основного потока</translation>
    </message>
    <message>
        <source>子码流宽度</source>
        <translation>Ширина дополнительного потока</translation>
    </message>
    <message>
        <source>子码流高度</source>
        <translation>Высота дополнительного потока</translation>
    </message>
    <message>
        <source>%1地址的端口必须是1到65535之间的整数</source>
        <translation>Порт адреса (%1) должен быть целым числом от 1 до 65535</translation>
    </message>
    <message>
        <source>%1地址的主机既不是有效的IP地址也不是有效的主机名</source>
        <translation>Хост адреса (%1) не является ни IP-адресом, ни именем хоста</translation>
    </message>
</context>
<context>
    <name>AddUserDlg</name>
    <message>
        <source>添加用户</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>Логин</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>用户名和密码不能为空!</source>
        <translation>Логин и пароль не могут быть пустыми!</translation>
    </message>
    <message>
        <source>用户名已存在，无法创建!</source>
        <translation>Такой логин уже есть, создать нельзя!</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>Операция не выполнена</translation>
    </message>
    <message>
        <source>用户名过长: 最多15个字节 (中文字符每个3个字节)!</source>
        <translation>Логин слишком длинный: не более 15 байт (3 на китайский символ)!</translation>
    </message>
    <message>
        <source>密码过长: 最多16个字节 (中文字符每个3个字节)!</source>
        <translation>Пароль слишком длинный: не более 16 байт (3 на китайский символ)!</translation>
    </message>
    <message>
        <source>用户&quot;%1&quot;已添加</source>
        <translation>Пользователь «%1» добавлен</translation>
    </message>
</context>
<context>
    <name>AdministratorCheck</name>
    <message>
        <source>提示</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>admin尚未设置密码，请先以admin登录并设置密码!</source>
        <translation>У admin ещё нет пароля: сначала войдите как admin и задайте его!</translation>
    </message>
    <message>
        <source>此操作需要管理员权限，请输入admin密码:</source>
        <translation>Нужны права администратора. Введите пароль admin:</translation>
    </message>
    <message>
        <source>admin密码不正确，操作未执行!</source>
        <translation>Неверный пароль admin: ничего не сделано!</translation>
    </message>
    <message>
        <source>admin密码错误次数过多，请%1秒后再试!</source>
        <translation>Слишком много неверных паролей admin: повторите через %1 с!</translation>
    </message>
</context>
<context>
    <name>AllGridSettingFrame</name>
    <message>
        <source>行</source>
        <translation>Строки</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Столбцы</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Выход</translation>
    </message>
</context>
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
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>起始IP不正确，请输入正确的IP地址</source>
        <translation>Начальный IP неверен, введите правильный IP-адрес</translation>
    </message>
    <message>
        <source>结束IP不正确，请输入正确的IP地址</source>
        <translation>Конечный IP неверен, введите правильный IP-адрес</translation>
    </message>
    <message>
        <source>起始IP和结束IP不在同一网段</source>
        <translation>Начальный и конечный IP в разных сегментах сети</translation>
    </message>
    <message>
        <source>起始IP大于结束IP</source>
        <translation>Начальный IP больше конечного</translation>
    </message>
</context>
<context>
    <name>BindGraphicsSplicingDlg</name>
    <message>
        <source>节点位置属性</source>
        <translation>Положение узла</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>行号</source>
        <translation>Строка</translation>
    </message>
    <message>
        <source>列号</source>
        <translation>Столбец</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Задать</translation>
    </message>
    <message>
        <source>请点击左侧节点进行设置</source>
        <translation>Щёлкните ячейку слева, чтобы задать её</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>显卡拼接</source>
        <translation>Склейка видеокарты</translation>
    </message>
</context>
<context>
    <name>BindIrregularNodeDlg</name>
    <message>
        <source>绑定节点</source>
        <translation>Привязка узлов</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Очистить</translation>
    </message>
</context>
<context>
    <name>BindNodeDlg</name>
    <message>
        <source>绑定节点</source>
        <translation>Привязка узлов</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Очистить</translation>
    </message>
</context>
<context>
    <name>BindWallAudioNodeDlg</name>
    <message>
        <source>绑定音频节点</source>
        <translation>Привязка аудиоузлов</translation>
    </message>
    <message>
        <source>音频节点列表</source>
        <translation>Список аудиоузлов</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP-адрес</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>绑定状态</source>
        <translation>Привязка</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>以下设备未能保存为音频节点，未绑定：%1</source>
        <translation>Не удалось сохранить эти устройства как аудиоузлы, они не привязаны: %1</translation>
    </message>
    <message>
        <source>以下音频节点未能删除，仍然绑定：%1</source>
        <translation>Не удалось удалить эти аудиоузлы, они остаются привязанными: %1</translation>
    </message>
</context>
<context>
    <name>BtnMenuFrame</name>
    <message>
        <source>音频</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>清屏</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>标注</source>
        <translation>Метка</translation>
    </message>
    <message>
        <source>置底</source>
        <translation>Вниз</translation>
    </message>
    <message>
        <source>窗口属性</source>
        <translation>Свойства</translation>
    </message>
</context>
<context>
    <name>CallSceneDlg</name>
    <message>
        <source>调用</source>
        <translation>Вызвать</translation>
    </message>
    <message>
        <source>调用场景</source>
        <translation>Вызов сцены</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>№</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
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
    <message>
        <source>IOT设置</source>
        <translation>Настройки IoT</translation>
    </message>
</context>
<context>
    <name>ChangeIrregularWallLayoutDlg</name>
    <message>
        <source>设置位置</source>
        <translation>Задать положения</translation>
    </message>
    <message>
        <source>节点位置属性</source>
        <translation>Положение узла</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>左边</source>
        <translation>Слева</translation>
    </message>
    <message>
        <source>上边</source>
        <translation>Сверху</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>输出宽度</source>
        <translation>Ширина выхода</translation>
    </message>
    <message>
        <source>输出高度</source>
        <translation>Высота выхода</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Задать</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>该位置超出屏组范围或与其他节点重叠!</source>
        <translation>Положение выходит за пределы группы экранов или перекрывает другой узел!</translation>
    </message>
    <message>
        <source>设置失败</source>
        <translation>Ошибка настройки</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Не удалось удалить</translation>
    </message>
</context>
<context>
    <name>ChangeIrregularWallUserSyncDlg</name>
    <message>
        <source>设置输出</source>
        <translation>Настройка выхода</translation>
    </message>
    <message>
        <source>节点输出属性</source>
        <translation>Параметры выхода узла</translation>
    </message>
    <message>
        <source>有效宽度</source>
        <translation>Ширина (акт.)</translation>
    </message>
    <message>
        <source>有效高度</source>
        <translation>Высота (акт.)</translation>
    </message>
    <message>
        <source>行前沿</source>
        <translation>Передн. порог Г</translation>
    </message>
    <message>
        <source>行后沿</source>
        <translation>Задн. порог Г</translation>
    </message>
    <message>
        <source>场前沿</source>
        <translation>Передн. порог В</translation>
    </message>
    <message>
        <source>场后沿</source>
        <translation>Задн. порог В</translation>
    </message>
    <message>
        <source>帧率</source>
        <translation>Частота кадров</translation>
    </message>
    <message>
        <source>行同步</source>
        <translation>Синхр. строк</translation>
    </message>
    <message>
        <source>场同步</source>
        <translation>Синхр. кадров</translation>
    </message>
    <message>
        <source>时钟</source>
        <translation>Частота пикс.</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Считать</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Задать</translation>
    </message>
    <message>
        <source>请点击左侧节点进行设置</source>
        <translation>Щёлкните узел слева, чтобы настроить его</translation>
    </message>
</context>
<context>
    <name>ChangeStreamServerDlg</name>
    <message>
        <source>流媒体设置</source>
        <translation>Потоковое вещание</translation>
    </message>
    <message>
        <source>流服务IP</source>
        <translation>IP сервера потоков</translation>
    </message>
    <message>
        <source>流服务端口</source>
        <translation>Порт сервера потоков</translation>
    </message>
    <message>
        <source>最大转发数</source>
        <translation>Макс. пересылаемых потоков</translation>
    </message>
    <message>
        <source>流转发级别</source>
        <translation>Уровень пересылки</translation>
    </message>
    <message>
        <source>流服务版本</source>
        <translation>Версия сервера потоков</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>设备：</source>
        <translation>Устройство: </translation>
    </message>
</context>
<context>
    <name>ChangeWallLayoutDlg</name>
    <message>
        <source>调整位置</source>
        <translation>Изменить положения</translation>
    </message>
    <message>
        <source>节点位置属性</source>
        <translation>Положение узла</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>行号</source>
        <translation>Строка</translation>
    </message>
    <message>
        <source>列号</source>
        <translation>Столбец</translation>
    </message>
    <message>
        <source>输出宽度</source>
        <translation>Ширина выхода</translation>
    </message>
    <message>
        <source>输出高度</source>
        <translation>Высота выхода</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Задать</translation>
    </message>
    <message>
        <source>请点击左侧节点进行设置</source>
        <translation>Щёлкните узел слева, чтобы задать его</translation>
    </message>
    <message>
        <source>全部保存</source>
        <translation>Сохранить всё</translation>
    </message>
</context>
<context>
    <name>ChangeWallUserSyncDlg</name>
    <message>
        <source>设置输出</source>
        <translation>Настройка выхода</translation>
    </message>
    <message>
        <source>节点输出属性</source>
        <translation>Параметры выхода узла</translation>
    </message>
    <message>
        <source>有效宽度</source>
        <translation>Ширина (акт.)</translation>
    </message>
    <message>
        <source>有效高度</source>
        <translation>Высота (акт.)</translation>
    </message>
    <message>
        <source>行前沿</source>
        <translation>Передн. порог Г</translation>
    </message>
    <message>
        <source>行后沿</source>
        <translation>Задн. порог Г</translation>
    </message>
    <message>
        <source>场前沿</source>
        <translation>Передн. порог В</translation>
    </message>
    <message>
        <source>场后沿</source>
        <translation>Задн. порог В</translation>
    </message>
    <message>
        <source>帧率</source>
        <translation>Частота кадров</translation>
    </message>
    <message>
        <source>行同步</source>
        <translation>Синхр. строк</translation>
    </message>
    <message>
        <source>场同步</source>
        <translation>Синхр. кадров</translation>
    </message>
    <message>
        <source>时钟</source>
        <translation>Частота пикс.</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Считать</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Задать</translation>
    </message>
    <message>
        <source>请点击左侧节点进行设置</source>
        <translation>Щёлкните узел слева, чтобы настроить его</translation>
    </message>
</context>
<context>
    <name>ConfigDlg</name>
    <message>
        <source>系统配置</source>
        <translation>Настройка системы</translation>
    </message>
    <message>
        <source>重置软件</source>
        <translation>Сброс ПО</translation>
    </message>
    <message>
        <source>全屏</source>
        <translation>Во весь экран</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>设备管理</source>
        <translation>Устройства</translation>
    </message>
    <message>
        <source>输入管理</source>
        <translation>Входы</translation>
    </message>
    <message>
        <source>输出管理</source>
        <translation>Выходы</translation>
    </message>
    <message>
        <source>场所管理</source>
        <translation>Места</translation>
    </message>
    <message>
        <source>摄像头管理</source>
        <translation>Камеры</translation>
    </message>
    <message>
        <source>用户管理</source>
        <translation>Пользователи</translation>
    </message>
    <message>
        <source>数据管理</source>
        <translation>Данные</translation>
    </message>
    <message>
        <source>设备状态</source>
        <translation>Состояние устройств</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>Параметры системы</translation>
    </message>
    <message>
        <source>系统日志</source>
        <translation>Журнал системы</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>有屏组和矩阵未添加到场所里,是否继续?</source>
        <translation>Некоторые стены и матрицы не относятся ни к одному месту. Продолжить?</translation>
    </message>
    <message>
        <source>有屏组未添加到场所里,是否继续?</source>
        <translation>Некоторые стены не относятся ни к одному месту. Продолжить?</translation>
    </message>
    <message>
        <source>有矩阵未添加到场所里,是否继续?</source>
        <translation>Некоторые матрицы не относятся ни к одному месту. Продолжить?</translation>
    </message>
    <message>
        <source>此操作将删除所有屏组，矩阵，信号，用户数据,确定要继续吗?</source>
        <translation>Будут удалены все стены, матрицы, сигналы и пользователи. Продолжить?</translation>
    </message>
    <message>
        <source>恢复出厂数据失败</source>
        <translation>Не удалось восстановить заводские данные</translation>
    </message>
    <message>
        <source>删除成功, 请重启软件</source>
        <translation>Удалено. Перезапустите программу</translation>
    </message>
</context>
<context>
    <name>CreateScreenDlg</name>
    <message>
        <source>管理屏组</source>
        <translation>Управление группами экранов</translation>
    </message>
    <message>
        <source>绑定节点</source>
        <translation>Привязка узлов</translation>
    </message>
    <message>
        <source>绑定音频节点</source>
        <translation>Привязка аудиоузлов</translation>
    </message>
    <message>
        <source>调整位置</source>
        <translation>Изменить положения</translation>
    </message>
    <message>
        <source>设置时钟</source>
        <translation>Настроить такт</translation>
    </message>
    <message>
        <source>删除屏组</source>
        <translation>Удалить группу</translation>
    </message>
    <message>
        <source>更新屏组</source>
        <translation>Обновить группу</translation>
    </message>
    <message>
        <source>同步级别</source>
        <translation>Уровень синхронизации</translation>
    </message>
    <message>
        <source>字幕</source>
        <translation>Субтитры</translation>
    </message>
    <message>
        <source>条幅</source>
        <translation>Баннеры</translation>
    </message>
    <message>
        <source>底图</source>
        <translation>Фон</translation>
    </message>
    <message>
        <source>屏组属性</source>
        <translation>Свойства группы экранов</translation>
    </message>
    <message>
        <source>屏组名称</source>
        <translation>Имя группы</translation>
    </message>
    <message>
        <source>屏组ID</source>
        <translation>ID группы</translation>
    </message>
    <message>
        <source>屏组类型</source>
        <translation>Тип группы</translation>
    </message>
    <message>
        <source>节点类型</source>
        <translation>Тип узла</translation>
    </message>
    <message>
        <source>节点拼接模式</source>
        <translation>Режим стыковки</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Строки</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Столбцы</translation>
    </message>
    <message>
        <source>节点输出时序模式</source>
        <translation>Синхронизация вывода</translation>
    </message>
    <message>
        <source>单元屏分辨率</source>
        <translation>Разрешение экрана</translation>
    </message>
    <message>
        <source>单元屏分辨率宽</source>
        <translation>Ширина экрана</translation>
    </message>
    <message>
        <source>单元屏分辨率高</source>
        <translation>Высота экрана</translation>
    </message>
    <message>
        <source>帧率</source>
        <translation>Частота кадров</translation>
    </message>
    <message>
        <source>屏总宽</source>
        <translation>Общая ширина</translation>
    </message>
    <message>
        <source>屏总高</source>
        <translation>Общая высота</translation>
    </message>
    <message>
        <source>音频模式</source>
        <translation>Режим звука</translation>
    </message>
    <message>
        <source>视频流协议</source>
        <translation>Протокол потока</translation>
    </message>
    <message>
        <source>自由模式</source>
        <translation>Свободный режим</translation>
    </message>
    <message>
        <source>叠加模式</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>边距</source>
        <translation>Поля</translation>
    </message>
    <message>
        <source>上边</source>
        <translation>Сверху</translation>
    </message>
    <message>
        <source>下边</source>
        <translation>Снизу</translation>
    </message>
    <message>
        <source>左边</source>
        <translation>Слева</translation>
    </message>
    <message>
        <source>右边</source>
        <translation>Справа</translation>
    </message>
    <message>
        <source>排序</source>
        <translation>Порядок</translation>
    </message>
    <message>
        <source>新建屏组</source>
        <translation>Новая группа</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>异形屏</source>
        <translation>Нестандартный</translation>
    </message>
    <message>
        <source>同样分辨率</source>
        <translation>Одинаковое разрешение</translation>
    </message>
    <message>
        <source>不同分辨率</source>
        <translation>Разные разрешения</translation>
    </message>
    <message>
        <source>标准时序</source>
        <translation>Стандартная</translation>
    </message>
    <message>
        <source>非标时序</source>
        <translation>Нестандартная</translation>
    </message>
    <message>
        <source>自定义分辨率</source>
        <translation>Своё разрешение</translation>
    </message>
    <message>
        <source>同步开启音视频</source>
        <translation>Звук с видео</translation>
    </message>
    <message>
        <source>只开视频</source>
        <translation>Только видео</translation>
    </message>
    <message>
        <source>udp组播</source>
        <translation>UDP многоадресная</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>LCD分辨率</source>
        <translation>Разрешение LCD</translation>
    </message>
    <message>
        <source>发送卡分辨率</source>
        <translation>Разрешение карты отправки</translation>
    </message>
    <message>
        <source>分辨率</source>
        <translation>Разрешение</translation>
    </message>
    <message>
        <source>%1不能大于%2!</source>
        <translation>%1: не больше %2!</translation>
    </message>
    <message>
        <source>ID不能大于65279!</source>
        <translation>ID не может быть больше 65279!</translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation>Имя не может быть пустым</translation>
    </message>
    <message>
        <source>屏组名称不能超过%1个字节!</source>
        <translation>Имя группы не может быть длиннее %1 байт!</translation>
    </message>
    <message>
        <source>行列不能为0！</source>
        <translation>Строки и столбцы не могут быть 0!</translation>
    </message>
    <message>
        <source>ID和已建立的屏组冲突!</source>
        <translation>ID совпадает с существующей группой!</translation>
    </message>
    <message>
        <source>名称和已建立的屏组冲突!</source>
        <translation>Имя совпадает с существующей группой!</translation>
    </message>
    <message>
        <source>LED宽高或者单元屏宽高设置错误，必须是2的整数倍！</source>
        <translation>Неверная ширина или высота LED или экрана: нужно число, кратное 2!</translation>
    </message>
    <message>
        <source>屏组ID和已建立的屏组冲突!</source>
        <translation>ID группы совпадает с существующей группой!</translation>
    </message>
    <message>
        <source>场所</source>
        <translation>Место</translation>
    </message>
    <message>
        <source>屏组保存失败!</source>
        <translation>Не удалось сохранить группу экранов!</translation>
    </message>
    <message>
        <source>此操作将会更新屏组信息,是否继续?</source>
        <translation>Данные группы экранов будут обновлены. Продолжить?</translation>
    </message>
    <message>
        <source>更新成功</source>
        <translation>Обновлено</translation>
    </message>
    <message>
        <source>更新失败</source>
        <translation>Не удалось обновить</translation>
    </message>
    <message>
        <source>确定要删除吗?</source>
        <translation>Удалить?</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Не удалось удалить</translation>
    </message>
    <message>
        <source>标准时序无法设置时钟,请改成非标时序</source>
        <translation>При стандартной синхронизации такт не настраивается; выберите нестандартную</translation>
    </message>
    <message>
        <source>该节点类型不支持字幕</source>
        <translation>Этот тип узла не поддерживает субтитры</translation>
    </message>
    <message>
        <source>该节点类型不支持条幅</source>
        <translation>Этот тип узла не поддерживает баннеры</translation>
    </message>
    <message>
        <source>该节点类型不支持底图</source>
        <translation>Этот тип узла не поддерживает фоновые изображения</translation>
    </message>
</context>
<context>
    <name>DataLoadDlg</name>
    <message>
        <source>接收数据</source>
        <translation>Приём данных</translation>
    </message>
    <message>
        <source>本地IP: </source>
        <translation>Локальный IP: </translation>
    </message>
    <message>
        <source>打开服务</source>
        <translation>Открыть службу</translation>
    </message>
    <message>
        <source>Waiting for uploading</source>
        <translation>Ожидание загрузки</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>подключён</translation>
    </message>
    <message>
        <source>Upload success !</source>
        <translation>Загрузка выполнена!</translation>
    </message>
    <message>
        <source>Upload fail !</source>
        <translation>Загрузка не удалась!</translation>
    </message>
</context>
<context>
    <name>DataManager</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>下载管理</source>
        <translation>Приём проекта</translation>
    </message>
    <message>
        <source>本地IP: </source>
        <translation>Локальный IP: </translation>
    </message>
    <message>
        <source>传输信息</source>
        <translation>Ход передачи</translation>
    </message>
    <message>
        <source>打开服务</source>
        <translation>Открыть службу</translation>
    </message>
    <message>
        <source>初始化配置</source>
        <translation>Начальная настройка</translation>
    </message>
    <message>
        <source>上传管理</source>
        <translation>Отправка проекта</translation>
    </message>
    <message>
        <source>远程IP: </source>
        <translation>Удалённый IP: </translation>
    </message>
    <message>
        <source>上传数据</source>
        <translation>Отправить БД</translation>
    </message>
    <message>
        <source>上传配置</source>
        <translation>Отпр. настройки</translation>
    </message>
    <message>
        <source>上传图片</source>
        <translation>Отпр. картинки</translation>
    </message>
    <message>
        <source>上传所有</source>
        <translation>Отправить всё</translation>
    </message>
    <message>
        <source>关闭服务</source>
        <translation>Закрыть службу</translation>
    </message>
    <message>
        <source>listen to %1 success. waiting for uploading</source>
        <translation>Порт %1 открыт, ожидание загрузки</translation>
    </message>
    <message>
        <source>Come from %1&apos;s connect.</source>
        <translation>Подключение от %1.</translation>
    </message>
    <message>
        <source>Upload success !</source>
        <translation>Загрузка выполнена!</translation>
    </message>
    <message>
        <source>Upload fail !</source>
        <translation>Загрузка не удалась!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Сообщение</translation>
    </message>
    <message>
        <source>输入IP不正确，请输入正确的IP地址</source>
        <translation>Введён неверный IP, введите правильный IP-адрес</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>Файл не существует</translation>
    </message>
    <message>
        <source>该配置在繁体中文下使用,请确保接收端语言也为繁体中文，否则将造成接收端配置的语言和软件语言不一致，是否继续?</source>
        <translation>Эта конфигурация используется с традиционным китайским языком. Убедитесь, что у получателя тоже традиционный китайский, иначе язык его конфигурации и программы будут различаться. Продолжить?</translation>
    </message>
    <message>
        <source>该配置在英文下使用,请确保接收端语言也为英文，否则将造成接收端配置的语言和软件语言不一致，是否继续?</source>
        <translation>Эта конфигурация используется с английским языком. Убедитесь, что у получателя тоже английский, иначе язык его конфигурации и программы будут различаться. Продолжить?</translation>
    </message>
    <message>
        <source>该配置在简体中文下使用,请确保接收端语言也为简体中文，否则将造成接收端配置的语言和软件语言不一致，是否继续?</source>
        <translation>Эта конфигурация используется с упрощённым китайским языком. Убедитесь, что у получателя тоже упрощённый китайский, иначе язык его конфигурации и программы будут различаться. Продолжить?</translation>
    </message>
    <message>
        <source>停止上传</source>
        <translation>Остановить</translation>
    </message>
</context>
<context>
    <name>DataServer</name>
    <message>
        <source>Make dir failed: </source>
        <translation>Не удалось создать папку: </translation>
    </message>
    <message>
        <source>Open file failed: </source>
        <translation>Не удалось открыть файл: </translation>
    </message>
    <message>
        <source>Writing file failed: </source>
        <translation>Не удалось записать файл: </translation>
    </message>
    <message>
        <source>未知的文件包类型：%1</source>
        <translation>Неизвестный тип пакета: %1</translation>
    </message>
    <message>
        <source>磁盘空间不足：文件包需要 %1 字节，%2 只有 %3 字节</source>
        <translation>Недостаточно места на диске: пакету нужно %1 байт, в %2 есть только %3 байт</translation>
    </message>
    <message>
        <source>不安全的文件名：%1</source>
        <translation>Небезопасное имя файла: %1</translation>
    </message>
    <message>
        <source>数据库文件未被采用：</source>
        <translation>Файл базы данных не принят: </translation>
    </message>
    <message>
        <source>发送方过慢：最近 %1 秒只收到 %2 字节，连接已断开</source>
        <translation>Отправитель слишком медленный: за последние %1 с получено только %2 байт; соединение разорвано</translation>
    </message>
</context>
<context>
    <name>DevInfoWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>设备基础信息</source>
        <translation>Основные сведения об устройстве</translation>
    </message>
    <message>
        <source>设备型号:</source>
        <translation>Модель:</translation>
    </message>
    <message>
        <source>设备名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>软件信息:</source>
        <translation>ПО:</translation>
    </message>
    <message>
        <source>主板信息:</source>
        <translation>Плата:</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Выключено</translation>
    </message>
    <message>
        <source>设备IP:</source>
        <translation>IP устройства:</translation>
    </message>
    <message>
        <source>子网掩码:</source>
        <translation>Маска подсети:</translation>
    </message>
    <message>
        <source>网关:</source>
        <translation>Шлюз:</translation>
    </message>
    <message>
        <source>MAC:</source>
        <translation>MAC:</translation>
    </message>
    <message>
        <source>设备状态:</source>
        <translation>Состояние:</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>В сети</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>Не в сети</translation>
    </message>
    <message>
        <source>设备类型:</source>
        <translation>Тип:</translation>
    </message>
    <message>
        <source>跟随HDMI</source>
        <translation>Как у HDMI</translation>
    </message>
    <message>
        <source>设备其他信息</source>
        <translation>Прочие сведения об устройстве</translation>
    </message>
    <message>
        <source>流服务IP</source>
        <translation>IP сервера потоков</translation>
    </message>
    <message>
        <source>最大转发数</source>
        <translation>Макс. пересылаемых потоков</translation>
    </message>
    <message>
        <source>流转发级别</source>
        <translation>Уровень пересылки</translation>
    </message>
    <message>
        <source>流服务版本</source>
        <translation>Версия сервера потоков</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Прочее</translation>
    </message>
    <message>
        <source>温控保护</source>
        <translation>Температурная защита</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Включено</translation>
    </message>
    <message>
        <source>最高温度</source>
        <translation>Макс. температура</translation>
    </message>
    <message>
        <source>温控时间</source>
        <translation>Время термоконтроля</translation>
    </message>
    <message>
        <source>接口模式:</source>
        <translation>Режим интерфейса:</translation>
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
        <translation>Цветовое пространство:</translation>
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
        <translation>Диапазон цвета:</translation>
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
        <translation>Цвет фона выхода</translation>
    </message>
    <message>
        <source>输出档位</source>
        <translation>Шаг вывода</translation>
    </message>
    <message>
        <source>输出属性</source>
        <translation>Параметры выхода</translation>
    </message>
    <message>
        <source>分辨率:</source>
        <translation>Разрешение:</translation>
    </message>
    <message>
        <source>输出图像</source>
        <translation>Изображение на выходе</translation>
    </message>
    <message>
        <source>亮度:</source>
        <translation>Яркость:</translation>
    </message>
    <message>
        <source>对比度:</source>
        <translation>Контраст:</translation>
    </message>
    <message>
        <source>色度:</source>
        <translation>Оттенок:</translation>
    </message>
    <message>
        <source>饱和度:</source>
        <translation>Насыщенность:</translation>
    </message>
    <message>
        <source>恢复默认值:</source>
        <translation>Сброс к умолчаниям:</translation>
    </message>
    <message>
        <source>默认参数</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>音频输出属性</source>
        <translation>Параметры аудиовыхода</translation>
    </message>
    <message>
        <source>音频输出选择:</source>
        <translation>Аудиовыход:</translation>
    </message>
    <message>
        <source>3.5mm</source>
        <translation>3,5 мм</translation>
    </message>
    <message>
        <source>HDMI&amp;&amp;3.5mm</source>
        <translation>HDMI и 3,5 мм</translation>
    </message>
    <message>
        <source>解码设置</source>
        <translation>Декодирование</translation>
    </message>
    <message>
        <source>默认视频流协议:</source>
        <translation>Протокол по умолчанию:</translation>
    </message>
    <message>
        <source>udp组播</source>
        <translation>UDP многоадресная</translation>
    </message>
    <message>
        <source>tcp</source>
        <translation>TCP</translation>
    </message>
    <message>
        <source>自动协议</source>
        <translation>Автоматически</translation>
    </message>
    <message>
        <source>开窗数量</source>
        <translation>Число окон</translation>
    </message>
    <message>
        <source>旋转</source>
        <translation>Поворот</translation>
    </message>
    <message>
        <source>旋转角度:</source>
        <translation>Угол поворота:</translation>
    </message>
    <message>
        <source>输入属性</source>
        <translation>Параметры входа</translation>
    </message>
    <message>
        <source>帧率:</source>
        <translation>Частота кадров:</translation>
    </message>
    <message>
        <source>编码属性</source>
        <translation>Параметры кодирования</translation>
    </message>
    <message>
        <source>分辨率跟随HMDI:</source>
        <translation>Разрешение как у HDMI:</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>否</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>通道:</source>
        <translation>Канал:</translation>
    </message>
    <message>
        <source>主码流</source>
        <translation>Основной поток</translation>
    </message>
    <message>
        <source>子码流</source>
        <translation>Дополнительный поток</translation>
    </message>
    <message>
        <source>预览码流</source>
        <translation>Поток просмотра</translation>
    </message>
    <message>
        <source>编码类型:</source>
        <translation>Кодек:</translation>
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
        <translation>Профиль:</translation>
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
        <translation>Управление битрейтом:</translation>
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
        <translation>Интервал I-кадров (GOP):</translation>
    </message>
    <message>
        <source>码率:</source>
        <translation>Битрейт:</translation>
    </message>
    <message>
        <source>设置参数:</source>
        <translation>Параметры:</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>发包控制</source>
        <translation>Отправка пакетов</translation>
    </message>
    <message>
        <source>发包间隔:</source>
        <translation>Интервал пакетов:</translation>
    </message>
    <message>
        <source>音频输入属性</source>
        <translation>Параметры аудиовхода</translation>
    </message>
    <message>
        <source>音频输入选择:</source>
        <translation>Аудиовход:</translation>
    </message>
    <message>
        <source>视频环出属性</source>
        <translation>Параметры сквозного видеовыхода</translation>
    </message>
    <message>
        <source>外设</source>
        <translation>Периферия</translation>
    </message>
    <message>
        <source>红外跟随</source>
        <translation>ИК следует за окном</translation>
    </message>
    <message>
        <source>RS232跟随</source>
        <translation>RS232 следует за окном</translation>
    </message>
    <message>
        <source>RS485跟随</source>
        <translation>RS485 следует за окном</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>编码分辨率必须小于等于输入分辨率！</source>
        <translation>Разрешение кодирования не должно превышать разрешение входа!</translation>
    </message>
    <message>
        <source>设置颜色</source>
        <translation>Выбрать цвет</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Настройка выполнена</translation>
    </message>
    <message>
        <source>设置失败</source>
        <translation>Ошибка настройки</translation>
    </message>
</context>
<context>
    <name>DevParamDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>外设控制设置</source>
        <translation>Настройки периферии</translation>
    </message>
</context>
<context>
    <name>DevParamWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>串口参数</source>
        <translation>Параметры последовательного порта</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Биты данных</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Стоповые биты</translation>
    </message>
    <message>
        <source>奇偶校验位</source>
        <translation>Чётность</translation>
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
        <translation>Режим передачи IR</translation>
    </message>
    <message>
        <source>IR接收模式</source>
        <translation>Режим приёма IR</translation>
    </message>
    <message>
        <source>输入IO值</source>
        <translation>Уровень входа IO</translation>
    </message>
    <message>
        <source>高</source>
        <translation>Высокий</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Низкий</translation>
    </message>
    <message>
        <source>输出IO值</source>
        <translation>Уровень выхода IO</translation>
    </message>
    <message>
        <source>转发地址设置</source>
        <translation>Адреса пересылки</translation>
    </message>
    <message>
        <source>RS232目标IP</source>
        <translation>Целевой IP RS232</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>IO目标IP</source>
        <translation>Целевой IP IO</translation>
    </message>
    <message>
        <source>IR目标IP</source>
        <translation>Целевой IP IR</translation>
    </message>
    <message>
        <source>本地接收端口</source>
        <translation>Локальные порты приёма</translation>
    </message>
    <message>
        <source>RS232接收UDP端口</source>
        <translation>UDP-порт приёма RS232</translation>
    </message>
    <message>
        <source>IO接收UDP端口</source>
        <translation>UDP-порт приёма IO</translation>
    </message>
    <message>
        <source>IR接收UDP端口</source>
        <translation>UDP-порт приёма IR</translation>
    </message>
    <message>
        <source>IR学习TCP端口</source>
        <translation>TCP-порт обучения IR</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>红外学习</source>
        <translation>Обучение IR</translation>
    </message>
    <message>
        <source>RS232目标地址输入的IP不合法!</source>
        <translation>Недопустимый целевой IP RS232!</translation>
    </message>
    <message>
        <source>IO目标地址输入的IP不合法!</source>
        <translation>Недопустимый целевой IP IO!</translation>
    </message>
    <message>
        <source>IR目标地址输入的IP不合法!</source>
        <translation>Недопустимый целевой IP IR!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>RS232目标端口必须在%1到%2之间!</source>
        <translation>Порт назначения RS232 должен быть от %1 до %2!</translation>
    </message>
    <message>
        <source>IO目标端口必须在%1到%2之间!</source>
        <translation>Порт назначения IO должен быть от %1 до %2!</translation>
    </message>
    <message>
        <source>IR目标端口必须在%1到%2之间!</source>
        <translation>Порт назначения IR должен быть от %1 до %2!</translation>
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
    <message>
        <source>搜索设备</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>手动添加</source>
        <translation>Добавить вручную</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>Перезагрузить</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>Заводские настройки</translation>
    </message>
    <message>
        <source>设备复位</source>
        <translation>Сброс устройства</translation>
    </message>
    <message>
        <source>外设控制设置</source>
        <translation>Настройки периферии</translation>
    </message>
    <message>
        <source>红外设置</source>
        <translation>Инфракрасный</translation>
    </message>
    <message>
        <source>定时任务</source>
        <translation>Задания по расписанию</translation>
    </message>
    <message>
        <source>编码画质设置</source>
        <translation>Качество кодирования</translation>
    </message>
    <message>
        <source>OSD设置</source>
        <translation>Настройки OSD</translation>
    </message>
    <message>
        <source>EDID设置</source>
        <translation>Настройки EDID</translation>
    </message>
    <message>
        <source>恢复默认EDID</source>
        <translation>Восстановить EDID по умолчанию</translation>
    </message>
    <message>
        <source>中控设置</source>
        <translation>Настройки центрального управления</translation>
    </message>
    <message>
        <source>RTMP设置</source>
        <translation>Настройки RTMP</translation>
    </message>
    <message>
        <source>流媒体设置</source>
        <translation>Потоковое вещание</translation>
    </message>
    <message>
        <source>IOT</source>
        <translation>IoT</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>№</translation>
    </message>
    <message>
        <source>设备ID</source>
        <translation>ID устр.</translation>
    </message>
    <message>
        <source>设备类型</source>
        <translation>Тип устройства</translation>
    </message>
    <message>
        <source>设备名称</source>
        <translation>Имя устройства</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP-адрес</translation>
    </message>
    <message>
        <source>子网掩码</source>
        <translation>Маска подсети</translation>
    </message>
    <message>
        <source>网关</source>
        <translation>Шлюз</translation>
    </message>
    <message>
        <source>MAC地址</source>
        <translation>MAC-адрес</translation>
    </message>
    <message>
        <source>设备型号</source>
        <translation>Модель устройства</translation>
    </message>
    <message>
        <source>软件信息</source>
        <translation>ПО</translation>
    </message>
    <message>
        <source>主板信息</source>
        <translation>Плата</translation>
    </message>
    <message>
        <source>网口速度</source>
        <translation>Скорость порта</translation>
    </message>
    <message>
        <source>用户定义</source>
        <translation>Пользовательские</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Принять</translation>
    </message>
    <message>
        <source>批量修改</source>
        <translation>Групповое изменение</translation>
    </message>
    <message>
        <source>起始设备ID</source>
        <translation>Начальный ID</translation>
    </message>
    <message>
        <source>结束设备ID</source>
        <translation>Конечный ID</translation>
    </message>
    <message>
        <source>按键锁</source>
        <translation>Кнопки</translation>
    </message>
    <message>
        <source>锁定</source>
        <translation>Заблок.</translation>
    </message>
    <message>
        <source>解锁</source>
        <translation>Разблок.</translation>
    </message>
    <message>
        <source>MAC设置</source>
        <translation>Режим MAC</translation>
    </message>
    <message>
        <source>固定MAC</source>
        <translation>Постоянный</translation>
    </message>
    <message>
        <source>随机MAC</source>
        <translation>Случайный</translation>
    </message>
    <message>
        <source>编码器</source>
        <translation>Кодер</translation>
    </message>
    <message>
        <source>解码器</source>
        <translation>Декодер</translation>
    </message>
    <message>
        <source>编解码器</source>
        <translation>Кодек</translation>
    </message>
    <message>
        <source>网络参数</source>
        <translation>Параметры сети</translation>
    </message>
    <message>
        <source>起始IP</source>
        <translation>Начальный IP</translation>
    </message>
    <message>
        <source>.</source>
        <translation>.</translation>
    </message>
    <message>
        <source>结束IP</source>
        <translation>Конечный IP</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Дополнительно</translation>
    </message>
    <message>
        <source>节点切换</source>
        <translation>Смена узла</translation>
    </message>
    <message>
        <source>KVM节点</source>
        <translation>KVM-узел</translation>
    </message>
    <message>
        <source>DHCP设置</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>固定IP</source>
        <translation>Постоянный IP</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>MAC修改</source>
        <translation>Изменение MAC</translation>
    </message>
    <message>
        <source>起始MAC</source>
        <translation>Нач. MAC</translation>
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
        <translation>Конфликтов ID или IP: </translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>操作完成，请重新搜索</source>
        <translation>Готово. Выполните поиск снова.</translation>
    </message>
    <message>
        <source>IP地址超出网段范围，请修改起始IP</source>
        <translation>Адреса выходят за пределы подсети. Измените начальный IP.</translation>
    </message>
    <message>
        <source>子网掩码格式不对</source>
        <translation>Неверная маска подсети</translation>
    </message>
    <message>
        <source>设备ID超出范围(1-65535)</source>
        <translation>ID устройства вне диапазона (1-65535)</translation>
    </message>
    <message>
        <source>此操作将会改变设备ID!是否继续修改?</source>
        <translation>Это изменит ID устройств! Продолжить?</translation>
    </message>
    <message>
        <source>MAC地址格式不对</source>
        <translation>Неверный формат MAC-адреса</translation>
    </message>
    <message>
        <source>MAC地址不合法</source>
        <translation>Недопустимый MAC-адрес</translation>
    </message>
    <message>
        <source>此操作将会改变设备信息!是否继续修改?</source>
        <translation>Это изменит сведения об устройствах! Продолжить?</translation>
    </message>
    <message>
        <source>型号不能为空</source>
        <translation>Модель не может быть пустой</translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation>Имя не может быть пустым</translation>
    </message>
    <message>
        <source>是否需要重启选中设备?</source>
        <translation>Перезагрузить выбранные устройства?</translation>
    </message>
    <message>
        <source>所有配置都会被置为默认值，是否要复位设备？</source>
        <translation>Все настройки вернутся к значениям по умолчанию. Сбросить устройства?</translation>
    </message>
    <message>
        <source>所有配置都会被置为默认值，是否要恢复出厂设置</source>
        <translation>Все настройки вернутся к значениям по умолчанию. Восстановить заводские настройки?</translation>
    </message>
    <message>
        <source>请先选中要设置的节点</source>
        <translation>Сначала выберите узел для настройки</translation>
    </message>
    <message>
        <source>恢复EDID设置成功</source>
        <translation>EDID по умолчанию восстановлен</translation>
    </message>
    <message>
        <source>请勾选设备</source>
        <translation>Отметьте устройства</translation>
    </message>
    <message>
        <source>选中节点不可设置</source>
        <translation>Выбранный узел нельзя настроить</translation>
    </message>
    <message>
        <source>更多参数设置</source>
        <translation>Другие настройки</translation>
    </message>
    <message>
        <source>起始IP格式不对，每段应为0到255的数字，第一段不能为0</source>
        <translation>Неверный начальный IP: каждая часть — число от 0 до 255, первая не может быть 0</translation>
    </message>
    <message>
        <source>子网掩码不连续，请输入如255.255.255.0的掩码</source>
        <translation>Маска подсети не непрерывна; введите маску вида 255.255.255.0</translation>
    </message>
    <message>
        <source>网关格式不对，每段应为0到255的数字</source>
        <translation>Неверный шлюз: каждая часть — число от 0 до 255</translation>
    </message>
    <message>
        <source>服务器IP格式不对，每段应为0到255的数字</source>
        <translation>Неверный IP сервера: каждая часть — число от 0 до 255</translation>
    </message>
    <message>
        <source>型号不能超过16个字节(一个汉字占3个字节)</source>
        <translation>Модель не может быть длиннее 16 байт (буква кириллицы занимает 2 байта)</translation>
    </message>
    <message>
        <source>名称不能超过64个字节(一个汉字占3个字节)</source>
        <translation>Имя не может быть длиннее 64 байт (буква кириллицы занимает 2 байта)</translation>
    </message>
</context>
<context>
    <name>DevsStatusWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>流协议</source>
        <translation>Протокол</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Отправка</translation>
    </message>
    <message>
        <source>接收</source>
        <translation>Приём</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>ЦП</translation>
    </message>
    <message>
        <source>内存</source>
        <translation>Память</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>Н/Д</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>输出</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>Не в сети</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>В сети</translation>
    </message>
    <message>
        <source>udp组播</source>
        <translation>UDP многоадресная</translation>
    </message>
    <message>
        <source>tcp</source>
        <translation>TCP</translation>
    </message>
    <message>
        <source>自动协议</source>
        <translation>Автоматически</translation>
    </message>
    <message>
        <source>未监控</source>
        <translation>Не отслеживается</translation>
    </message>
    <message>
        <source>设备应答搜索，但连不上它的状态端口9722，无法监控它的状态</source>
        <translation>Устройство отвечает на поиск, но порт состояния 9722 недоступен: его состояние не отслеживается</translation>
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
        <translation>Обновить</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>驱动设置</source>
        <translation>Настройки драйверов</translation>
    </message>
</context>
<context>
    <name>EdidUpdateDialog</name>
    <message>
        <source>EDID设置</source>
        <translation>Настройки EDID</translation>
    </message>
    <message>
        <source>edid</source>
        <translation>edid</translation>
    </message>
    <message>
        <source>EDID工具</source>
        <translation>Инструмент EDID</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>清空内容</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>恢复默认EDID</source>
        <translation>Восстановить EDID по умолчанию</translation>
    </message>
    <message>
        <source>打开EDID文件</source>
        <translation>Открыть файл EDID</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>打开文件失败</source>
        <translation>Не удалось открыть файл</translation>
    </message>
    <message>
        <source>非法的EDID文件</source>
        <translation>Недопустимый файл EDID</translation>
    </message>
    <message>
        <source>EDID不能为空!</source>
        <translation>EDID не может быть пустым!</translation>
    </message>
    <message>
        <source>EDID长度必须等于256</source>
        <translation>Длина EDID должна быть 256 байт</translation>
    </message>
    <message>
        <source>设置EDID成功!</source>
        <translation>EDID успешно установлен!</translation>
    </message>
    <message>
        <source>恢复默认EDID成功</source>
        <translation>EDID по умолчанию восстановлен</translation>
    </message>
    <message>
        <source>未设置EDID工具, 请在config.ini的%1中填写工具路径</source>
        <translation>Инструмент EDID не задан; укажите его путь в %1 файла config.ini</translation>
    </message>
    <message>
        <source>找不到EDID工具: %1</source>
        <translation>Инструмент EDID не найден: %1</translation>
    </message>
    <message>
        <source>EDID工具无法启动: %1</source>
        <translation>Не удалось запустить инструмент EDID: %1</translation>
    </message>
</context>
<context>
    <name>EncodeSetFontDlg</name>
    <message>
        <source>OSD设置</source>
        <translation>Настройки OSD</translation>
    </message>
    <message>
        <source>编码器：</source>
        <translation>Кодер: </translation>
    </message>
    <message>
        <source>此设置在当前版本中暂不可用</source>
        <translation>Эта настройка пока недоступна в этой версии</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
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
        <translation>Удалить</translation>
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
    <name>GenMatrixWallDlg</name>
    <message>
        <source>管理矩阵</source>
        <translation>Управление матрицами</translation>
    </message>
    <message>
        <source>删除矩阵</source>
        <translation>Удалить матрицу</translation>
    </message>
    <message>
        <source>更新矩阵</source>
        <translation>Обновить матрицу</translation>
    </message>
    <message>
        <source>绑定节点</source>
        <translation>Привязка узлов</translation>
    </message>
    <message>
        <source>底图</source>
        <translation>Фон</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>显示行</source>
        <translation>Строк на экране</translation>
    </message>
    <message>
        <source>显示列</source>
        <translation>Столбцов на экране</translation>
    </message>
    <message>
        <source>音视频模式</source>
        <translation>Режим аудио/видео</translation>
    </message>
    <message>
        <source>视频流模式</source>
        <translation>Режим видеопотока</translation>
    </message>
    <message>
        <source>新建矩阵</source>
        <translation>Новая матрица</translation>
    </message>
    <message>
        <source>同步开启音视频</source>
        <translation>Аудио вместе с видео</translation>
    </message>
    <message>
        <source>只开视频</source>
        <translation>Только видео</translation>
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
        <translation>Автоматически</translation>
    </message>
    <message>
        <source>场所</source>
        <translation>Место</translation>
    </message>
    <message>
        <source>名字长度过长!</source>
        <translation>Имя слишком длинное!</translation>
    </message>
    <message>
        <source>名字为空!</source>
        <translation>Имя пустое!</translation>
    </message>
    <message>
        <source>矩阵显示行列不能为0!</source>
        <translation>Строки и столбцы матрицы не могут быть 0!</translation>
    </message>
    <message>
        <source>矩阵显示行列大于3!</source>
        <translation>Строк или столбцов матрицы больше 3!</translation>
    </message>
    <message>
        <source>矩阵ID或名字和已存在的矩阵有冲突！</source>
        <translation>ID или имя матрицы совпадает с существующей матрицей!</translation>
    </message>
    <message>
        <source>矩阵名字和已存在的矩阵有冲突！</source>
        <translation>Имя матрицы совпадает с существующей матрицей!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>此操作将会更新矩阵信息,是否继续?</source>
        <translation>Данные матрицы будут обновлены. Продолжить?</translation>
    </message>
    <message>
        <source>更新成功</source>
        <translation>Обновлено</translation>
    </message>
    <message>
        <source>确定删除吗?</source>
        <translation>Удалить? Вы уверены?</translation>
    </message>
    <message>
        <source>矩阵ID不能为空!</source>
        <translation>ID матрицы не может быть пустым!</translation>
    </message>
    <message>
        <source>矩阵ID必须是0到255之间的整数!</source>
        <translation>ID матрицы должен быть целым числом от 0 до 255!</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Не удалось сохранить</translation>
    </message>
    <message>
        <source>更新失败</source>
        <translation>Не удалось обновить</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Не удалось удалить</translation>
    </message>
</context>
<context>
    <name>GridManagerDlg</name>
    <message>
        <source>布局管理</source>
        <translation>Управление раскладками</translation>
    </message>
    <message>
        <source>所有网格</source>
        <translation>Все сетки</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>网格配置</source>
        <translation>Настройка сетки</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Строки</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Столбцы</translation>
    </message>
    <message>
        <source>设置标注</source>
        <translation>Задать метку</translation>
    </message>
    <message>
        <source>清除标注</source>
        <translation>Убрать метку</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>布局</source>
        <translation>Раскладка</translation>
    </message>
    <message>
        <source>请输入名称</source>
        <translation>Введите имя</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation>Имя не может быть пустым</translation>
    </message>
    <message>
        <source>名称不能超过127个字节</source>
        <translation>Имя не может превышать 127 байт</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Не удалось сохранить</translation>
    </message>
    <message>
        <source>确定删除吗?</source>
        <translation>Удалить?</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Не удалось удалить</translation>
    </message>
    <message>
        <source>请先选择标注区域先</source>
        <translation>Сначала выберите область метки</translation>
    </message>
</context>
<context>
    <name>GridSettingFrame</name>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Строки</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Столбцы</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Выход</translation>
    </message>
</context>
<context>
    <name>IOIRWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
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
        <translation>Высокий</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Низкий</translation>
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
        <translation>Форма</translation>
    </message>
    <message>
        <source>IO-00</source>
        <translation>IO-00</translation>
    </message>
    <message>
        <source>输出</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>高</source>
        <translation>Высокий</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Низкий</translation>
    </message>
</context>
<context>
    <name>IPCManagerWidget</name>
    <message>
        <source>搜索</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>批量密码</source>
        <translation>Пароли</translation>
    </message>
    <message>
        <source>批量认证</source>
        <translation>Проверить</translation>
    </message>
    <message>
        <source>添加rtsp/rtmp</source>
        <translation>Добавить RTSP/RTMP</translation>
    </message>
    <message>
        <source>批量导入</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>添加分组</source>
        <translation>Добавить группу</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Вверх</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Вниз</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Свойства</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>添加轮询信号</source>
        <translation>Добавить опрос</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>№</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>Логин</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>主码流分辨率</source>
        <translation>Осн. размер</translation>
    </message>
    <message>
        <source>子码流分辨率</source>
        <translation>Доп. размер</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>请求过多,请稍后再试</source>
        <translation>Слишком много запросов, повторите позже</translation>
    </message>
    <message>
        <source>请选中需要认证的IPC</source>
        <translation>Отметьте IP-камеры для проверки</translation>
    </message>
    <message>
        <source>认证超时,部分摄像机没有应答</source>
        <translation>Время проверки истекло: некоторые камеры не ответили</translation>
    </message>
    <message>
        <source>查看表格模板</source>
        <translation>Шаблон</translation>
    </message>
    <message>
        <source>选中信号有重复的,请取消重复的选中,然后再添加!</source>
        <translation>Среди отмеченных сигналов есть повторы. Снимите отметку с повторов и добавьте снова!</translation>
    </message>
    <message>
        <source>IPC信号源URL不合法</source>
        <translation>Недопустимый URL источника IP-камеры</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Не удалось сохранить</translation>
    </message>
    <message>
        <source>打开信号源文件</source>
        <translation>Открыть файл источников</translation>
    </message>
    <message>
        <source>文件格式不正确!</source>
        <translation>Неверный формат файла!</translation>
    </message>
    <message>
        <source>文件中的摄像机多于%1个,只导入了前%2个</source>
        <translation>В файле больше %1 камер; импортированы только первые %2</translation>
    </message>
    <message>
        <source>data error exists in row %d column %d, it is not rstp</source>
        <translation>Ошибка данных в строке %d, столбце %d: это не адрес RTSP</translation>
    </message>
    <message>
        <source>data error exists in row %d column %d</source>
        <translation>Ошибка данных в строке %d, столбце %d</translation>
    </message>
    <message>
        <source>码流无法打开</source>
        <translation>Поток не открылся</translation>
    </message>
    <message>
        <source>以下摄像机接受了用户名和密码,但码流无法打开:
%1</source>
        <translation>Эти камеры приняли имя пользователя и пароль, но их поток не открылся:
%1</translation>
    </message>
</context>
<context>
    <name>IRDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>载波</source>
        <translation>Несущая</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Данные</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>学习</source>
        <translation>Обучение</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>Тест</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>IR设置</source>
        <translation>Настройки IR</translation>
    </message>
    <message>
        <source>发送成功</source>
        <translation>Успешно отправлено</translation>
    </message>
    <message>
        <source>发送失败：%1个数据包未能发出</source>
        <translation>Ошибка отправки: не отправлено пакетов: %1</translation>
    </message>
    <message>
        <source>%1个红外配置没有数据，未发送</source>
        <translation>ИК-кодов без данных (не отправлены): %1</translation>
    </message>
</context>
<context>
    <name>IRLeanWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>设备IP</source>
        <translation>IP устройства</translation>
    </message>
    <message>
        <source>按键码值(HEX)</source>
        <translation>Код клавиши (HEX)</translation>
    </message>
    <message>
        <source>开始学习</source>
        <translation>Начать обучение</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>Завершить</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>状态：</source>
        <translation>Состояние:</translation>
    </message>
    <message>
        <source>设备离线</source>
        <translation>Устройство не в сети</translation>
    </message>
    <message>
        <source>设备已连接</source>
        <translation>Устройство подключено</translation>
    </message>
    <message>
        <source>设备断开</source>
        <translation>Устройство отключено</translation>
    </message>
</context>
<context>
    <name>InitDataWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>初始化配置</source>
        <translation>Начальная настройка</translation>
    </message>
    <message>
        <source>初始化数据</source>
        <translation>Восстановить данные</translation>
    </message>
    <message>
        <source>开启上传服务</source>
        <translation>Запустить приём</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>默认配置不存在</source>
        <translation>Настройки по умолчанию отсутствуют</translation>
    </message>
    <message>
        <source>初始化默认配置失败!</source>
        <translation>Не удалось восстановить настройки по умолчанию!</translation>
    </message>
    <message>
        <source>初始化默认配置成功!</source>
        <translation>Настройки по умолчанию восстановлены!</translation>
    </message>
    <message>
        <source>文件已经存在，是否删除原来文件，继续恢复默认文件?</source>
        <translation>Файлы уже существуют. Удалить их и восстановить файлы по умолчанию?</translation>
    </message>
    <message>
        <source>初始化成功!</source>
        <translation>Восстановлено!</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
</context>
<context>
    <name>InitDlg</name>
    <message>
        <source>初始化配置</source>
        <translation>Начальная настройка</translation>
    </message>
</context>
<context>
    <name>InputLengthGuard</name>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>密码最多16个字符，多出的字符已去掉!</source>
        <translation>Пароль — не более 16 символов; лишние символы удалены!</translation>
    </message>
</context>
<context>
    <name>IpcUserDlg</name>
    <message>
        <source>批量密码</source>
        <translation>Пароли</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>Логин</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>用户名和密码不能为空!</source>
        <translation>Имя пользователя и пароль не могут быть пустыми!</translation>
    </message>
    <message>
        <source>用户名不能超过31个字节</source>
        <translation>Имя пользователя не может быть длиннее 31 байта</translation>
    </message>
    <message>
        <source>密码不能超过31个字节</source>
        <translation>Пароль не может быть длиннее 31 байта</translation>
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
        <translation>Имя</translation>
    </message>
    <message>
        <source>排序</source>
        <translation>Порядок</translation>
    </message>
    <message>
        <source>载波频率</source>
        <translation>Частота несущей</translation>
    </message>
    <message>
        <source>数据(HEX)</source>
        <translation>Данные (HEX)</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation>Имя не может быть пустым</translation>
    </message>
    <message>
        <source>名称过长，最多255字节</source>
        <translation>Имя слишком длинное: не более 255 байт</translation>
    </message>
    <message>
        <source>数据(HEX)只能是以空格分隔的十六进制字节，例如 01 A2 FF</source>
        <translation>Данные (HEX) могут содержать только шестнадцатеричные байты через пробел, например 01 A2 FF</translation>
    </message>
    <message>
        <source>数据(HEX)过长，最多1023个字符</source>
        <translation>Данные (HEX) слишком длинные: не более 1023 символов</translation>
    </message>
    <message>
        <source>载波频率必须是%1到%2之间的整数</source>
        <translation>Несущая частота должна быть целым числом от %1 до %2</translation>
    </message>
    <message>
        <source>红外码</source>
        <translation>ИК-код</translation>
    </message>
</context>
<context>
    <name>IrLearnFormDlg</name>
    <message>
        <source>设备IP</source>
        <translation>IP устройства</translation>
    </message>
    <message>
        <source>载波</source>
        <translation>Несущая</translation>
    </message>
    <message>
        <source>按键码值(HEX)</source>
        <translation>Код клавиши (HEX)</translation>
    </message>
    <message>
        <source>开始学习</source>
        <translation>Начать обучение</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>Завершить</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>状态：</source>
        <translation>Состояние:</translation>
    </message>
    <message>
        <source>设备离线</source>
        <translation>Устройство не в сети</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>设备已连接</source>
        <translation>Устройство подключено</translation>
    </message>
    <message>
        <source>设备断开</source>
        <translation>Устройство отключено</translation>
    </message>
    <message>
        <source>红外学习</source>
        <translation>Обучение ИК</translation>
    </message>
</context>
<context>
    <name>IrLibraryDlg</name>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>红外配置保存失败</source>
        <translation>Не удалось сохранить конфигурацию IR</translation>
    </message>
    <message>
        <source>请勾选一个红外配置</source>
        <translation>Отметьте одну конфигурацию IR</translation>
    </message>
    <message>
        <source>%1个红外配置未能删除</source>
        <translation>Не удалось удалить конфигураций IR: %1</translation>
    </message>
    <message>
        <source>请勾选一个设备和一个红外配置</source>
        <translation>Отметьте одно устройство и одну конфигурацию IR</translation>
    </message>
    <message>
        <source>请至少勾选一个设备</source>
        <translation>Отметьте хотя бы одно устройство</translation>
    </message>
    <message>
        <source>请至少勾选一个红外配置</source>
        <translation>Отметьте хотя бы одну конфигурацию IR</translation>
    </message>
    <message>
        <source>发送成功</source>
        <translation>Успешно отправлено</translation>
    </message>
    <message>
        <source>未学习到红外码，未保存</source>
        <translation>ИК-код не получен; ничего не сохранено</translation>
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
        <translation>Уровни</translation>
    </message>
    <message>
        <source>通知</source>
        <translation>Уведомление</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>时间段筛选</source>
        <translation>Период</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>Конец</translation>
    </message>
    <message>
        <source>显示筛选日志</source>
        <translation>Показать по фильтру</translation>
    </message>
    <message>
        <source>显示所有</source>
        <translation>Показать все</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>Удалить записи</translation>
    </message>
    <message>
        <source>没有定义</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>级别</source>
        <translation>Уровень</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>消息</source>
        <translation>Сообщение</translation>
    </message>
</context>
<context>
    <name>LoginDlg</name>
    <message>
        <source>用户登录</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Уведомление</translation>
    </message>
    <message>
        <source>正在同步节点数据，请稍后！</source>
        <translation>Синхронизация данных узла, подождите!</translation>
    </message>
    <message>
        <source>更新数据成功</source>
        <translation>Данные обновлены</translation>
    </message>
    <message>
        <source>账户或密码不正确!</source>
        <translation>Неверное имя пользователя или пароль!</translation>
    </message>
    <message>
        <source>用户名不能为空!</source>
        <translation>Имя пользователя не может быть пустым!</translation>
    </message>
    <message>
        <source>密码不能为空!</source>
        <translation>Пароль не может быть пустым!</translation>
    </message>
    <message>
        <source>admin尚未设置密码，是否将输入的密码设为admin密码?</source>
        <translation>У admin ещё нет пароля. Сделать введённый пароль паролем admin?</translation>
    </message>
    <message>
        <source>用户名前后不能有空格!</source>
        <translation>Имя пользователя не может начинаться или кончаться пробелом!</translation>
    </message>
    <message>
        <source>密码过长: 最多16个字符!</source>
        <translation>Пароль слишком длинный: не больше 16 символов!</translation>
    </message>
    <message>
        <source>密码过长: 最多16个字节 (中文字符每个3个字节)!</source>
        <translation>Пароль слишком длинный: не больше 16 байт (3 на китайский иероглиф)!</translation>
    </message>
    <message>
        <source>记住的密码已失效，请输入密码!</source>
        <translation>Запомненный пароль больше не действует: введите пароль!</translation>
    </message>
    <message>
        <source>请再次输入admin密码:</source>
        <translation>Введите пароль admin ещё раз:</translation>
    </message>
    <message>
        <source>两次输入的密码不一致，admin密码未设置!</source>
        <translation>Пароли не совпадают: пароль admin не задан!</translation>
    </message>
    <message>
        <source>正在取消同步…</source>
        <translation>Отмена синхронизации…</translation>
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
        <translation>Пользователь: </translation>
    </message>
    <message>
        <source>密    码: </source>
        <translation>Пароль: </translation>
    </message>
    <message>
        <source>本机通信IP: </source>
        <translation>Локальный IP: </translation>
    </message>
    <message>
        <source>Language: </source>
        <translation>Язык: </translation>
    </message>
    <message>
        <source>记住密码</source>
        <translation>Запомнить пароль</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>已记住密码</source>
        <translation>Пароль запомнен</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>场所</source>
        <translation>Места</translation>
    </message>
    <message>
        <source>请选择场所</source>
        <translation>Выберите место</translation>
    </message>
    <message>
        <source>系统配置</source>
        <translation>Настройка системы</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Предыдущая страница</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Следующая страница</translation>
    </message>
    <message>
        <source>场所_1</source>
        <translation>Место_1</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>相应的找不到页面配置文件</source>
        <translation>Файл настройки страниц не найден</translation>
    </message>
</context>
<context>
    <name>MarkDlg</name>
    <message>
        <source>标注</source>
        <translation>Метка</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>字体大小</source>
        <translation>Размер шрифта</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>文字颜色</source>
        <translation>Цвет текста</translation>
    </message>
    <message>
        <source>背景颜色</source>
        <translation>Цвет фона</translation>
    </message>
    <message>
        <source>透明背景</source>
        <translation>Прозрачный фон</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>文字颜色须为#AARRGGBB</source>
        <translation>Цвет текста должен быть #AARRGGBB</translation>
    </message>
    <message>
        <source>背景颜色须为#AARRGGBB</source>
        <translation>Цвет фона должен быть #AARRGGBB</translation>
    </message>
</context>
<context>
    <name>Matrix</name>
    <message>
        <source>上一页</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>矩阵节点不存在，请绑定矩阵节点</source>
        <translation>У матрицы нет выходов; привяжите выходы матрицы</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>操作过快</source>
        <translation>Слишком быстро</translation>
    </message>
    <message>
        <source>设置失败</source>
        <translation>Ошибка настройки</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Настройка выполнена</translation>
    </message>
</context>
<context>
    <name>MatrixBackgroundDlg</name>
    <message>
        <source>选择图片</source>
        <translation>Выбрать изображение</translation>
    </message>
    <message>
        <source>清除底图</source>
        <translation>Убрать фон</translation>
    </message>
    <message>
        <source>底图设置</source>
        <translation>Настройки фона</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP-адрес</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>底图</source>
        <translation>Фон</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>图片 (*.png *.jpg *.jpeg *.bmp)</source>
        <translation>Изображения (*.png *.jpg *.jpeg *.bmp)</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>图片保存失败</source>
        <translation>Не удалось сохранить изображение</translation>
    </message>
</context>
<context>
    <name>MatrixScreen</name>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>开窗数量超过上限</source>
        <translation>Слишком много окон на выходе</translation>
    </message>
    <message>
        <source>禁止叠加</source>
        <translation>Окна не должны перекрываться</translation>
    </message>
    <message>
        <source>超过开窗能力上限</source>
        <translation>Выход не сможет декодировать столько</translation>
    </message>
    <message>
        <source>未选择信号源！</source>
        <translation>Источник сигнала не выбран!</translation>
    </message>
    <message>
        <source>信号源不存在(%1)</source>
        <translation>Источник отсутствует (%1)</translation>
    </message>
    <message>
        <source>信号源不存在</source>
        <translation>Источник отсутствует</translation>
    </message>
    <message>
        <source>输出%1没有分辨率(宽或高为0)，无法开窗；请先在输出设备中设置它的分辨率</source>
        <translation>У выхода %1 нет разрешения (ширина или высота 0), окно не открыть; сначала задайте разрешение в устройствах вывода</translation>
    </message>
    <message>
        <source>起点不在该输出的任何分屏格子内，无法开窗</source>
        <translation>Начало не попадает ни в одну ячейку сетки выхода, окно не открыть</translation>
    </message>
</context>
<context>
    <name>MdiControlIRSelection</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
</context>
<context>
    <name>MdiControlIrFormDlg</name>
    <message>
        <source>红外码</source>
        <translation>IR-код</translation>
    </message>
</context>
<context>
    <name>MidControlDevParamDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>信息</source>
        <translation>Информация</translation>
    </message>
    <message>
        <source>硬件版本</source>
        <translation>Версия оборудования</translation>
    </message>
    <message>
        <source>软件版本</source>
        <translation>Версия ПО</translation>
    </message>
    <message>
        <source>232</source>
        <translation>232</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Последовательный порт</translation>
    </message>
    <message>
        <source>奇偶校验位</source>
        <translation>Чётность</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Стоповые биты</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Биты данных</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>UDP透传接收端口</source>
        <translation>UDP-порт приёма транзита</translation>
    </message>
    <message>
        <source>转发目标IP</source>
        <translation>Целевой IP пересылки</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Обновить</translation>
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
        <translation>TCP-порт обучения</translation>
    </message>
    <message>
        <source>IR-OUT</source>
        <translation>IR-OUT</translation>
    </message>
    <message>
        <source>红外管理</source>
        <translation>Управление IR</translation>
    </message>
    <message>
        <source>继电器</source>
        <translation>Реле</translation>
    </message>
    <message>
        <source>断开</source>
        <translation>Разомкнуто</translation>
    </message>
    <message>
        <source>闭合</source>
        <translation>Замкнуто</translation>
    </message>
    <message>
        <source>IO</source>
        <translation>IO</translation>
    </message>
    <message>
        <source>输出</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>高</source>
        <translation>Высокий</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Низкий</translation>
    </message>
    <message>
        <source>中控设置</source>
        <translation>Настройки центрального управления</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>转发目标IP不合法!</source>
        <translation>Недопустимый целевой IP пересылки!</translation>
    </message>
    <message>
        <source>转发目标端口不合法!</source>
        <translation>Недопустимый целевой порт пересылки!</translation>
    </message>
</context>
<context>
    <name>MidControlIRDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>IR设置</source>
        <translation>Настройки IR</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>学习</source>
        <translation>Обучение</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>载波</source>
        <translation>Несущая</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Данные</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>Тест</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>发送失败：%1个数据包未能发出</source>
        <translation>Ошибка отправки: не отправлено пакетов: %1</translation>
    </message>
    <message>
        <source>勾选的红外配置都没有数据，未发送任何内容</source>
        <translation>Ни в одной отмеченной конфигурации IR нет данных; ничего не отправлено</translation>
    </message>
    <message>
        <source>发送成功</source>
        <translation>Успешно отправлено</translation>
    </message>
    <message>
        <source>学习到的红外码过长（最多1023个字符），未保存</source>
        <translation>Изученный IR-код слишком длинный (не более 1023 символов); не сохранён</translation>
    </message>
</context>
<context>
    <name>ModelParamDlg</name>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>%1不是有效的IPv4地址!</source>
        <translation>%1: недопустимый адрес IPv4!</translation>
    </message>
    <message>
        <source>%1的端口必须是0到65535之间的数字!</source>
        <translation>Порт для «%1» должен быть числом от 0 до 65535!</translation>
    </message>
    <message>
        <source>设置内容过长，设备无法接收，未发送任何设置</source>
        <translation>Настройки слишком длинные для устройства; ничего не отправлено</translation>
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
    <name>NewPlanFrame</name>
    <message>
        <source>所有场景</source>
        <translation>Все сцены</translation>
    </message>
    <message>
        <source>添加&gt;&gt;</source>
        <translation>Добавить &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt;删除</source>
        <translation>&lt;&lt; Убрать</translation>
    </message>
    <message>
        <source>轮询场景</source>
        <translation>Сцены опроса</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>№</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>场景时间(s)</source>
        <translation>Время (с)</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>轮询列表</source>
        <translation>Планы опроса</translation>
    </message>
    <message>
        <source>选中轮询场景</source>
        <translation>Сцены выбранного плана</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Действие</translation>
    </message>
    <message>
        <source>轮询_</source>
        <translation>Опрос_</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>输入不能为空！</source>
        <translation>значение не может быть пустым!</translation>
    </message>
    <message>
        <source>输入内容不合法！</source>
        <translation>недопустимое значение!</translation>
    </message>
    <message>
        <source>时间不能小于</source>
        <translation>Время не может быть меньше </translation>
    </message>
    <message>
        <source>时间不能大于</source>
        <translation>Время не может быть больше </translation>
    </message>
    <message>
        <source>轮询编号不能重复!</source>
        <translation>Номер плана уже занят!</translation>
    </message>
    <message>
        <source>轮询名称不能重复!</source>
        <translation>Имя плана уже занято!</translation>
    </message>
    <message>
        <source>轮询编号不能为空!</source>
        <translation>Номер плана не может быть пустым!</translation>
    </message>
    <message>
        <source>轮询名称不能为空!</source>
        <translation>Имя плана не может быть пустым!</translation>
    </message>
    <message>
        <source>轮询超出数量!</source>
        <translation>Слишком много планов опроса!</translation>
    </message>
    <message>
        <source>未添加任何场景，无效添加。</source>
        <translation>Не добавлено ни одной сцены; ничего не сохранено.</translation>
    </message>
    <message>
        <source>轮询场景不能超过100个!</source>
        <translation>План может содержать не более 100 сцен!</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Не удалось сохранить</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Не удалось удалить</translation>
    </message>
    <message>
        <source>修改不成功：轮询名称重复！</source>
        <translation>Не переименовано: имя плана уже занято!</translation>
    </message>
    <message>
        <source>轮询名称不能超过63个字节!</source>
        <translation>Имя плана не может быть длиннее 63 байт!</translation>
    </message>
    <message>
        <source>轮询编号必须是0到99之间的整数!</source>
        <translation>Номер плана должен быть целым числом от 0 до 99!</translation>
    </message>
</context>
<context>
    <name>NewSceneFrame</name>
    <message>
        <source>编号</source>
        <translation>№</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>音频</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>场景列表</source>
        <translation>Список сцен</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Вверх</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Вниз</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Действие</translation>
    </message>
    <message>
        <source>场景_</source>
        <translation>Сцена_</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Вызвать</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>场景编号不能重复!</source>
        <translation>Номер сцены уже занят!</translation>
    </message>
    <message>
        <source>场景名称不能重复!</source>
        <translation>Имя сцены уже занято!</translation>
    </message>
    <message>
        <source>场景编号不能为空!</source>
        <translation>Номер сцены не может быть пустым!</translation>
    </message>
    <message>
        <source>场景名称不能为空!</source>
        <translation>Имя сцены не может быть пустым!</translation>
    </message>
    <message>
        <source>场景存在轮询中,先删除轮询再删除场景!</source>
        <translation>Сцена используется планом опроса. Сначала удалите план, затем сцену!</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Не удалось сохранить</translation>
    </message>
    <message>
        <source>修改不成功：场景名称重复！</source>
        <translation>Не переименовано: имя сцены уже занято!</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Не удалось удалить</translation>
    </message>
    <message>
        <source>确定要将所有场景应用下发到节点吗？</source>
        <translation>Применить все сцены на узлах?</translation>
    </message>
    <message>
        <source>场景名称不能超过63个字节!</source>
        <translation>Имя сцены не может быть длиннее 63 байт!</translation>
    </message>
    <message>
        <source>场景编号必须是0到99之间的整数!</source>
        <translation>Номер сцены должен быть целым числом от 0 до 99!</translation>
    </message>
</context>
<context>
    <name>NodeBindingDlg</name>
    <message>
        <source>取消绑定</source>
        <translation>Отвязать</translation>
    </message>
    <message>
        <source>是否取消该屏组的所有绑定的节点？</source>
        <translation>Отвязать все узлы, привязанные к этой группе экранов?</translation>
    </message>
</context>
<context>
    <name>NodeTablesDlg</name>
    <message>
        <source>在线</source>
        <translation>В сети</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>Не в сети</translation>
    </message>
    <message>
        <source>已绑定</source>
        <translation>Привязан</translation>
    </message>
    <message>
        <source>空闲</source>
        <translation>Свободен</translation>
    </message>
</context>
<context>
    <name>OutputList</name>
    <message>
        <source>全选</source>
        <translation>Все</translation>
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
        <translation>Форма</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>手动添加</source>
        <translation>Вручную</translation>
    </message>
    <message>
        <source>输出设备节点</source>
        <translation>Найденные устройства вывода</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>所有输出节点</source>
        <translation>Все узлы вывода</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>№</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP-адрес</translation>
    </message>
    <message>
        <source>设备名称</source>
        <translation>Имя устройства</translation>
    </message>
    <message>
        <source>输出分辨率</source>
        <translation>Разрешение вывода</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>设备ID有重复的.请先回到设备管理的页修改设备ID，然后再添加!</source>
        <translation>ID устройств повторяются. Измените ID на странице управления устройствами, затем добавьте снова!</translation>
    </message>
    <message>
        <source>输出节点保存失败</source>
        <translation>Не удалось сохранить узлы вывода</translation>
    </message>
    <message>
        <source>确定删除吗?</source>
        <translation>Удалить? Вы уверены?</translation>
    </message>
    <message>
        <source>删除失败：%1</source>
        <translation>Не удалось удалить: %1</translation>
    </message>
</context>
<context>
    <name>PageWidget</name>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>当前处于预布局模式，请先退出先</source>
        <translation>Включён режим предварительной раскладки; сначала выйдите из него</translation>
    </message>
    <message>
        <source>矩阵不支持</source>
        <translation>Для матрицы не поддерживается</translation>
    </message>
    <message>
        <source>请选择信号源或者窗口</source>
        <translation>Выберите источник сигнала или окно</translation>
    </message>
    <message>
        <source>裁剪</source>
        <translation>Обрезка</translation>
    </message>
    <message>
        <source>此页面要启动以下程序，是否允许？
%1</source>
        <translation>Эта страница хочет запустить следующую программу. Разрешить?
%1</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>矩阵不支持字幕</source>
        <translation>Матрица не поддерживает субтитры</translation>
    </message>
    <message>
        <source>该节点类型不支持字幕</source>
        <translation>Этот тип узла не поддерживает субтитры</translation>
    </message>
    <message>
        <source>矩阵不支持标注</source>
        <translation>Матрица не поддерживает баннеры</translation>
    </message>
    <message>
        <source>该节点类型不支持标注</source>
        <translation>Этот тип узла не поддерживает баннеры</translation>
    </message>
    <message>
        <source>该节点类型不支持底图</source>
        <translation>Этот тип узла не поддерживает фоновые изображения</translation>
    </message>
    <message>
        <source>请选择的PPT窗口</source>
        <translation>Выберите окно презентации</translation>
    </message>
    <message>
        <source>请选择的PPT信号</source>
        <translation>Выберите источник презентации</translation>
    </message>
    <message>
        <source>选择的窗口不是PPT</source>
        <translation>В выбранном окне нет презентации</translation>
    </message>
    <message>
        <source>选择的信号不是PPT</source>
        <translation>Выбранный источник не является презентацией</translation>
    </message>
    <message>
        <source>请选择的视频文件窗口</source>
        <translation>Выберите окно видеофайла</translation>
    </message>
    <message>
        <source>选择的窗口不是视频文件</source>
        <translation>В выбранном окне нет видеофайла</translation>
    </message>
    <message>
        <source>大屏不存在</source>
        <translation>Стена не существует</translation>
    </message>
    <message>
        <source>请选择的摄像头窗口</source>
        <translation>Выберите окно камеры</translation>
    </message>
    <message>
        <source>选择的窗口不是摄像头</source>
        <translation>Выбранное окно — не камера</translation>
    </message>
    <message>
        <source>请选择的摄像头信号</source>
        <translation>Выберите сигнал камеры</translation>
    </message>
    <message>
        <source>选择的信号不是摄像头</source>
        <translation>Выбранный сигнал — не камера</translation>
    </message>
    <message>
        <source>请选择的窗口</source>
        <translation>Выберите окно</translation>
    </message>
    <message>
        <source>信号不支持Kvm</source>
        <translation>Сигнал не поддерживает KVM</translation>
    </message>
    <message>
        <source>页面文件无法读取：%1</source>
        <translation>Не удаётся прочитать файл страницы: %1</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>此屏组不支持调用预布局</source>
        <translation>Вызов предварительной раскладки на этой стене недоступен</translation>
    </message>
</context>
<context>
    <name>PicLevelSetDlg</name>
    <message>
        <source>设置图像清晰度</source>
        <translation>Качество изображения</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Низкое</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Среднее</translation>
    </message>
    <message>
        <source>高</source>
        <translation>Высокое</translation>
    </message>
</context>
<context>
    <name>PixelField</name>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>%1必须是%2到%3之间的整数!</source>
        <translation>%1: нужно целое число от %2 до %3!</translation>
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
        <translation>Видеостены</translation>
    </message>
    <message>
        <source>管理矩阵组</source>
        <translation>Группы матриц</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>大屏列表</source>
        <translation>Список стен</translation>
    </message>
    <message>
        <source>添加 &gt;&gt;</source>
        <translation>Добавить &gt;&gt;</translation>
    </message>
    <message>
        <source>新增场所</source>
        <translation>Новое место</translation>
    </message>
    <message>
        <source>场所管理</source>
        <translation>Источники мест</translation>
    </message>
    <message>
        <source>场所</source>
        <translation>Место</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>拼接屏</source>
        <translation>Видеостена</translation>
    </message>
    <message>
        <source>矩阵</source>
        <translation>Матрица</translation>
    </message>
    <message>
        <source>请先选择场所，然后再添加。</source>
        <translation>Сначала выберите место, затем добавляйте.</translation>
    </message>
    <message>
        <source>大屏不存在，请检查数据是否正常！</source>
        <translation>Стена не существует; проверьте данные!</translation>
    </message>
    <message>
        <source>大屏已经有所属场所，无法把一个大屏分配到多个场所！</source>
        <translation>Стена уже принадлежит месту; стену нельзя назначить нескольким местам!</translation>
    </message>
    <message>
        <source>没有选中相应场所</source>
        <translation>Место не выбрано</translation>
    </message>
    <message>
        <source>确定删除吗?</source>
        <translation>Удалить?</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Не удалось сохранить</translation>
    </message>
    <message>
        <source>场所名称不能为空</source>
        <translation>Имя места не может быть пустым</translation>
    </message>
    <message>
        <source>场所名称&quot;%1&quot;已被另一个场所使用</source>
        <translation>Имя места «%1» уже занято другим местом</translation>
    </message>
    <message>
        <source>场所名称不能超过%1个字节</source>
        <translation>Имя места не может быть длиннее %1 байт</translation>
    </message>
    <message>
        <source>删除失败：%1</source>
        <translation>Не удалось удалить: %1</translation>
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
        <translation>Список мест</translation>
    </message>
    <message>
        <source>场所管理</source>
        <translation>Источники мест</translation>
    </message>
    <message>
        <source>可控信源和信源分组</source>
        <translation>Доступные источники и группы</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>信号列表</source>
        <translation>Список сигналов</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>Операция не удалась</translation>
    </message>
</context>
<context>
    <name>PollOpsWidget</name>
    <message>
        <source>启动</source>
        <translation>Запуск</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Стоп</translation>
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
        <translation>Строки</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Столбцы</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>添加布局</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>清屏</source>
        <translation>Очистить</translation>
    </message>
</context>
<context>
    <name>PopPageWidget</name>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>弹窗不支持跳转</source>
        <translation>Всплывающая страница не поддерживает переходы</translation>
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
        <translation>Подсказка</translation>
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
        <translation>Устройства</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Включено</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>定时任务</source>
        <translation>Задания по расписанию</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Не удалось сохранить</translation>
    </message>
    <message>
        <source>请勾选一个配置</source>
        <translation>Отметьте одно задание</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Не удалось удалить</translation>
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
        <translation>Имя</translation>
    </message>
    <message>
        <source>排序</source>
        <translation>Порядок</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>月份</source>
        <translation>Месяцы</translation>
    </message>
    <message>
        <source>一月</source>
        <translation>Январь</translation>
    </message>
    <message>
        <source>二月</source>
        <translation>Февраль</translation>
    </message>
    <message>
        <source>三月</source>
        <translation>Март</translation>
    </message>
    <message>
        <source>四月</source>
        <translation>Апрель</translation>
    </message>
    <message>
        <source>五月</source>
        <translation>Май</translation>
    </message>
    <message>
        <source>六月</source>
        <translation>Июнь</translation>
    </message>
    <message>
        <source>七月</source>
        <translation>Июль</translation>
    </message>
    <message>
        <source>八月</source>
        <translation>Август</translation>
    </message>
    <message>
        <source>九月</source>
        <translation>Сентябрь</translation>
    </message>
    <message>
        <source>十月</source>
        <translation>Октябрь</translation>
    </message>
    <message>
        <source>十一月</source>
        <translation>Ноябрь</translation>
    </message>
    <message>
        <source>十二月</source>
        <translation>Декабрь</translation>
    </message>
    <message>
        <source>星期</source>
        <translation>Дни недели</translation>
    </message>
    <message>
        <source>星期一</source>
        <translation>Понедельник</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation>Вторник</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation>Среда</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation>Четверг</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation>Пятница</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation>Суббота</translation>
    </message>
    <message>
        <source>星期日</source>
        <translation>Воскресенье</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>:</source>
        <translation>:</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Включено</translation>
    </message>
    <message>
        <source>IP列表</source>
        <translation>Список IP</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>周</source>
        <translation>Еженедельно</translation>
    </message>
    <message>
        <source>月</source>
        <translation>Ежемесячно</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation>Имя не может быть пустым</translation>
    </message>
    <message>
        <source>请至少选择一个星期</source>
        <translation>Выберите хотя бы один день недели</translation>
    </message>
    <message>
        <source>IP列表中的“%1”不是IPv4地址</source>
        <translation>«%1» в списке IP не является адресом IPv4</translation>
    </message>
    <message>
        <source>定时任务</source>
        <translation>Задание по расписанию</translation>
    </message>
</context>
<context>
    <name>PreLayoutMatrixScreen</name>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>开窗数量超过上限</source>
        <translation>Слишком много окон на выходе</translation>
    </message>
    <message>
        <source>禁止叠加</source>
        <translation>Окна не должны перекрываться</translation>
    </message>
    <message>
        <source>超过开窗能力上限</source>
        <translation>Выход не сможет декодировать столько</translation>
    </message>
    <message>
        <source>未选择信号源！</source>
        <translation>Источник сигнала не выбран!</translation>
    </message>
</context>
<context>
    <name>PreLayoutPreviewFrame</name>
    <message>
        <source>上一页</source>
        <translation>Предыдущая страница</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Следующая страница</translation>
    </message>
</context>
<context>
    <name>PreLayoutScreen</name>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>窗口宽度不能为0,窗口非法！</source>
        <translation>Ширина окна не может быть 0: окно недопустимо!</translation>
    </message>
    <message>
        <source>开窗数量超过上限</source>
        <translation>Открыто слишком много окон</translation>
    </message>
    <message>
        <source>禁止叠加</source>
        <translation>Наложение окон запрещено</translation>
    </message>
    <message>
        <source>窗口大小不能为空</source>
        <translation>Размер окна не может быть пустым</translation>
    </message>
    <message>
        <source>超过开窗能力上限</source>
        <translation>Превышена возможность открытия окон</translation>
    </message>
    <message>
        <source>替换失败，替换后单节点窗口信源大小须大于64</source>
        <translation>Замена не удалась: после замены часть источника на одном узле должна быть больше 64</translation>
    </message>
    <message>
        <source>无法叠加！</source>
        <translation>Наложение невозможно!</translation>
    </message>
    <message>
        <source>窗口大小不能是0!</source>
        <translation>Размер окна не может быть 0!</translation>
    </message>
    <message>
        <source>窗口不存在</source>
        <translation>Окно не существует</translation>
    </message>
    <message>
        <source>窗口无法叠加，请先关闭其他窗口再进行双击放大!</source>
        <translation>Окна не могут перекрываться: закройте другие окна, прежде чем увеличивать двойным щелчком!</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>не в сети</translation>
    </message>
</context>
<context>
    <name>PreLayoutWidget</name>
    <message>
        <source>预布局</source>
        <translation>Предварительная раскладка</translation>
    </message>
    <message>
        <source>信号预览</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>信号分组</source>
        <translation>Группы</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>提交</source>
        <translation>Применить</translation>
    </message>
</context>
<context>
    <name>PreviewItemWidget</name>
    <message>
        <source>无信号</source>
        <translation>Нет сигнала</translation>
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
    <name>ProjectPackageCodec</name>
    <message>
        <source>文件包不含文件（数量 %1）</source>
        <translation>В пакете нет файлов (количество %1)</translation>
    </message>
    <message>
        <source>文件包大小 %1 容纳不下 %2 个文件</source>
        <translation>Размер пакета %1 не вмещает %2 файлов</translation>
    </message>
    <message>
        <source>文件名没有结束符</source>
        <translation>У имени файла нет конца</translation>
    </message>
    <message>
        <source>文件 %1 的长度为负数</source>
        <translation>У файла %1 отрицательная длина</translation>
    </message>
</context>
<context>
    <name>ProjectPackageReader</name>
    <message>
        <source>最后一个文件之后还有 %1 字节</source>
        <translation>После последнего файла ещё %1 байт</translation>
    </message>
    <message>
        <source>文件包在第 %1 个文件之前结束</source>
        <translation>Пакет кончается перед файлом %1</translation>
    </message>
    <message>
        <source>文件包过大（%1 字节，上限 %2）</source>
        <translation>Пакет слишком велик (%1 байт, не более %2)</translation>
    </message>
    <message>
        <source>文件数量过多（%1，上限 %2）</source>
        <translation>Слишком много файлов (%1, не более %2)</translation>
    </message>
    <message>
        <source>文件 %1 超出文件包的末尾</source>
        <translation>Файл %1 выходит за конец пакета</translation>
    </message>
</context>
<context>
    <name>Q3DevParamDlg</name>
    <message>
        <source>外设控制设置</source>
        <translation>Настройки периферии</translation>
    </message>
    <message>
        <source>串口参数</source>
        <translation>Параметры последовательного порта</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Последовательный порт</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Биты данных</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Стоповые биты</translation>
    </message>
    <message>
        <source>奇偶校验位</source>
        <translation>Чётность</translation>
    </message>
    <message>
        <source>接收RS232选择</source>
        <translation>Выбор приёма RS232</translation>
    </message>
    <message>
        <source>转发地址设置</source>
        <translation>Адреса пересылки</translation>
    </message>
    <message>
        <source>IR目标IP</source>
        <translation>Целевой IP IR</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>RS485目标IP</source>
        <translation>Целевой IP RS485</translation>
    </message>
    <message>
        <source>RS232目标IP</source>
        <translation>Целевой IP RS232</translation>
    </message>
    <message>
        <source>IO1目标IP</source>
        <translation>Целевой IP IO1</translation>
    </message>
    <message>
        <source>IO2目标IP</source>
        <translation>Целевой IP IO2</translation>
    </message>
    <message>
        <source>本地接收端口</source>
        <translation>Локальные порты приёма</translation>
    </message>
    <message>
        <source>RS232接收UDP端口</source>
        <translation>UDP-порт приёма RS232</translation>
    </message>
    <message>
        <source>RS485接收UDP端口</source>
        <translation>UDP-порт приёма RS485</translation>
    </message>
    <message>
        <source>IR接收UDP端口</source>
        <translation>UDP-порт приёма IR</translation>
    </message>
    <message>
        <source>IR学习TCP端口</source>
        <translation>TCP-порт обучения IR</translation>
    </message>
    <message>
        <source>IO/继电器UDP端口</source>
        <translation>UDP-порт IO/реле</translation>
    </message>
    <message>
        <source>USB设置</source>
        <translation>Настройки USB</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>IO设置</source>
        <translation>Настройки IO</translation>
    </message>
    <message>
        <source>继电器设置</source>
        <translation>Настройки реле</translation>
    </message>
    <message>
        <source>IO/IR设置</source>
        <translation>Настройки IO/IR</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>更多设置</source>
        <translation>Другие настройки</translation>
    </message>
    <message>
        <source>IO%1设置</source>
        <translation>Настройки IO%1</translation>
    </message>
    <message>
        <source>继电器</source>
        <translation>Реле</translation>
    </message>
</context>
<context>
    <name>Q448DevParamDlg</name>
    <message>
        <source>外设控制设置</source>
        <translation>Настройки периферии</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>串口参数</source>
        <translation>Параметры последовательного порта</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Последовательный порт</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Биты данных</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Стоповые биты</translation>
    </message>
    <message>
        <source>奇偶校验位</source>
        <translation>Чётность</translation>
    </message>
    <message>
        <source>转发地址设置</source>
        <translation>Адреса пересылки</translation>
    </message>
    <message>
        <source>IR目标IP</source>
        <translation>Целевой IP IR</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>RS232目标IP</source>
        <translation>Целевой IP RS232</translation>
    </message>
    <message>
        <source>本地接收端口</source>
        <translation>Локальные порты приёма</translation>
    </message>
    <message>
        <source>RS232接收UDP端口</source>
        <translation>UDP-порт приёма RS232</translation>
    </message>
    <message>
        <source>IR接收UDP端口</source>
        <translation>UDP-порт приёма IR</translation>
    </message>
    <message>
        <source>IR学习TCP端口</source>
        <translation>TCP-порт обучения IR</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Обновить</translation>
    </message>
</context>
<context>
    <name>Q815DevParamDlg</name>
    <message>
        <source>外设控制设置</source>
        <translation>Настройки периферии</translation>
    </message>
    <message>
        <source>串口参数</source>
        <translation>Параметры последовательного порта</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Последовательный порт</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Биты данных</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Стоповые биты</translation>
    </message>
    <message>
        <source>奇偶校验位</source>
        <translation>Чётность</translation>
    </message>
    <message>
        <source>转发地址设置</source>
        <translation>Адреса пересылки</translation>
    </message>
    <message>
        <source>IR目标IP</source>
        <translation>Целевой IP IR</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>RS485目标IP</source>
        <translation>Целевой IP RS485</translation>
    </message>
    <message>
        <source>RS232目标IP</source>
        <translation>Целевой IP RS232</translation>
    </message>
    <message>
        <source>IO1目标IP</source>
        <translation>Целевой IP IO1</translation>
    </message>
    <message>
        <source>IO2目标IP</source>
        <translation>Целевой IP IO2</translation>
    </message>
    <message>
        <source>本地接收端口</source>
        <translation>Локальные порты приёма</translation>
    </message>
    <message>
        <source>RS232接收UDP端口</source>
        <translation>UDP-порт приёма RS232</translation>
    </message>
    <message>
        <source>RS485接收UDP端口</source>
        <translation>UDP-порт приёма RS485</translation>
    </message>
    <message>
        <source>IR接收UDP端口</source>
        <translation>UDP-порт приёма IR</translation>
    </message>
    <message>
        <source>IR学习TCP端口</source>
        <translation>TCP-порт обучения IR</translation>
    </message>
    <message>
        <source>IO/继电器UDP端口</source>
        <translation>UDP-порт IO/реле</translation>
    </message>
    <message>
        <source>USB设置</source>
        <translation>Настройки USB</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>继电器设置</source>
        <translation>Настройки реле</translation>
    </message>
    <message>
        <source>IO/IR设置</source>
        <translation>Настройки IO/IR</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>更多设置</source>
        <translation>Другие настройки</translation>
    </message>
    <message>
        <source>继电器</source>
        <translation>Реле</translation>
    </message>
</context>
<context>
    <name>RelayWidget</name>
    <message>
        <source>断开</source>
        <translation>Разомкнуто</translation>
    </message>
    <message>
        <source>闭合</source>
        <translation>Замкнуто</translation>
    </message>
</context>
<context>
    <name>ReplyWaitLabel</name>
    <message>
        <source>正在等待设备应答…</source>
        <translation>Ожидание ответа устройства…</translation>
    </message>
    <message>
        <source>设备未应答，所示内容并非读自设备</source>
        <translation>Устройство не ответило; показанное не прочитано с него</translation>
    </message>
    <message>
        <source>设备未应答，以下部分并非读自设备：%1</source>
        <translation>Устройство не ответило; не прочитано с него: %1</translation>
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
        <translation>ОК</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>调用场景: </source>
        <translation>Вызов сцены: </translation>
    </message>
</context>
<context>
    <name>ScenesWidget</name>
    <message>
        <source>添加场景</source>
        <translation>Добавить сцену</translation>
    </message>
    <message>
        <source>调用场景</source>
        <translation>Вызов сцены</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>Номер</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Название</translation>
    </message>
</context>
<context>
    <name>Screen</name>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>开窗数量超过上限</source>
        <translation>Превышено число окон</translation>
    </message>
    <message>
        <source>禁止叠加</source>
        <translation>Наложение окон запрещено</translation>
    </message>
    <message>
        <source>窗口大小不能为空</source>
        <translation>Размер окна не может быть пустым</translation>
    </message>
    <message>
        <source>超过开窗能力上限</source>
        <translation>Превышена возможность открытия окон</translation>
    </message>
    <message>
        <source>信源分辨率不能为空</source>
        <translation>Разрешение источника не может быть пустым</translation>
    </message>
    <message>
        <source>信源分辨率太小</source>
        <translation>Разрешение источника слишком мало</translation>
    </message>
    <message>
        <source>替换失败，替换后单节点窗口信源大小须大于64</source>
        <translation>Замена не удалась: часть окна на каждом узле должна показывать более 64 пикселей источника</translation>
    </message>
    <message>
        <source>窗口宽度不能为0,窗口非法！</source>
        <translation>Ширина окна не может быть 0: недопустимое окно!</translation>
    </message>
    <message>
        <source>无法叠加！</source>
        <translation>Окна не могут перекрываться!</translation>
    </message>
    <message>
        <source>窗口大小不能是0!</source>
        <translation>Размер окна не может быть 0!</translation>
    </message>
    <message>
        <source>窗口不存在</source>
        <translation>Окно не существует</translation>
    </message>
    <message>
        <source>窗口无法叠加，请先关闭其他窗口再进行双击放大!</source>
        <translation>Окна не могут перекрываться. Закройте другие окна перед увеличением двойным щелчком!</translation>
    </message>
    <message>
        <source>未选择信号源！</source>
        <translation>Источник сигнала не выбран!</translation>
    </message>
    <message>
        <source>操作过快</source>
        <translation>Слишком быстро</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Настройка выполнена</translation>
    </message>
    <message>
        <source>设置失败</source>
        <translation>Ошибка настройки</translation>
    </message>
</context>
<context>
    <name>ScreenButtonListFrame</name>
    <message>
        <source>Frame</source>
        <translation>Рамка</translation>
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
    <name>SelectLangDlg</name>
    <message>
        <source>Select Language</source>
        <translation>Выбор языка</translation>
    </message>
</context>
<context>
    <name>SelectLangWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>next</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>Select Language</source>
        <translation>Выбор языка</translation>
    </message>
</context>
<context>
    <name>SetSourceExtensionDlg</name>
    <message>
        <source>信号扩展屏设置</source>
        <translation>Настройки расширенного экрана</translation>
    </message>
    <message>
        <source>显示偏移位置(扩展屏)</source>
        <translation>Смещение отображения (расширенный экран)</translation>
    </message>
    <message>
        <source>坐标X</source>
        <translation>Координата X</translation>
    </message>
    <message>
        <source>坐标Y</source>
        <translation>Координата Y</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>坐标X和坐标Y不能为空!</source>
        <translation>Координаты X и Y не могут быть пустыми!</translation>
    </message>
</context>
<context>
    <name>SetSourceExtensionInfoDlg</name>
    <message>
        <source>信号扩展屏设置</source>
        <translation>Настройки расширенного экрана</translation>
    </message>
    <message>
        <source>信源关联属性</source>
        <translation>Связь источника</translation>
    </message>
    <message>
        <source>电脑IP</source>
        <translation>IP компьютера</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>IP地址不合法</source>
        <translation>Недопустимый IP-адрес</translation>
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
        <translation>Размер окна</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>窗口ID</source>
        <translation>ID окна</translation>
    </message>
    <message>
        <source>左边</source>
        <translation>Слева</translation>
    </message>
    <message>
        <source>上边</source>
        <translation>Сверху</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>添加窗口</source>
        <translation>Добавить окно</translation>
    </message>
    <message>
        <source>修改窗口</source>
        <translation>Изменить окно</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>所有位置参数必须是偶数</source>
        <translation>Все значения положения должны быть чётными</translation>
    </message>
    <message>
        <source>窗口太小</source>
        <translation>Окно слишком маленькое</translation>
    </message>
</context>
<context>
    <name>SourceCropForm</name>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>所有参数必须是偶数</source>
        <translation>Все значения должны быть чётными</translation>
    </message>
    <message>
        <source>裁剪比例过大</source>
        <translation>Слишком большая обрезка</translation>
    </message>
</context>
<context>
    <name>SourceCropPanel</name>
    <message>
        <source>信号源裁剪</source>
        <translation>Обрезка источника</translation>
    </message>
    <message>
        <source>上边</source>
        <translation>Сверху</translation>
    </message>
    <message>
        <source>下边</source>
        <translation>Снизу</translation>
    </message>
    <message>
        <source>左边</source>
        <translation>Слева</translation>
    </message>
    <message>
        <source>右边</source>
        <translation>Справа</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Сбросить</translation>
    </message>
</context>
<context>
    <name>SourceGroupTreeView</name>
    <message>
        <source>信号列表</source>
        <translation>Список сигналов</translation>
    </message>
    <message>
        <source>SS</source>
        <translation>SS</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>确定删除吗?</source>
        <translation>Удалить? Вы уверены?</translation>
    </message>
    <message>
        <source>该信源存在于屏组窗口，无法删除，请先移除屏组窗口!</source>
        <translation>Источник показан в окне видеостены и не может быть удалён. Сначала удалите окно!</translation>
    </message>
    <message>
        <source>该信源存在于屏组音频，无法删除，请先关闭屏组音频!</source>
        <translation>Источник звучит на видеостене и не может быть удалён. Сначала выключите звук!</translation>
    </message>
    <message>
        <source>该信源存在屏组场景，无法删除，请先移除屏组场景!</source>
        <translation>Источник входит в сцену видеостены и не может быть удалён. Сначала удалите сцену!</translation>
    </message>
    <message>
        <source>该信源存在于矩阵窗口，无法删除，请先移除矩阵窗口!</source>
        <translation>Источник показан в окне матрицы и не может быть удалён. Сначала удалите окно!</translation>
    </message>
    <message>
        <source>该信源存在于矩阵音频，无法删除，请先关闭矩阵音频!</source>
        <translation>Источник звучит на матрице и не может быть удалён. Сначала выключите звук!</translation>
    </message>
    <message>
        <source>该信源存在矩阵场景，无法删除，请先移除矩阵场景!</source>
        <translation>Источник входит в сцену матрицы и не может быть удалён. Сначала удалите сцену!</translation>
    </message>
    <message>
        <source>未定义分组_</source>
        <translation>Новая группа_</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Не удалось сохранить</translation>
    </message>
    <message>
        <source>该分组无法重命名</source>
        <translation>Эту группу нельзя переименовать</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>请输入名称</source>
        <translation>Введите имя</translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation>Имя не может быть пустым</translation>
    </message>
    <message>
        <source>名称不能超过63个字节</source>
        <translation>Имя не может быть длиннее 63 байт</translation>
    </message>
    <message>
        <source>分组无法移动</source>
        <translation>Группы нельзя перемещать</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Не удалось удалить</translation>
    </message>
    <message>
        <source>请勾选信号</source>
        <translation>Отметьте сигналы</translation>
    </message>
    <message>
        <source>请选择信号</source>
        <translation>Выберите сигнал</translation>
    </message>
</context>
<context>
    <name>SourceInfoDlg</name>
    <message>
        <source>信号属性</source>
        <translation>Свойства сигнала</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>帧率</source>
        <translation>Частота кадров</translation>
    </message>
    <message>
        <source>子码流宽度</source>
        <translation>Ширина доп. потока</translation>
    </message>
    <message>
        <source>子码流高度</source>
        <translation>Высота доп. потока</translation>
    </message>
    <message>
        <source>主码流URL</source>
        <translation>URL основного потока</translation>
    </message>
    <message>
        <source>子码流URL</source>
        <translation>URL доп. потока</translation>
    </message>
    <message>
        <source>rtsp主码流地址</source>
        <translation>RTSP основной поток</translation>
    </message>
    <message>
        <source>rtsp子码流地址</source>
        <translation>RTSP доп. поток</translation>
    </message>
    <message>
        <source>rtsp预览流地址</source>
        <translation>RTSP поток просмотра</translation>
    </message>
    <message>
        <source>主码流组播地址</source>
        <translation>Мультикаст основного потока</translation>
    </message>
    <message>
        <source>子码流组播地址</source>
        <translation>Мультикаст доп. потока</translation>
    </message>
    <message>
        <source>转发主码流组播地址</source>
        <translation>Мультикаст пересылки основного</translation>
    </message>
    <message>
        <source>转发子码流组播地址</source>
        <translation>Мультикаст пересылки доп.</translation>
    </message>
</context>
<context>
    <name>SourceManagerWidget</name>
    <message>
        <source>搜索</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>手动添加</source>
        <translation>Добавить вручную</translation>
    </message>
    <message>
        <source>输入裁剪</source>
        <translation>Обрезка входа</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>添加分组</source>
        <translation>Добавить группу</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Вверх</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Вниз</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Свойства</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>关联属性</source>
        <translation>Связанный ПК</translation>
    </message>
    <message>
        <source>添加轮询信号</source>
        <translation>Добавить опрос</translation>
    </message>
    <message>
        <source>添加屏组信号</source>
        <translation>Добавить стену</translation>
    </message>
    <message>
        <source>添加显卡拼接</source>
        <translation>Добавить GPU</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>№</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP-адрес</translation>
    </message>
    <message>
        <source>设备名称</source>
        <translation>Имя устройства</translation>
    </message>
    <message>
        <source>输入分辨率</source>
        <translation>Разрешение входа</translation>
    </message>
    <message>
        <source>编码分辨率</source>
        <translation>Разрешение кодирования</translation>
    </message>
    <message>
        <source>HDMI状态</source>
        <translation>Состояние HDMI</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Не подключено</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Подключено</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>请选择一个输入信号</source>
        <translation>Выберите один входной сигнал</translation>
    </message>
    <message>
        <source>请选择信号</source>
        <translation>Выберите сигнал</translation>
    </message>
    <message>
        <source>设备ID有重复的.请先回到设备管理的页修改设备ID，然后再添加!</source>
        <translation>ID устройств повторяются. Сначала измените ID на странице управления устройствами, затем добавьте снова!</translation>
    </message>
</context>
<context>
    <name>SourcePlanDlg</name>
    <message>
        <source>信号轮询</source>
        <translation>Опрос сигналов</translation>
    </message>
</context>
<context>
    <name>SourcePlanWidget</name>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>信号轮询时间(s)</source>
        <translation>Время показа (с)</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>信号轮询列表</source>
        <translation>Сигналы опроса</translation>
    </message>
    <message>
        <source>轮询信号</source>
        <translation>Показываемые сигналы</translation>
    </message>
    <message>
        <source>所有信号</source>
        <translation>Все сигналы</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>№</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>场景时间(s)</source>
        <translation>Время (с)</translation>
    </message>
    <message>
        <source>信号轮询</source>
        <translation>Опрос сигналов</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>输入内容不合法！</source>
        <translation>недопустимое значение!</translation>
    </message>
    <message>
        <source>时间不能小于</source>
        <translation>Время не может быть меньше </translation>
    </message>
    <message>
        <source>时间不能大于</source>
        <translation>Время не может быть больше </translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>输入不能为空！</source>
        <translation>значение не может быть пустым!</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Не удалось сохранить</translation>
    </message>
    <message>
        <source>请选择轮询信号</source>
        <translation>Выберите сигнал опроса</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Не удалось удалить</translation>
    </message>
    <message>
        <source>不能超过%1个字节！</source>
        <translation>не длиннее %1 байт!</translation>
    </message>
</context>
<context>
    <name>SplicingNode</name>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>显卡拼接源不存在!</source>
        <translation>Источник склейки видеокарты не существует!</translation>
    </message>
    <message>
        <source>该信号源不是显卡拼接源!</source>
        <translation>Этот источник не является источником склейки видеокарты!</translation>
    </message>
    <message>
        <source>显卡拼接源的行列数必须在1到99之间!</source>
        <translation>У источника склейки должно быть от 1 до 99 строк и столбцов!</translation>
    </message>
    <message>
        <source>修改失败!</source>
        <translation>Не удалось изменить!</translation>
    </message>
    <message>
        <source>修改成功!</source>
        <translation>Изменено!</translation>
    </message>
    <message>
        <source>节点绑定保存失败!</source>
        <translation>Не удалось сохранить привязку узла!</translation>
    </message>
    <message>
        <source>节点解绑保存失败!</source>
        <translation>Не удалось сохранить отвязку узла!</translation>
    </message>
    <message>
        <source>IP为空，解绑失败!</source>
        <translation>IP пуст, отвязать не удалось!</translation>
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
        <translation>Список сигналов</translation>
    </message>
</context>
<context>
    <name>StackPage</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>跳转页不能为空!</source>
        <translation>Страница перехода не может быть пустой!</translation>
    </message>
</context>
<context>
    <name>StreamModeDlg</name>
    <message>
        <source>模式</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>直连</source>
        <translation>Напрямую</translation>
    </message>
    <message>
        <source>转发</source>
        <translation>Через сервер</translation>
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
    <name>SyncTcpJsonDataProcManager</name>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>更新数据成功，请重启程序!</source>
        <translation>Данные обновлены. Перезапустите программу!</translation>
    </message>
    <message>
        <source>信源更新成功,请重启程序</source>
        <translation>Источники обновлены. Перезапустите программу</translation>
    </message>
    <message>
        <source>有数据文件正在同步,是否立刻更新本机数据?</source>
        <translation>Идёт синхронизация файла данных. Обновить данные на этом компьютере сейчас?</translation>
    </message>
    <message>
        <source>数据版本一样</source>
        <translation>Версия данных та же</translation>
    </message>
    <message>
        <source>获取失败</source>
        <translation>Не удалось получить данные</translation>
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
        <translation>Настройки системы</translation>
    </message>
    <message>
        <source>系统版本</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>字体默认大小:</source>
        <translation>Размер шрифта:</translation>
    </message>
    <message>
        <source>预览模式:</source>
        <translation>Просмотр:</translation>
    </message>
    <message>
        <source>信源</source>
        <translation>Источники</translation>
    </message>
    <message>
        <source>窗口</source>
        <translation>Окна</translation>
    </message>
    <message>
        <source>场景</source>
        <translation>Сцены</translation>
    </message>
    <message>
        <source>语言切换:</source>
        <translation>Языки:</translation>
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
        <translation>Неск. сетевых карт (VLAN):</translation>
    </message>
    <message>
        <source>组播搜索模式:</source>
        <translation>Поиск multicast:</translation>
    </message>
    <message>
        <source>当前搜索模式: </source>
        <translation>Режим поиска: </translation>
    </message>
    <message>
        <source>组播和广播</source>
        <translation>Оба</translation>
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
        <translation>Режим потока: </translation>
    </message>
    <message>
        <source>主码流</source>
        <translation>Основной</translation>
    </message>
    <message>
        <source>子码流</source>
        <translation>Дополн.</translation>
    </message>
    <message>
        <source>场景调用模式: </source>
        <translation>Вызов сцены: </translation>
    </message>
    <message>
        <source>快速</source>
        <translation>Быстро</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>屏组节点边界: </source>
        <translation>Границы узлов: </translation>
    </message>
    <message>
        <source>隐藏</source>
        <translation>Скрыть</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Показать</translation>
    </message>
    <message>
        <source>进入控制界面: </source>
        <translation>Экран управления: </translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Обычно</translation>
    </message>
    <message>
        <source>推流播放模式: </source>
        <translation>Поток push: </translation>
    </message>
    <message>
        <source>当前位置</source>
        <translation>С текущего</translation>
    </message>
    <message>
        <source>从头开始</source>
        <translation>С начала</translation>
    </message>
    <message>
        <source>预览服务IP: </source>
        <translation>IP сервера просмотра: </translation>
    </message>
    <message>
        <source>流媒体IP: </source>
        <translation>IP медиасервера: </translation>
    </message>
    <message>
        <source>预览窗口数:</source>
        <translation>Окна просмотра:</translation>
    </message>
    <message>
        <source>间隔预览窗口数:</source>
        <translation>Окна с интервалом:</translation>
    </message>
    <message>
        <source>实时预览窗口数:</source>
        <translation>Окна реального времени:</translation>
    </message>
    <message>
        <source>管理设置</source>
        <translation>Управление</translation>
    </message>
    <message>
        <source>管理IP: </source>
        <translation>IP управления: </translation>
    </message>
    <message>
        <source>数据自动同步: </source>
        <translation>Автосинхронизация: </translation>
    </message>
    <message>
        <source>不启用</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>数据同步模式: </source>
        <translation>Режим синхронизации: </translation>
    </message>
    <message>
        <source>全量</source>
        <translation>Полный</translation>
    </message>
    <message>
        <source>增量</source>
        <translation>Инкрементный</translation>
    </message>
    <message>
        <source>下发数据</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>获取数据</source>
        <translation>Получить</translation>
    </message>
    <message>
        <source>一键配置</source>
        <translation>Настроить все</translation>
    </message>
    <message>
        <source>恢复出厂数据</source>
        <translation>Заводские данные</translation>
    </message>
    <message>
        <source>清空第三方数据</source>
        <translation>Очистить внешние</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>否</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>设置的管理IP不合法,请设置合法的IP,多个IP请用,隔开</source>
        <translation>Неверный IP управления: введите верные адреса, несколько — через запятую</translation>
    </message>
    <message>
        <source>设置的预览服务IP不合法</source>
        <translation>Неверный IP сервера просмотра</translation>
    </message>
    <message>
        <source>设置的流媒体IP不合法</source>
        <translation>Неверный IP медиасервера</translation>
    </message>
    <message>
        <source>请确定管理IP是否正确？此操作将发送配置到管理节点?</source>
        <translation>IP управления верен? Конфигурация будет отправлена на узел управления. Продолжить?</translation>
    </message>
    <message>
        <source>请确定管理IP是否正确？此操作将下载管理节点数据到本地?</source>
        <translation>IP управления верен? Данные узла управления будут загружены на этот компьютер. Продолжить?</translation>
    </message>
    <message>
        <source>管理IP不存在!</source>
        <translation>IP управления не задан!</translation>
    </message>
    <message>
        <source>管理IP不合法!</source>
        <translation>Неверный IP управления!</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Сохранено</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Не удалось сохранить</translation>
    </message>
    <message>
        <source>获取成功</source>
        <translation>Данные получены</translation>
    </message>
    <message>
        <source>数据版本一样</source>
        <translation>Версия данных та же</translation>
    </message>
    <message>
        <source>获取失败</source>
        <translation>Не удалось получить данные</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Настройка выполнена</translation>
    </message>
    <message>
        <source>此操作将删除所有屏组，矩阵，信号，用户数据,确定要继续吗?</source>
        <translation>Будут удалены все стены, матрицы, сигналы и пользователи. Продолжить?</translation>
    </message>
    <message>
        <source>恢复出厂数据失败</source>
        <translation>Не удалось восстановить заводские данные</translation>
    </message>
    <message>
        <source>删除成功, 请重启软件</source>
        <translation>Удалено. Перезапустите программу</translation>
    </message>
    <message>
        <source>设置失败</source>
        <translation>Ошибка настройки</translation>
    </message>
</context>
<context>
    <name>TabWidgetCorner</name>
    <message>
        <source>网络已连接</source>
        <translation>Сеть подключена</translation>
    </message>
    <message>
        <source>网络未连接</source>
        <translation>Сеть не подключена</translation>
    </message>
    <message>
        <source>上传</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Загрузить</translation>
    </message>
</context>
<context>
    <name>UIData</name>
    <message>
        <source>unknow-type</source>
        <translation>Неизвестный тип</translation>
    </message>
</context>
<context>
    <name>UnavailableServices</name>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>以下功能无法使用:</source>
        <translation>Эти функции недоступны:</translation>
    </message>
    <message>
        <source>外部控制</source>
        <translation>Внешнее управление</translation>
    </message>
    <message>
        <source>日志转发</source>
        <translation>Пересылка журнала</translation>
    </message>
    <message>
        <source>端口已被占用, 可能 trivane 或 trivane-client 已在运行</source>
        <translation>порт занят; возможно, trivane или trivane-client уже запущена</translation>
    </message>
    <message>
        <source>%1 (%2 端口 %3): %4</source>
        <translation>%1 (%2, порт %3): %4</translation>
    </message>
</context>
<context>
    <name>UnavailableSettingDialog</name>
    <message>
        <source>此设置在当前版本中暂不可用</source>
        <translation>Эта настройка пока недоступна в этой версии</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>UnitWindowBase</name>
    <message>
        <source>No signal</source>
        <translation>Нет сигнала</translation>
    </message>
    <message>
        <source>窗口ID:</source>
        <translation>ID окна: </translation>
    </message>
    <message>
        <source>输入源ID:</source>
        <translation>ID источника: </translation>
    </message>
    <message>
        <source>输入源IP:</source>
        <translation>IP источника: </translation>
    </message>
    <message>
        <source>窗口位置：</source>
        <translation>Положение окна: </translation>
    </message>
</context>
<context>
    <name>UpdateDlg</name>
    <message>
        <source>设备固件升级</source>
        <translation>Обновление прошивки устройств</translation>
    </message>
    <message>
        <source>提示：升级过程中请确保盒子一直在线！</source>
        <translation>Внимание: устройства должны оставаться в сети во время обновления!</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>№</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>Модель</translation>
    </message>
    <message>
        <source>进度</source>
        <translation>Ход</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>升级文件</source>
        <translation>Файл обновления</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>升级文件格式错误!</source>
        <translation>Неверный формат файла обновления!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>升级过程中!</source>
        <translation>Идёт обновление!</translation>
    </message>
    <message>
        <source>升级成功,机器已自动重启！</source>
        <translation>Обновление выполнено, устройство перезапускается!</translation>
    </message>
    <message>
        <source>升级包和板子不匹配</source>
        <translation>Пакет обновления не подходит к плате</translation>
    </message>
    <message>
        <source>CRC校验错误</source>
        <translation>Ошибка проверки CRC</translation>
    </message>
    <message>
        <source>消息类型错误</source>
        <translation>Неверный тип сообщения</translation>
    </message>
    <message>
        <source>写入错误</source>
        <translation>Ошибка записи</translation>
    </message>
    <message>
        <source>读取错误</source>
        <translation>Ошибка чтения</translation>
    </message>
    <message>
        <source>版本读取错误</source>
        <translation>Ошибка чтения версии</translation>
    </message>
    <message>
        <source>读取文件错误</source>
        <translation>Ошибка чтения файла</translation>
    </message>
    <message>
        <source>连接错误</source>
        <translation>Ошибка соединения</translation>
    </message>
    <message>
        <source>连接错误1</source>
        <translation>Ошибка соединения 1</translation>
    </message>
    <message>
        <source>连接错误2</source>
        <translation>Ошибка соединения 2</translation>
    </message>
    <message>
        <source>连接错误3</source>
        <translation>Ошибка соединения 3</translation>
    </message>
    <message>
        <source>连接中断</source>
        <translation>Соединение прервано</translation>
    </message>
    <message>
        <source>升级失败(%1)</source>
        <translation>Обновление не выполнено (%1)</translation>
    </message>
</context>
<context>
    <name>UploadDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source> 退出</source>
        <translation> Выход</translation>
    </message>
</context>
<context>
    <name>UploadServer</name>
    <message>
        <source>文件数量为空</source>
        <translation>Нет файлов для упаковки</translation>
    </message>
    <message>
        <source>名称超过 %1 字节：%2</source>
        <translation>Имя длиннее %1 байт: %2</translation>
    </message>
    <message>
        <source>文件超过 2147483647 字节：%1</source>
        <translation>Файл больше 2147483647 байт: %1</translation>
    </message>
    <message>
        <source>文件总大小超过 2147483647 字节</source>
        <translation>Общий размер файлов больше 2147483647 байт</translation>
    </message>
    <message>
        <source>数据库无法读取：%1</source>
        <translation>Базу данных не удалось прочитать: %1</translation>
    </message>
    <message>
        <source>文件在打包时被修改：%1</source>
        <translation>Файл изменился во время упаковки: %1</translation>
    </message>
    <message>
        <source>文件打包错误！</source>
        <translation>Ошибка упаковки!</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>ошибка подключения</translation>
    </message>
    <message>
        <source>连接成功</source>
        <translation>подключено</translation>
    </message>
    <message>
        <source>发送错误</source>
        <translation>ошибка отправки</translation>
    </message>
    <message>
        <source>发送成功</source>
        <translation>отправлено</translation>
    </message>
    <message>
        <source>等待发送超时</source>
        <translation>тайм-аут ожидания отправки</translation>
    </message>
    <message>
        <source>发送已停止</source>
        <translation>отправка остановлена</translation>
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
        <translation>Код:</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Подтвердить</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>口令不正确</source>
        <translation>Неверный код</translation>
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
        <translation>Пользователи</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>Логин</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>权限</source>
        <translation>Права</translation>
    </message>
    <message>
        <source>添加用户</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>删除用户</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>修改用户</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>权限管理</source>
        <translation>Права доступа</translation>
    </message>
    <message>
        <source>可控信源和信源分组</source>
        <translation>Источники и группы</translation>
    </message>
    <message>
        <source>可控操作室</source>
        <translation>Помещения</translation>
    </message>
    <message>
        <source>用户名过长: 最多15个字节 (中文字符每个3个字节)!</source>
        <translation>Логин слишком длинный: не более 15 байт (3 на китайский символ)!</translation>
    </message>
    <message>
        <source>密码过长: 最多16个字节 (中文字符每个3个字节)!</source>
        <translation>Пароль слишком длинный: не более 16 байт (3 на китайский символ)!</translation>
    </message>
    <message>
        <source>请先选中要修改的用户!</source>
        <translation>Сначала выберите пользователя!</translation>
    </message>
    <message>
        <source>用户名不能为空!</source>
        <translation>Имя пользователя не может быть пустым!</translation>
    </message>
    <message>
        <source>admin用户无法被修改用户名!</source>
        <translation>Пользователя admin нельзя переименовать!</translation>
    </message>
    <message>
        <source>用户名已存在，无法修改!</source>
        <translation>Такой логин уже есть, изменить нельзя!</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>Операция не выполнена</translation>
    </message>
    <message>
        <source>admin用户无法被删除!</source>
        <translation>Пользователя admin нельзя удалить!</translation>
    </message>
    <message>
        <source>管理员</source>
        <translation>Админ</translation>
    </message>
    <message>
        <source>普通用户</source>
        <translation>Пользователь</translation>
    </message>
    <message>
        <source>不修改密码请留空</source>
        <translation>Пусто — пароль не меняется</translation>
    </message>
    <message>
        <source>信号列表</source>
        <translation>Список сигналов</translation>
    </message>
    <message>
        <source>场所</source>
        <translation>Места</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>账户</source>
        <translation>Учётная запись</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>确定删除吗?</source>
        <translation>Удалить? Вы уверены?</translation>
    </message>
</context>
<context>
    <name>UserSyncDlg</name>
    <message>
        <source>设置输出</source>
        <translation>Настройка выхода</translation>
    </message>
</context>
<context>
    <name>VirWall1</name>
    <message>
        <source>屏组行列数必须在1到99之间!</source>
        <translation>Число строк и столбцов группы экранов должно быть от 1 до 99!</translation>
    </message>
    <message>
        <source>修改位置失败</source>
        <translation>Не удалось изменить положения</translation>
    </message>
    <message>
        <source>屏组数据无法发送到节点!</source>
        <translation>Не удалось отправить группу экранов на узлы!</translation>
    </message>
    <message>
        <source>修改位置成功!</source>
        <translation>Положения изменены!</translation>
    </message>
</context>
<context>
    <name>VirWall2</name>
    <message>
        <source>屏组数据无法发送到节点!</source>
        <translation>Не удалось отправить группу экранов на узлы!</translation>
    </message>
</context>
<context>
    <name>WallBackgroundDlg</name>
    <message>
        <source>底图设置</source>
        <translation>Настройки фона</translation>
    </message>
    <message>
        <source>选择图片</source>
        <translation>Выбрать изображение</translation>
    </message>
    <message>
        <source>清除底图</source>
        <translation>Убрать фон</translation>
    </message>
    <message>
        <source>底图保存在本机，“一键配置”时发送到节点。</source>
        <translation>Изображение хранится на этом компьютере; «Настроить все» отправляет его на узлы.</translation>
    </message>
    <message>
        <source>未设置底图</source>
        <translation>Фон не задан</translation>
    </message>
    <message>
        <source>图片无法打开: %1</source>
        <translation>Не удалось открыть изображение: %1</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>图片过大: %1 (%2 x %3)。每边最多 %4 像素，解码后最多 %5 MiB。</source>
        <translation>Изображение слишком большое: %1 (%2 x %3). Не более %4 пикселей по стороне и %5 МиБ после декодирования.</translation>
    </message>
    <message>
        <source>矩阵输出不存在</source>
        <translation>Выход матрицы не существует</translation>
    </message>
    <message>
        <source>屏组不存在</source>
        <translation>Группа экранов не существует</translation>
    </message>
    <message>
        <source>图片无法保存到: %1</source>
        <translation>Не удалось сохранить изображение в: %1</translation>
    </message>
    <message>
        <source>底图无法写入数据库</source>
        <translation>База данных не приняла фон</translation>
    </message>
    <message>
        <source>图片 (*.png *.jpg *.jpeg *.bmp)</source>
        <translation>Изображения (*.png *.jpg *.jpeg *.bmp)</translation>
    </message>
    <message>
        <source>底图已保存</source>
        <translation>Фон сохранён</translation>
    </message>
    <message>
        <source>底图无法从数据库清除</source>
        <translation>База данных не убрала фон</translation>
    </message>
    <message>
        <source>底图已清除</source>
        <translation>Фон убран</translation>
    </message>
</context>
<context>
    <name>WallOsdDlg</name>
    <message>
        <source>字幕设置</source>
        <translation>Настройки субтитров</translation>
    </message>
</context>
<context>
    <name>WallOverlayDlg</name>
    <message>
        <source>此设置在当前版本中暂不可用</source>
        <translation>Эта настройка пока недоступна в этой версии</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>屏组ID：</source>
        <translation>ID группы: </translation>
    </message>
    <message>
        <source>矩阵ID：</source>
        <translation>ID матрицы: </translation>
    </message>
    <message>
        <source>节点IP：</source>
        <translation>IP узла: </translation>
    </message>
</context>
<context>
    <name>WallPreviewFrame</name>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>屏组数据错误，无法绑定!</source>
        <translation>Неверные данные группы экранов, привязка невозможна!</translation>
    </message>
    <message>
        <source>节点绑定保存失败!</source>
        <translation>Не удалось сохранить привязку узла!</translation>
    </message>
    <message>
        <source>屏组数据无法发送到节点!</source>
        <translation>Не удалось отправить группу экранов на узлы!</translation>
    </message>
    <message>
        <source>IP为空，解绑失败!</source>
        <translation>IP пуст, отвязка не удалась!</translation>
    </message>
    <message>
        <source>节点解绑保存失败!</source>
        <translation>Не удалось сохранить отвязку узла!</translation>
    </message>
</context>
<context>
    <name>WallSourceDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>屏组</source>
        <translation>Группы экранов</translation>
    </message>
    <message>
        <source>屏组信号</source>
        <translation>Сигналы групп экранов</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>拼接屏</source>
        <translation>Стена</translation>
    </message>
    <message>
        <source>矩阵</source>
        <translation>Матрица</translation>
    </message>
</context>
<context>
    <name>WallSyncDlg</name>
    <message>
        <source>同步级别</source>
        <translation>Уровень синхронизации</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>同步级别保存失败</source>
        <translation>Не удалось сохранить уровень синхронизации</translation>
    </message>
</context>
<context>
    <name>WallTableLogoDlg</name>
    <message>
        <source>条幅设置</source>
        <translation>Настройки баннеров</translation>
    </message>
</context>
<context>
    <name>WelcomeDlg</name>
    <message>
        <source>欢迎</source>
        <translation>Добро пожаловать</translation>
    </message>
    <message>
        <source>系统配置</source>
        <translation>Настройка системы</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>欢迎使用视频墙控制系统</source>
        <translation>Добро пожаловать в систему управления видеостеной</translation>
    </message>
    <message>
        <source>进入系统</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>退出系统</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>正在同步节点数据，请稍后！</source>
        <translation>Синхронизация данных узла, подождите!</translation>
    </message>
</context>
<context>
    <name>WinRightBtnMenu</name>
    <message>
        <source>关闭窗口</source>
        <translation>Закрыть окно</translation>
    </message>
    <message>
        <source>置顶</source>
        <translation>На передний план</translation>
    </message>
    <message>
        <source>置底</source>
        <translation>На задний план</translation>
    </message>
    <message>
        <source>窗口属性</source>
        <translation>Свойства окна</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
</context>
</TS>
