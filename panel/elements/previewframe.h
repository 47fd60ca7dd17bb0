#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include "app/mybasewidget.h"
#include "db/sourceinfo.h"
#include "panel/elements/previewpager.h"

class MyQButton;
class MyQLabel;
class PreviewItemWidget;
class QListWidgetItem;
class QTimer;
class SiganlListWidget;

namespace Ui {
class PreviewFrame;
}

// The preview list of a page's source tab: a paged row or column of live
// tiles of the sources the current user may see (of the page's place when it
// has one), each with the source's name under it. Pressing a tile makes its
// source the current source; the list always holds one row per tile of a
// page, rows without a source hidden. Only visible rows preview, and the
// first previews start a second after the frame is made.
class PreviewFrame : public MyBaseWidget
{
    Q_OBJECT
public:
    static constexpr int kTileRole = Qt::UserRole;
    static constexpr int kLabelRole = Qt::UserRole + 1;
    static constexpr int kStartDelayMs = 1000;

    explicit PreviewFrame(QWidget *parent = nullptr);
    ~PreviewFrame() override;

    void setItemTextStyle(const QString &normalColor, const QString &selectColor, int fontSize, int bold);
    void setPageTurnHeight(int size) { m_pageTurnSize = size; }
    void setFrameSize(int w, int h);
    // 0 a row with the buttons left and right, anything else a column with
    // the buttons above and below.
    void setDirection(int direction);
    void setPlaceId(int placeId) { m_placeId = placeId; }
    // Below 1 is ignored; otherwise sizes the list and fills it.
    void setShowItemNum(int n);
    void setPrevBtnTextStyle(const QString &text, const QString &normalColor, const QString &pressColor);
    void setPrevBtnBgStyle(const QString &normalBk, const QString &pressBk, const QString &normalImage,
                           const QString &pressImage);
    void setNextBtnTextStyle(const QString &text, const QString &normalColor, const QString &pressColor);
    void setNextBtnBgStyle(const QString &normalBk, const QString &pressBk, const QString &normalImage,
                           const QString &pressImage);
    // After a new frame size: every row and the list follow it.
    void updateItemSize();
    void loadSources(int n);
    void startPreviews();
    void stopPreviews();

    void searchText(const QString &text) override;

    bool isVertical() const { return m_vertical; }
    const PreviewPager &pager() const { return m_pager; }
    const PreviewPager::Sizes &sizes() const { return m_sizes; }
    const QList<SourceInfo> &sources() const { return m_sources; }
    SiganlListWidget *listWidget() const;
    MyQButton *prevButton() const;
    MyQButton *nextButton() const;
    QTimer *startTimer() const { return m_startTimer; }
    PreviewItemWidget *tileAt(int row) const;
    MyQLabel *labelAt(int row) const;

signals:
    void dragStart(char *buffer, int size, QSize tileSize);
    void dragEnd(char *buffer, int size);
    // A double-clicked tile, with its source.
    void signalDoubleClick(SourceInfo source);

public slots:
    void onItemClicked(QListWidgetItem *item);
    void onPrevBtnClicked();
    void onNextBtnClicked();
    void onTimerOut();
    void onItemDoubleClicked(QListWidgetItem *item);

private:
    void readSources(const QString &name);
    void computeSizes();
    void addRow();
    void showPage(bool updateMarks);

    Ui::PreviewFrame *ui;
    PreviewPager m_pager;
    PreviewPager::Sizes m_sizes;
    QList<SourceInfo> m_sources;
    QTimer *m_startTimer = nullptr;
    int m_placeId = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    bool m_vertical = true;
    int m_pageTurnSize = PreviewPager::kDefaultPageTurnSize;
    int m_labelHeight = 24;
    QString m_normalColor;
    QString m_selectColor;
    int m_fontSize = 0;
    int m_bold = 0;
    bool m_busy = false;
    QListWidgetItem *m_pressedItem = nullptr;
};
