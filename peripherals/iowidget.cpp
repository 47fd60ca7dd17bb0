#include "peripherals/iowidget.h"

#include <QButtonGroup>

#include "ui_iowidget.h"

namespace {
constexpr int kDirOutput = 0;
constexpr int kDirInput = 1;
constexpr int kLevelLow = 0;
constexpr int kLevelHigh = 1;
} // namespace

IOWidget::IOWidget(QWidget *parent)
    : QWidget(parent), ui(new Ui::IOWidget), m_dirGroup(new QButtonGroup(this)), m_levelGroup(new QButtonGroup(this))
{
    ui->setupUi(this);
    m_dirGroup->setExclusive(true);
    m_dirGroup->addButton(ui->outputSel, kDirOutput);
    m_dirGroup->addButton(ui->inputSel, kDirInput);
    m_levelGroup->setExclusive(true);
    m_levelGroup->addButton(ui->highSel, kLevelHigh);
    m_levelGroup->addButton(ui->lowSel, kLevelLow);
    connect(m_dirGroup, &QButtonGroup::idClicked, this, &IOWidget::onIODirectionSel);
    connect(m_levelGroup, &QButtonGroup::idClicked, this, &IOWidget::signalIOValSel);
}

IOWidget::~IOWidget()
{
    delete ui;
}

void IOWidget::setTitle(const QString &title)
{
    ui->groupBox->setTitle(title);
}

QString IOWidget::title() const
{
    return ui->groupBox->title();
}

int IOWidget::getIODir() const
{
    return ui->inputSel->isChecked() ? 1 : 0;
}

int IOWidget::getIOVal() const
{
    return ui->lowSel->isChecked() ? 0 : 1;
}

void IOWidget::setIODir(int dir)
{
    if (dir == 1) {
        ui->inputSel->setChecked(true);
        setLevelsEnabled(false);
    } else {
        ui->outputSel->setChecked(true);
        setLevelsEnabled(true);
    }
}

void IOWidget::setIOVal(int value)
{
    if (value != 0)
        ui->highSel->setChecked(true);
    else
        ui->lowSel->setChecked(true);
}

void IOWidget::onIODirectionSel(int id)
{
    setLevelsEnabled(id != kDirInput);
    emit signalIODirSel(id == kDirInput ? 1 : 0);
}

void IOWidget::setLevelsEnabled(bool enabled)
{
    ui->highSel->setEnabled(enabled);
    ui->lowSel->setEnabled(enabled);
}
