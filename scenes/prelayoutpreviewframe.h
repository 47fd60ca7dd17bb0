#pragma once

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QVector>

#include "app/mybasewidget.h"
#include "db/sourceinfo.h"
#include "scenes/prelayoutpreviewpager.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class PreviewItemWidget;

// The paged list of live source previews from which the operator picks the
// source the preset-layout editors open windows with: a fixed number of
// tiles (PreviewItemWidget with a name label under it), turned a page at a
// time. Clicking a tile makes its source the preset-layout source of UIData;
// the selected source stays marked on its own page. The tiles of the page
// shown preview their sources; the others do not. Its style sheet marks the
// selection through the object names kNameSelected / kNameUnselected of the
// labels and kTileSelected / kTileUnselected of the tiles.
class PreLayoutPreviewFrame : public MyBaseWidget
{
    Q_OBJECT
public:
    static constexpr const char *kNameSelected = "signalNameTextSel";
    static constexpr const char *kNameUnselected = "signalNameTextUnSel";
    static constexpr const char *kTileSelected = "previewListWidgetItemSel";
    static constexpr const char *kTileUnselected = "previewListWidgetItemUnSel";
    static constexpr int kTileWidth = 256;
    static constexpr int kTileHeight = 144;
    static constexpr int kNameHeight = 24;

    explicit PreLayoutPreviewFrame(int itemsPerPage, QWidget *parent = nullptr);
    ~PreLayoutPreviewFrame() override;

    // The first page of the sources; previews start on the timer.
    void setSources(const QList<SourceInfo> &sources);
    // Off keeps every tile from previewing (and hides its video).
    void setPreviewsOn(bool on);
    void searchText(const QString &text) override;

    int itemsPerPage() const { return m_itemsPerPage; }
    int pageCount() const { return m_pager.pageCount(); }
    int currentPage() const { return m_pager.page(); }
    int selectedIndex() const { return m_pager.selected(); }
    QString selectedName() const { return m_selectedName; }
    QListWidget *list() const { return m_list; }
    QListWidgetItem *item(int row) const;
    PreviewItemWidget *tile(int row) const;
    QLabel *nameLabel(int row) const;
    QPushButton *prevButton() const { return m_prevBtn; }
    QPushButton *nextButton() const { return m_nextBtn; }
    QTimer *startTimer() { return &m_timer; }

signals:
    void dragStart(char *buffer, int size, QSize dragSize);
    void dragEnd(char *buffer, int size);
    void signalDoubleClick(SourceInfo source);

public slots:
    void onItemClicked(QListWidgetItem *item);
    void onItemDoubleClicked(QListWidgetItem *item);
    void onPrevBtnClicked();
    void onNextBtnClicked();
    void onTimerOut();

private:
    struct Entry
    {
        QPointer<PreviewItemWidget> tile;
        QPointer<QLabel> label;
    };

    void stopAllPreviews();
    void startVisiblePreviews();
    // The items of the current page show their sources; the rest are hidden.
    void showPage(bool markTiles);
    static void restyle(QWidget *widget, const char *objectName);

    int m_itemsPerPage;
    QListWidgetItem *m_lastItem = nullptr;
    bool m_clickBusy = false;
    bool m_doubleClickBusy = false;
    QList<SourceInfo> m_sources;
    PreLayoutPreviewPager m_pager;
    QTimer m_timer;
    QString m_selectedName;
    QListWidget *m_list;
    QPushButton *m_prevBtn;
    QPushButton *m_nextBtn;
    QVector<Entry> m_entries;
};
