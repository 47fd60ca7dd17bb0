/*
 * Runs a two-page source picker, previews and a group tree, and carries a dragged preview tile
 * under the cursor. The preview frame's drag signals drive one floating video widget: the first
 * start signal subscribes it to the selected source and shows it, further ones move it, and the
 * end signal unsubscribes, hides it and passes its global rectangle and the frame data on. The
 * subscription flag and the saved source tie these steps together, so that each subscription is
 * released once, by the drag's end or by the destructor.
 */
#include "scenes/prelayoutwidget.h"

#include <QCursor>
#include <QDebug>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "db/uidata.h"
#include "app/utf8text.h"
#include "scenes/prelayoutpreviewframe.h"
#include "ui_prelayoutwidget.h"
#include "video/previewitemwidget.h"
#include "video/videoclientmanager.h"
#include "video/winvideowidget.h"

PreLayoutWidget::PreLayoutWidget(QWidget *parent)
    : QWidget(parent),
      ui(new Ui::PreLayoutWidget),
      m_previewFrame(nullptr),
      m_dragPreview(nullptr),
      m_cursorPos([] { return QCursor::pos(); })
{
    ui->setupUi(this);
    // Needs setupUi() to have run, since the frame is parented to a page created there.
    m_previewFrame = new PreLayoutPreviewFrame(kPreviewItemsPerPage, ui->previewPage);
    ui->previewPageLayout->addWidget(m_previewFrame);
    // A child of the whole widget, not of a page, so the tile can float across both pages.
    m_dragPreview = new WinVideoWidget(this);
    m_dragPreview->setObjectName(QStringLiteral("dragPreview"));
    m_dragPreview->setFrameSize(PreLayoutPreviewFrame::kTileWidth, PreLayoutPreviewFrame::kTileHeight);
    // Mouse events pass through the tile to what lies beneath, so it does not intercept the drag
    // it follows.
    m_dragPreview->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dragPreview->hide();

    connect(ui->cancelButton, &QPushButton::clicked, this, &PreLayoutWidget::onCanelClicked);
    connect(ui->submitButton, &QPushButton::clicked, this, &PreLayoutWidget::onSumbitClicked);
    connect(ui->previewButton, &QPushButton::clicked, this, &PreLayoutWidget::onPreviewButtonClicked);
    connect(ui->groupButton, &QPushButton::clicked, this, &PreLayoutWidget::onGroupButtonClicked);
    connect(m_previewFrame, &PreLayoutPreviewFrame::dragStart, this, &PreLayoutWidget::slotOnSignalDragStart);
    connect(m_previewFrame, &PreLayoutPreviewFrame::dragEnd, this, &PreLayoutWidget::slotOnSignalDragEnd);
}

PreLayoutWidget::~PreLayoutWidget()
{
    // Covers destruction in the middle of a drag. The tile is a child and is deleted only after
    // this body, so the pointer is still valid here.
    if (m_subscribed)
        VideoClientManager::getInstance()->unsubscribe(m_dragPreview, fieldText(m_dragSource.ip),
                                                       fieldText(m_dragSource.id), m_dragSource.type,
                                                       PreviewItemWidget::streamNumber(m_dragSource.type),
                                                       m_dragSource.b_server);
    delete ui;
}

void PreLayoutWidget::setGroupTree(QWidget *tree)
{
    if (!tree)
        return;
    // The page becomes the tree's parent and so deletes it.
    tree->setParent(ui->groupPage);
    ui->groupPageLayout->addWidget(tree);
}

int PreLayoutWidget::currentPage() const
{
    return ui->stackedWidget->currentIndex();
}

QStackedWidget *PreLayoutWidget::stackedWidget() const
{
    return ui->stackedWidget;
}

QPushButton *PreLayoutWidget::previewButton() const
{
    return ui->previewButton;
}

QPushButton *PreLayoutWidget::groupButton() const
{
    return ui->groupButton;
}

QPushButton *PreLayoutWidget::cancelButton() const
{
    return ui->cancelButton;
}

QPushButton *PreLayoutWidget::submitButton() const
{
    return ui->submitButton;
}

void PreLayoutWidget::onCanelClicked()
{
    emit signalHide();
}

// Does the same as cancel: nothing is saved or rolled back here.
void PreLayoutWidget::onSumbitClicked()
{
    emit signalHide();
}

void PreLayoutWidget::onPreviewButtonClicked()
{
    ui->stackedWidget->setCurrentIndex(kPreviewPage);
    ui->previewButton->setChecked(true);
}

void PreLayoutWidget::onGroupButtonClicked()
{
    ui->stackedWidget->setCurrentIndex(kGroupPage);
    ui->groupButton->setChecked(true);
}

void PreLayoutWidget::subscribePreview(const SourceInfo &source)
{
    VideoClientManager::getInstance()->subscribe(m_dragPreview, fieldText(source.ip), fieldText(source.id),
                                                 source.type, fieldText(source.media_url),
                                                 PreviewItemWidget::streamNumber(source.type), source.b_server);
}

void PreLayoutWidget::unsubscribePreview(const SourceInfo &source)
{
    VideoClientManager::getInstance()->unsubscribe(m_dragPreview, fieldText(source.ip), fieldText(source.id),
                                                   source.type, PreviewItemWidget::streamNumber(source.type),
                                                   source.b_server);
}

void PreLayoutWidget::placePreview(const QSize &dragSize)
{
    // Centres the tile on the cursor in this widget's coordinates: with the cursor at (300, 200)
    // and a 160x90 tile, the top left corner is (220, 155).
    const QPoint at = mapFromGlobal(m_cursorPos());
    m_dragPreview->setGeometry(at.x() - dragSize.width() / 2, at.y() - dragSize.height() / 2, dragSize.width(),
                               dragSize.height());
}

void PreLayoutWidget::slotOnSignalDragStart(char *buffer, int size, QSize drageSize)
{
    const SourceInfo source = UIData::getInstance()->m_selectedLayoutSource;
    // A hidden tile means no drag is running, so visibility tells the first signal from later
    // ones.
    if (m_dragPreview->isHidden()) {
        if (!source.id[0])
            return;
        // Keeps a copy because the global selection may change during the drag, and unsubscribing
        // must name the source that was subscribed.
        m_dragSource = source;
        m_subscribed = true;
        subscribePreview(source);
        placePreview(drageSize);
        m_dragPreview->setYuvData(buffer, size);
        m_dragPreview->show();
        m_dragPreview->raise();
        return;
    }
    qDebug() << "slotOnSignalDragStart: " << size;
    placePreview(drageSize);
}

void PreLayoutWidget::slotOnSignalDragEnd(char *buffer, int size)
{
    if (m_subscribed) {
        m_subscribed = false;
        unsubscribePreview(m_dragSource);
    }
    // Global coordinates let the receiver map the drop into its own widget.
    const QRect rect(m_dragPreview->mapToGlobal(QPoint(0, 0)), m_dragPreview->size());
    m_dragPreview->hide();
    emit signalSignalDragEnd(rect, buffer, size);
}
