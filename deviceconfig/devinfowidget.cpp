#include "deviceconfig/devinfowidget.h"

#include <QHeaderView>
#include <QTableWidget>

#include "ui_devinfowidget.h"

DevInfoWidget::DevInfoWidget(QWidget *parent) : QWidget(parent), ui(new Ui::DevInfoWidget)
{
    ui->setupUi(this);
    QTableWidget *t = ui->tableWidget;
    t->setColumnCount(2);
    t->setColumnWidth(0, kCaptionWidth);
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setEditTriggers(QAbstractItemView::DoubleClicked);
    t->verticalHeader()->setMinimumSectionSize(kTextRowHeight);
    connectCellChanged(true);
    connect(t, &QTableWidget::itemDoubleClicked, this, &DevInfoWidget::onDoubleClicked);
}

DevInfoWidget::~DevInfoWidget()
{
    delete ui;
}

QTableWidget *DevInfoWidget::table() const
{
    return ui->tableWidget;
}

void DevInfoWidget::connectCellChanged(bool on)
{
    if (on == m_cellChangedConnected)
        return;
    if (on)
        connect(ui->tableWidget, &QTableWidget::cellChanged, this, &DevInfoWidget::onCellChanged);
    else
        disconnect(ui->tableWidget, &QTableWidget::cellChanged, this, &DevInfoWidget::onCellChanged);
    m_cellChangedConnected = on;
}

void DevInfoWidget::clearTable()
{
    QTableWidget *t = ui->tableWidget;
    t->clearSpans();
    t->clearContents();
    t->setRowCount(0);
}

int DevInfoWidget::addTextRow(const QString &caption, const QString &value, bool editable)
{
    QTableWidget *t = ui->tableWidget;
    const int row = t->rowCount();
    t->insertRow(row);
    auto *captionItem = new QTableWidgetItem(caption);
    captionItem->setFlags(captionItem->flags() & ~Qt::ItemIsEditable);
    t->setItem(row, 0, captionItem);
    if (value.isEmpty()) {
        QFont bold = captionItem->font();
        bold.setWeight(75);
        captionItem->setFont(bold);
        t->setSpan(row, 0, 1, 2);
    } else {
        auto *valueItem = new QTableWidgetItem(value);
        if (!editable)
            valueItem->setFlags(valueItem->flags() & ~Qt::ItemIsEditable);
        t->setItem(row, 1, valueItem);
    }
    t->setRowHeight(row, kTextRowHeight);
    return row;
}

void DevInfoWidget::showBaseInfo(const QString &ip, const QString &model, const QString &name,
                                 const QString &software, const QString &extra, const QString &board)
{
    Q_UNUSED(extra)
    if (ip == m_curIp)
        return;
    connectCellChanged(false);
    clearTable();
    addTextRow(tr("设备基础信息"), QString());
    addTextRow(tr("设备型号:"), model.isEmpty() ? QStringLiteral("N/A") : model);
    addTextRow(tr("设备名称"), name.isEmpty() ? QStringLiteral("N/A") : name);
    addTextRow(tr("软件信息:"), software);
    addTextRow(tr("主板信息:"), board);
    connectCellChanged(true);
}

void DevInfoWidget::showDevParams(const QString &ip, const QString &mask, const QString &gateway,
                                  const QString &mac, int devType, int devModel, int online)
{
    if (ip == m_curIp)
        return;
    connectCellChanged(false);
    m_curIp = ip;
    m_devType = devType;
    m_devModel = devModel;

    addTextRow(QStringLiteral("DHCP"), tr("禁用"));
    addTextRow(tr("设备IP:"), ip);
    addTextRow(tr("子网掩码:"), mask);
    addTextRow(tr("网关:"), gateway);
    addTextRow(tr("MAC:"), mac);
    addTextRow(tr("设备状态:"), online ? tr("在线") : tr("离线"));
    QString typeText;
    if (devModel == 54 || devModel == 64)
        typeText = QStringLiteral("KVM");
    else if (devType == 1)
        typeText = QStringLiteral("input");
    else if (devType == 2)
        typeText = QStringLiteral("output");
    else if (devType == 3)
        typeText = QStringLiteral("input,output");
    if (!typeText.isEmpty())
        addTextRow(tr("设备类型:"), typeText);

    appendParameterSections();
    startQueries();
    connectCellChanged(true);
}

void DevInfoWidget::clearDevice()
{
    m_curIp.clear();
    clearTable();
}

void DevInfoWidget::appendParameterSections() {}

void DevInfoWidget::startQueries() {}

void DevInfoWidget::onCellChanged(int row, int col)
{
    Q_UNUSED(row)
    Q_UNUSED(col)
}

void DevInfoWidget::onDoubleClicked(QTableWidgetItem *item)
{
    Q_UNUSED(item)
}
