#include "peripherals/ioirwidget.h"

#include <QButtonGroup>

#include "ui_ioirwidget.h"

namespace {
constexpr int kTypeIo = 0;
constexpr int kTypeIr = 1;
constexpr int kLevelHighId = 0;
constexpr int kLevelLowId = 1;
constexpr int kPinModeIo = 3;
} // namespace

IOIRWidget::IOIRWidget(QWidget *parent)
    : QWidget(parent),
      ui(new Ui::IOIRWidget),
      m_inTypeGroup(new QButtonGroup(this)),
      m_inLevelGroup(new QButtonGroup(this)),
      m_outTypeGroup(new QButtonGroup(this)),
      m_outLevelGroup(new QButtonGroup(this))
{
    ui->setupUi(this);
    m_inTypeGroup->addButton(ui->ioInSel, kTypeIo);
    m_inTypeGroup->addButton(ui->irInSel, kTypeIr);
    m_inLevelGroup->addButton(ui->ioInHigh, kLevelHighId);
    m_inLevelGroup->addButton(ui->ioInLow, kLevelLowId);
    m_outTypeGroup->addButton(ui->ioOutSel, kTypeIo);
    m_outTypeGroup->addButton(ui->irOutSel, kTypeIr);
    m_outLevelGroup->addButton(ui->ioOutHigh, kLevelHighId);
    m_outLevelGroup->addButton(ui->ioOutLow, kLevelLowId);
    for (QButtonGroup *g : {m_inTypeGroup, m_inLevelGroup, m_outTypeGroup, m_outLevelGroup})
        g->setExclusive(true);

    // The input level only shows what the device reports.
    ui->ioInHigh->setEnabled(false);
    ui->ioInLow->setEnabled(false);
    setOutLevelsEnabled(false);

    connect(m_inTypeGroup, &QButtonGroup::idClicked, this, &IOIRWidget::onIOInTypeSel);
    connect(m_outTypeGroup, &QButtonGroup::idClicked, this, &IOIRWidget::onIOOutTypeSel);
    connect(m_outLevelGroup, &QButtonGroup::idClicked, this,
            &IOIRWidget::onIOOutDirectionSel);
}

IOIRWidget::~IOIRWidget()
{
    delete ui;
}

int IOIRWidget::getIOInType() const
{
    return ui->ioInSel->isChecked() ? kTypeIo : kTypeIr;
}

int IOIRWidget::getIOOutType() const
{
    return ui->ioOutSel->isChecked() ? kTypeIo : kTypeIr;
}

int IOIRWidget::getIOOutVal() const
{
    return ui->ioOutLow->isChecked() ? 0 : 1;
}

void IOIRWidget::setIOInType(int mode)
{
    (mode == kPinModeIo ? ui->ioInSel : ui->irInSel)->setChecked(true);
}

void IOIRWidget::setIOInVal(int value)
{
    (value != 0 ? ui->ioInHigh : ui->ioInLow)->setChecked(true);
}

void IOIRWidget::setIOOutType(int mode)
{
    const bool io = mode == kPinModeIo;
    (io ? ui->ioOutSel : ui->irOutSel)->setChecked(true);
    setOutLevelsEnabled(io);
}

void IOIRWidget::setIOOutVal(int value)
{
    (value != 0 ? ui->ioOutHigh : ui->ioOutLow)->setChecked(true);
}

void IOIRWidget::onIOInTypeSel(int id)
{
    ui->ioInHigh->setEnabled(false);
    ui->ioInLow->setEnabled(false);
    emit signalIOInTypeSel(id == kTypeIo ? kTypeIo : kTypeIr);
}

void IOIRWidget::onIOOutTypeSel(int id)
{
    setOutLevelsEnabled(id == kTypeIo);
    emit signalIOOutTypeSel(id == kTypeIo ? kTypeIo : kTypeIr);
}

void IOIRWidget::onIOOutDirectionSel(int id)
{
    emit signalIOOutValSel(id);
}

void IOIRWidget::setOutLevelsEnabled(bool enabled)
{
    ui->ioOutHigh->setEnabled(enabled);
    ui->ioOutLow->setEnabled(enabled);
}
