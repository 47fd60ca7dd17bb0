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
        <translation>Протокол потока по умолчанию:</translation>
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
        <translation>ID устройства</translation>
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
        <translation>Применить</translation>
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
        <translation>Блокировка кнопок</translation>
    </message>
    <message>
        <source>锁定</source>
        <translation>Заблокировано</translation>
    </message>
    <message>
        <source>解锁</source>
        <translation>Разблокировано</translation>
    </message>
    <message>
        <source>MAC设置</source>
        <translation>Режим MAC</translation>
    </message>
    <message>
        <source>固定MAC</source>
        <translation>Постоянный MAC</translation>
    </message>
    <message>
        <source>随机MAC</source>
        <translation>Случайный MAC</translation>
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
        <source>服务器IP</source>
        <translation>IP сервера</translation>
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
        <translation>Начальный MAC</translation>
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
        <source>型号不能超过32个字符</source>
        <translation>Модель не может быть длиннее 32 символов</translation>
    </message>
    <message>
        <source>名称不能超过32个字符</source>
        <translation>Имя не может быть длиннее 32 символов</translation>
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
        <translation>Протокол потока</translation>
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
        <source>提示</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>请勾选一个红外配置</source>
        <translation>Отметьте одну конфигурацию IR</translation>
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
        <source>请勾选一个设备和一个红外配置</source>
        <translation>Отметьте одно устройство и одну конфигурацию IR</translation>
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
</context>
<context>
    <name>ModelParamDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>设备IP</source>
        <translation>IP устройства</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>外设控制设置</source>
        <translation>Настройки периферии</translation>
    </message>
    <message>
        <source>此设置在当前版本中暂不可用</source>
        <translation>Эта настройка пока недоступна в этой версии</translation>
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
        <source>定时任务</source>
        <translation>Задание по расписанию</translation>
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
</TS>
