/*
 * Gates the tree's timer-driven probing behind a flag and puts a clicked source in the shared
 * UIData object, where other code can read it.
 */
#include "sources/prelayoutsrcgrouplistwidget.h"

#include <QTimer>

#include "db/uidata.h"
#include "net/devsmantainproc.h"

PreLayoutSrcGroupListWidget::PreLayoutSrcGroupListWidget(QWidget *parent) : SrcGroupListWidget(parent) {}

PreLayoutSrcGroupListWidget::~PreLayoutSrcGroupListWidget() = default;

void PreLayoutSrcGroupListWidget::onTimeOut()
{
    // The timer stops and old results go even with probing off; only the new query depends on the
    // flag.
    m_timer->stop();
    m_results.clear();
    if (m_probing)
        m_prober->queryInputState();
}

void PreLayoutSrcGroupListWidget::selectSource(const SourceInfo &source)
{
    UIData::getInstance()->m_selectedLayoutSource = source;
}
