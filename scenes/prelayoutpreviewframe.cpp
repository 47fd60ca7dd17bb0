/*
 * Shows a list of sources page by page in a fixed set of tiles, built once in the constructor and
 * refilled for each page. A new list or a page change stops the previews, lets showPage() point
 * the tiles at other sources, then starts the visible ones again. m_pager turns a tile row into an
 * index in m_sources, so the two must be updated together. A click marks the name and puts the
 * tile's source into UIData, which is how the choice leaves this widget.
 */
#include "scenes/prelayoutpreviewframe.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "db/uidata.h"
#include "app/utf8text.h"
#include "video/previewitemwidget.h"

PreLayoutPreviewFrame::PreLayoutPreviewFrame(int itemsPerPage, QWidget *parent)
    : MyBaseWidget(parent),
      m_itemsPerPage(itemsPerPage > 0 ? itemsPerPage : 1),
      m_list(new QListWidget(this)),
      m_prevBtn(new QPushButton(tr("上一页"), this)),
      m_nextBtn(new QPushButton(tr("下一页"), this))
{
    setObjectName(QStringLiteral("PreLayoutPreviewFrame"));
    m_list->setObjectName(QStringLiteral("previewListWidget"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setFlow(QListView::LeftToRight);
    m_list->setWrapping(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setSpacing(4);
    for (int i = 0; i < m_itemsPerPage; ++i) {
        // Constructing the item with the list appends it, so list row i and m_entries[i] belong
        // together; the row lookups below depend on that.
        auto *item = new QListWidgetItem(m_list);
        // The box starts without a parent; setItemWidget() below hands it, with its tile and
        // label, to the list.
        auto *box = new QWidget;
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *tile = new PreviewItemWidget(QString(), box);
        tile->setDisplayMode(1);
        tile->setFixedSize(kTileWidth, kTileHeight);
        tile->setObjectName(QLatin1String(kTileUnselected));
        auto *label = new QLabel(box);
        label->setObjectName(QLatin1String(kNameUnselected));
        label->setAlignment(Qt::AlignCenter);
        label->setFixedHeight(kNameHeight);
        layout->addWidget(tile);
        layout->addWidget(label);
        // The list lays out by the item's size hint, not by the widget inside, so the hint has to
        // cover tile and name together.
        item->setSizeHint(QSize(kTileWidth, kTileHeight + kNameHeight));
        m_list->setItemWidget(item, box);
        m_entries.append(Entry{tile, label});
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_prevBtn);
    buttons->addStretch(1);
    buttons->addWidget(m_nextBtn);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(m_list, 1);
    main->addLayout(buttons);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PreLayoutPreviewFrame::onTimerOut);
    connect(m_list, &QListWidget::itemClicked, this, &PreLayoutPreviewFrame::onItemClicked);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &PreLayoutPreviewFrame::onItemDoubleClicked);
    connect(m_prevBtn, &QPushButton::clicked, this, &PreLayoutPreviewFrame::onPrevBtnClicked);
    connect(m_nextBtn, &QPushButton::clicked, this, &PreLayoutPreviewFrame::onNextBtnClicked);
}

PreLayoutPreviewFrame::~PreLayoutPreviewFrame()
{
    // The timer goes first so it can't start previews again, and the previews end while the child
    // tiles still exist.
    m_timer.stop();
    stopAllPreviews();
}

QListWidgetItem *PreLayoutPreviewFrame::item(int row) const
{
    return m_list->item(row);
}

PreviewItemWidget *PreLayoutPreviewFrame::tile(int row) const
{
    // A row outside the entries, such as the -1 that row() gives for an unknown item, yields null,
    // so callers must test the result.
    return row >= 0 && row < m_entries.size() ? m_entries.at(row).tile.data() : nullptr;
}

QLabel *PreLayoutPreviewFrame::nameLabel(int row) const
{
    return row >= 0 && row < m_entries.size() ? m_entries.at(row).label.data() : nullptr;
}

void PreLayoutPreviewFrame::searchText(const QString &text)
{
    Q_UNUSED(text)
}

void PreLayoutPreviewFrame::setPreviewsOn(bool on)
{
    for (const Entry &e : qAsConst(m_entries)) {
        if (e.tile)
            e.tile->setPreviewSwitch(on);
    }
}

void PreLayoutPreviewFrame::setSources(const QList<SourceInfo> &sources)
{
    // Previews stop before the list is replaced, while the tiles still hold the sources they were
    // started with.
    stopAllPreviews();
    m_sources = sources;
    m_pager.setSources(sources.size(), m_itemsPerPage);
    m_selectedName.clear();
    // Forgetting the last item keeps the next click from unmarking a name on account of a
    // selection in the former list.
    m_lastItem = nullptr;
    showPage(true);
    // A zero delay starts the previews once control is back in the event loop. Calling
    // setSources() again before that restarts the timer, so they start once, for the newest list.
    m_timer.start(0);
}

void PreLayoutPreviewFrame::restyle(QWidget *widget, const char *objectName)
{
    if (!widget)
        return;
    widget->setObjectName(QLatin1String(objectName));
    // Qt does not re-evaluate style sheet rules when an object name changes, so the style is taken
    // off and applied again to make the new name show.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void PreLayoutPreviewFrame::showPage(bool markTiles)
{
    const int shown = m_pager.itemsOnPage();
    for (int i = 0; i < m_entries.size(); ++i) {
        QListWidgetItem *it = m_list->item(i);
        const Entry &e = m_entries.at(i);
        // With 4 tiles and 2 sources on the page, rows 0 and 1 are filled and rows 2 and 3 hidden.
        // This check also keeps sourceAt() from being asked for rows past the page's end.
        if (i >= shown) {
            it->setHidden(true);
            if (e.tile)
                e.tile->fillImage(QImage());
            continue;
        }
        it->setHidden(false);
        // The selection is asked of the pager, so it follows the source and not the tile.
        // markTiles governs the tile's style alone; names are restyled on every call.
        const bool selected = m_pager.isSelected(i);
        if (markTiles)
            restyle(e.tile, selected ? kTileSelected : kTileUnselected);
        restyle(e.label, selected ? kNameSelected : kNameUnselected);
        const SourceInfo &source = m_sources.at(m_pager.sourceAt(i));
        const QString name = fieldText(source.name);
        if (e.label)
            e.label->setText(name);
        if (e.tile) {
            e.tile->setHost(fieldText(source.ip));
            e.tile->setName(name);
            e.tile->setSourceInfo(source);
        }
    }
}

void PreLayoutPreviewFrame::stopAllPreviews()
{
    for (const Entry &e : qAsConst(m_entries)) {
        if (e.tile)
            e.tile->stopPreview();
    }
}

void PreLayoutPreviewFrame::startVisiblePreviews()
{
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &e = m_entries.at(i);
        // A hidden tile still holds the source of an earlier page, so starting it would run a
        // preview nobody sees.
        if (e.tile && !m_list->item(i)->isHidden())
            e.tile->startPreview();
    }
}

void PreLayoutPreviewFrame::onTimerOut()
{
    startVisiblePreviews();
    m_timer.stop();
}

void PreLayoutPreviewFrame::onItemClicked(QListWidgetItem *item)
{
    // The flag makes a click that arrives while this one is still being handled return at once.
    if (m_clickBusy || !item)
        return;
    m_clickBusy = true;
    const int row = m_list->row(item);
    QLabel *label = nameLabel(row);
    if (row >= 0 && label) {
        restyle(label, kNameSelected);
        m_pager.select(row);
        // Clicking the same item again skips this, so its name stays marked.
        if (label->text() != m_selectedName && m_lastItem && m_lastItem != item)
            restyle(nameLabel(m_list->row(m_lastItem)), kNameUnselected);
        m_selectedName = label->text();
        m_lastItem = item;
        if (PreviewItemWidget *t = tile(row))
            UIData::getInstance()->m_selectedLayoutSource = t->sourceInfo();
    }
    m_clickBusy = false;
}

void PreLayoutPreviewFrame::onItemDoubleClicked(QListWidgetItem *item)
{
    if (m_doubleClickBusy)
        return;
    m_doubleClickBusy = true;
    qWarning() << "PreLayoutPreviewFrame::onItemDoubleClicked";
    const PreviewItemWidget *t = item ? tile(m_list->row(item)) : nullptr;
    Q_UNUSED(t)
    m_doubleClickBusy = false;
}

void PreLayoutPreviewFrame::onNextBtnClicked()
{
    // When there is no page to move to, the running previews are left undisturbed.
    if (!m_pager.next())
        return;
    // The order matters: stop while the tiles hold the old sources, refill them, then start those
    // left visible.
    stopAllPreviews();
    showPage(true);
    startVisiblePreviews();
}

void PreLayoutPreviewFrame::onPrevBtnClicked()
{
    if (!m_pager.previous())
        return;
    qDebug() << "PreLayoutPreviewFrame page" << m_pager.page();
    stopAllPreviews();
    showPage(false);
    startVisiblePreviews();
}
