#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include "app/mybasewidget.h"
#include "db/sourceinfo.h"
#include "sources/sourceproberesults.h"

class DevsMantainProc;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class SrcGroupListWidget;
}

// The source-group tree of a control-panel page's source tab: the groups
// and sources the current user may see (in the page's place, when it has
// one), each source with a picture of its input state from probe cycles of
// the widget's own prober, a text filter, tooltips and a context menu. A
// click on a source makes it the selected source; a source is dragged onto
// a wall with its id (and its record by value) as data.
class SrcGroupListWidget : public MyBaseWidget
{
    Q_OBJECT
public:
    static constexpr int kIdRole = Qt::UserRole;        // group id, or source id text
    static constexpr int kLevelRole = Qt::UserRole + 1; // 0 group, 1 source
    static constexpr int kIpRole = Qt::UserRole + 2;    // a source's IP text
    static constexpr int kRecordRole = Qt::UserRole + 3; // a source's SourceInfoUserData, by value
    // The pause between the end of a probe cycle and the next one.
    static constexpr int kCyclePauseMs = 1000;

    explicit SrcGroupListWidget(QWidget *parent = nullptr);
    ~SrcGroupListWidget() override;

    void setPlaceId(int placeId) { m_placeId = placeId; }
    int placeId() const { return m_placeId; }
    void setItemFont(int pixelSize, bool bold);
    // Loads the tree and starts the first probe cycle.
    void initSourceTree();
    void searchText(const QString &text) override;

    QTreeWidget *tree() const;
    QTreeWidgetItem *rootItem() const { return m_root; }
    const QList<QTreeWidgetItem *> &sourceItems() const { return m_sourceItems; }
    const QList<SourceInfo> &sources() const { return m_sources; }
    DevsMantainProc *prober() const { return m_prober; }
    QTimer *timer() const { return m_timer; }
    // The record a source item holds (an empty one for other items).
    static SourceInfo sourceOf(const QTreeWidgetItem *item);

signals:
    void signalRightMenu();

public slots:
    void onItemClicked(QTreeWidgetItem *item, int column);
    void onItemEntered(QTreeWidgetItem *item, int column);
    void onItemExpanded(QTreeWidgetItem *item);
    void onItemCollapsed(QTreeWidgetItem *item);
    virtual void onTimeOut();
    void onSignalGetNode(const QString &ip, int inputstate);
    void onSearchFinish();
    void onSourceState(const QString &ip, int inputstate);
    void onSourceAttrFinish();
    void onShowMenu(const QPoint &pos);

protected:
    // Where a clicked source goes: the selected source of UIData.
    virtual void selectSource(const SourceInfo &source);
    // Sets each source item's picture from the cycle's answers.
    void applyResults();
    void startCycle();

    SourceProbeResults m_results;
    QList<QTreeWidgetItem *> m_sourceItems;
    DevsMantainProc *m_prober = nullptr;
    QTimer *m_timer = nullptr;

private:
    QTreeWidgetItem *m_root = nullptr;
    QList<SourceInfo> m_sources;
    int m_placeId = 0;
    Ui::SrcGroupListWidget *ui;
};
