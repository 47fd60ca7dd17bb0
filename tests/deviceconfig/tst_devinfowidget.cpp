#include <QtTest>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableWidget>

#include "deviceconfig/devinfowidget.h"

class TstDevInfoWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void frame();
    void rows();
    void typeRow_data();
    void typeRow();
    void sameDeviceBuiltOnce();

private:
    QStringList captions() const;
    QString value(const QString &caption) const;
    void show(const QString &ip, int type = 1, int model = 7, const QString &modelText = "M",
              const QString &name = "N");

    std::unique_ptr<DevInfoWidget> m_panel;
};

void TstDevInfoWidget::init()
{
    m_panel.reset(new DevInfoWidget);
}

void TstDevInfoWidget::cleanup()
{
    m_panel.reset();
}

QStringList TstDevInfoWidget::captions() const
{
    QStringList out;
    QTableWidget *t = m_panel->table();
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, 0)->text();
    return out;
}

QString TstDevInfoWidget::value(const QString &caption) const
{
    QTableWidget *t = m_panel->table();
    for (int r = 0; r < t->rowCount(); ++r) {
        if (t->item(r, 0)->text() == caption)
            return t->item(r, 1) ? t->item(r, 1)->text() : QString();
    }
    return QStringLiteral("<none>");
}

void TstDevInfoWidget::show(const QString &ip, int type, int model, const QString &modelText, const QString &name)
{
    m_panel->showBaseInfo(ip, modelText, name, "[1.0]", QString(), "board");
    m_panel->showDevParams(ip, "255.255.255.0", "10.0.0.1", "02:00:00:00:00:01", type, model, 1);
}

void TstDevInfoWidget::frame()
{
    QCOMPARE(m_panel->objectName(), QStringLiteral("DevInfoWidget"));
    QCOMPARE(m_panel->windowTitle(), QStringLiteral("Form"));
    QTableWidget *t = m_panel->table();
    QCOMPARE(t->objectName(), QStringLiteral("tableWidget"));
    QCOMPARE(t->columnCount(), 2);
    QCOMPARE(t->columnWidth(0), 150);
    QVERIFY(t->horizontalHeader()->isHidden());
    QVERIFY(t->verticalHeader()->isHidden());
    QCOMPARE(t->selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(t->editTriggers(), QAbstractItemView::DoubleClicked);
    QCOMPARE(t->rowCount(), 0);
    QVERIFY(m_panel->currentIp().isEmpty());
}

void TstDevInfoWidget::rows()
{
    show("10.0.0.5", 1, 7, QString(), QString());
    QCOMPARE(captions(), (QStringList{"设备基础信息", "设备型号:", "设备名称", "软件信息:", "主板信息:", "DHCP",
                                      "设备IP:", "子网掩码:", "网关:", "MAC:", "设备状态:", "设备类型:"}));
    QTableWidget *t = m_panel->table();
    // The header row spans both columns in bold.
    QCOMPARE(t->columnSpan(0, 0), 2);
    QVERIFY(t->item(0, 0)->font().bold());
    QCOMPARE(value("设备型号:"), QStringLiteral("N/A"));
    QCOMPARE(value("设备名称"), QStringLiteral("N/A"));
    QCOMPARE(value("软件信息:"), QStringLiteral("[1.0]"));
    QCOMPARE(value("DHCP"), QStringLiteral("禁用"));
    QCOMPARE(value("设备IP:"), QStringLiteral("10.0.0.5"));
    QCOMPARE(value("设备状态:"), QStringLiteral("在线"));
    QCOMPARE(value("设备类型:"), QStringLiteral("input"));
    QCOMPARE(t->rowHeight(1), 20);
    // No value is editable.
    for (int r = 1; r < t->rowCount(); ++r) {
        QVERIFY(!(t->item(r, 0)->flags() & Qt::ItemIsEditable));
        QVERIFY(!(t->item(r, 1)->flags() & Qt::ItemIsEditable));
    }
    QCOMPARE(m_panel->currentIp(), QStringLiteral("10.0.0.5"));
    QCOMPARE(m_panel->currentDevType(), 1);
    QCOMPARE(m_panel->currentDevModel(), 7);
    m_panel->showBaseInfo("10.0.0.6", "", "", "", "", "");
    m_panel->showDevParams("10.0.0.6", "", "", "", 2, 7, 0);
    QCOMPARE(value("设备状态:"), QStringLiteral("离线"));
}

void TstDevInfoWidget::typeRow_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("text");
    QTest::newRow("encoder") << 1 << 7 << "input";
    QTest::newRow("decoder") << 2 << 7 << "output";
    QTest::newRow("codec") << 3 << 7 << "input,output";
    QTest::newRow("model 54") << 1 << 54 << "KVM";
    QTest::newRow("model 64, type 0") << 0 << 64 << "KVM";
    QTest::newRow("type 0") << 0 << 7 << "<none>";
}

void TstDevInfoWidget::typeRow()
{
    QFETCH(int, type);
    QFETCH(int, model);
    QFETCH(QString, text);
    show("10.0.0.5", type, model);
    QCOMPARE(value("设备类型:"), text);
}

void TstDevInfoWidget::sameDeviceBuiltOnce()
{
    show("10.0.0.5", 1, 7, "first");
    const int rows = m_panel->table()->rowCount();
    QSignalSpy changed(m_panel->table(), &QTableWidget::cellChanged);
    show("10.0.0.5", 1, 7, "second");
    QCOMPARE(m_panel->table()->rowCount(), rows);
    QCOMPARE(value("设备型号:"), QStringLiteral("first"));
    QCOMPARE(changed.count(), 0);
    // Another device rebuilds.
    show("10.0.0.6", 1, 7, "third");
    QCOMPARE(m_panel->table()->rowCount(), rows);
    QCOMPARE(value("设备型号:"), QStringLiteral("third"));
    // After clearing, the same device is built again.
    m_panel->clearDevice();
    QCOMPARE(m_panel->table()->rowCount(), 0);
    QVERIFY(m_panel->currentIp().isEmpty());
    show("10.0.0.6", 1, 7, "fourth");
    QCOMPARE(value("设备型号:"), QStringLiteral("fourth"));
    QCOMPARE(m_panel->table()->columnSpan(0, 0), 2);
    QCOMPARE(m_panel->table()->columnSpan(1, 0), 1);
}

QTEST_MAIN(TstDevInfoWidget)
#include "tst_devinfowidget.moc"
