/*
 * Shows one stored scene of a wall or matrix as scaled source tiles and reports the user's answer
 * by signals. showScene reads the rows for the wall type, sets the miniature's grid and extent,
 * and has placeTiles build the tiles from the source list that the constructor read. The tiles
 * stay in m_tiles until the program hides the panel or it is destroyed.
 */
#include "scenes/sceneslayout.h"

#include <cstring>

#include <QDebug>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPainter>

#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/matrixoutputtable.h"
#include "db/matrixscenetable.h"
#include "db/matrixscenewindowtable.h"
#include "db/matrixtable.h"
#include "db/sourcetable.h"
#include "db/wallscenetable.h"
#include "db/wallscenewindowtable.h"
#include "db/walltable.h"
#include "scenes/scenegeometry.h"
#include "scenes/scenepreviewvirscreen.h"
#include "video/previewitemwidget.h"

#include "ui_sceneslayout.h"

namespace {
// UIData::getPreviewVal's mode of the scene previews.
constexpr int kScenePreviewMode = 2;
// The video widgets of a scene preview thin their frames by load.
constexpr int kSceneDisplayMode = 2;
constexpr int kAllSourcesUser = 0;
constexpr int kNameSize = 64;
const QColor kPanelColour(49, 67, 105);
} // namespace

ScenesLayout::ScenesLayout(QWidget *parent) : QWidget(parent), ui(new Ui::ScenesLayout)
{
    ui->setupUi(this);
    ui->widget->setObjectName(QStringLiteral("scenePreviewWidget"));
    // Read once, so windows are matched against the sources as they stood when the panel was made.
    SQLiteDB::SourceTable().getAll(m_sources, kAllSourcesUser);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &ScenesLayout::onSumbitClicked);
    connect(ui->pushButton, &QPushButton::clicked, this, &ScenesLayout::onCanelClicked);
}

ScenesLayout::~ScenesLayout()
{
    qDebug() << "ScenesLayout::~ScenesLayout start";
    // Stops the previews while the tiles still exist; the QWidget base destructor deletes the
    // remaining children later.
    releaseTiles();
    delete ui;
    qDebug() << "ScenesLayout::~ScenesLayout end";
}

ScenePreviewVirScreen *ScenesLayout::miniature() const
{
    return ui->widget;
}

void ScenesLayout::showScene(int wallType, int wallId, int sceneId)
{
    // Kept for onSumbitClicked, which sends these three values on with its signal.
    m_wallType = wallType;
    m_wallId = wallId;
    m_sceneId = sceneId;
    const bool video = UIData::getInstance()->getPreviewVal(kScenePreviewMode) != 0;
    if (wallType == 1)
        showWallScene(video);
    else
        showMatrixScene(video);
}

void ScenesLayout::showWallScene(bool video)
{
    SQLiteDB::WallInfo wall;
    std::memset(&wall, 0, sizeof(wall));
    // When the wall can't be read, the title, the grid and the tiles stay as they were.
    if (SQLiteDB::WallTable().getOne(m_wallId, &wall) != 0)
        return;
    ui->widget->setGrid(wall.rows, wall.cols);
    ui->widget->setWallSize(wall.ledw, wall.ledh);

    char name[kNameSize] = {};
    QVector<SQLiteDB::SceneWindowInfo> windows;
    SQLiteDB::WallSceneTable().Get_SceneName(m_wallId, m_sceneId, name, sizeof(name));
    SQLiteDB::WallSceneWindowTable().getSceneWindows(m_wallId, m_sceneId, windows);
    ui->label->setText(tr("调用场景: ") + fieldText(name));

    // The extent is the one given to setWallSize above, so a later resize scales the holders just
    // as this first placement does.
    for (const SQLiteDB::SceneWindowInfo &w : qAsConst(windows))
        placeTiles(w.source_id, SceneGeometry::windowRect(w), QSize(wall.ledw, wall.ledh), video);
}

void ScenesLayout::showMatrixScene(bool video)
{
    SQLiteDB::MatrixInfo matrix;
    // Zeroed first, so col is 0 for previewGrid if the lookup below fills nothing in.
    std::memset(&matrix, 0, sizeof(matrix));
    QVector<SQLiteDB::MatrixOutputInfo> outputs;
    char name[kNameSize] = {};
    QVector<SQLiteDB::SceneWindowInfo> windows;
    SQLiteDB::MatrixTable().getOne(m_wallId, &matrix);
    SQLiteDB::MatrixOutputTable().getList(m_wallId, outputs);
    SQLiteDB::MatrixSceneTable().Get_SceneName(m_wallId, m_sceneId, name, sizeof(name));
    SQLiteDB::MatrixSceneWindowTable().getSceneWindows(m_wallId, m_sceneId, windows);
    ui->label->setText(tr("调用场景: ") + fieldText(name));

    const QSize grid = SceneGeometry::previewGrid(outputs.size(), matrix.col);
    // The title is already set by now; without a grid there is no extent to scale by, so no window
    // is placed.
    if (grid.isEmpty())
        return;
    // Width counts columns and height counts rows, hence the swapped order in setGrid. A grid 3
    // wide and 2 high spans three output widths by two output heights.
    const QSize extent(grid.width() * SceneGeometry::kOutputWidth, grid.height() * SceneGeometry::kOutputHeight);
    ui->widget->setGrid(grid.height(), grid.width());
    ui->widget->setWallSize(extent.width(), extent.height());
    const QVector<SceneGeometry::PreviewWindow> placed =
        SceneGeometry::previewMatrixWindows(outputs, windows, grid.width());
    // p.window is an index into windows, so that vector must stay unchanged between the layout and
    // this loop.
    for (const SceneGeometry::PreviewWindow &p : placed)
        placeTiles(windows.at(p.window).source_id, p.wallRect, extent, video);
}

// Builds a holder with a tile for each source in m_sources whose id equals sourceId. The loop
// doesn't stop at a match, and an id without a source leaves its place empty.
void ScenesLayout::placeTiles(const char *sourceId, const QRect &wallRect, const QSize &wallExtent, bool video)
{
    // No scale without an extent: such a wall shows its miniature empty.
    if (wallExtent.width() <= 0 || wallExtent.height() <= 0)
        return;
    const QRect geometry =
        SceneGeometry::scaleRect(wallRect, wallExtent.width(), wallExtent.height(), ui->widget->size());
    // Reads no further than the size of the source_id field, so an id that fills the field without
    // a terminator still ends there. The pointer must therefore lead to a field of that size.
    const QByteArray id(sourceId, int(qstrnlen(sourceId, sizeof(SQLiteDB::SceneWindowInfo::source_id))));
    for (const SourceInfo &source : qAsConst(m_sources)) {
        if (QByteArray(source.id, int(qstrnlen(source.id, sizeof(source.id)))) != id)
            continue;
        auto *holder = new QWidget(ui->widget);
        holder->setObjectName(QStringLiteral("SceneWin"));
        auto *box = new QHBoxLayout(holder);
        box->setContentsMargins(1, 1, 1, 1);
        // Placed by hand for the miniature's present size, because addWindow only records the
        // holder for later resizes.
        holder->setGeometry(geometry);

        auto *tile = new PreviewItemWidget(fieldText(source.ip), holder);
        tile->setObjectName(QStringLiteral("SignalPreview"));
        if (!video) {
            // No live video in scene previews: the tile shows its name only
            // and opens no stream.
            tile->setVideoVisible(false);
            tile->setPreviewSwitch(false);
        }
        tile->setDisplayMode(kSceneDisplayMode);
        tile->setSourceInfo(source);
        tile->setName(fieldText(source.name));
        box->addWidget(tile);
        tile->setSelected(true);
        // Started last, once the display mode, the source and the video switches are set.
        tile->startPreview();
        // A child created under a parent that is already visible stays hidden until it is shown
        // explicitly.
        holder->show();

        m_tiles.append(tile);
        // Takes the wall rectangle and not the scaled geometry, since each resize computes the
        // scale anew.
        ui->widget->addWindow(holder, wallRect);
    }
}

// Stops each preview and deletes tile and holder later from the event loop. If the holder goes
// first it takes its child tile along, and Qt then drops the tile's own pending deletion. Clearing
// the list makes a second call, such as the destructor's after a hide, do nothing.
void ScenesLayout::releaseTiles()
{
    for (PreviewItemWidget *tile : qAsConst(m_tiles)) {
        tile->stopPreview();
        if (QWidget *holder = tile->parentWidget())
            holder->deleteLater();
        tile->deleteLater();
    }
    m_tiles.clear();
}

void ScenesLayout::onSumbitClicked()
{
    // The call is announced before the request to hide; the panel doesn't hide itself here but
    // leaves that to the receiver.
    emit signalCallScene(m_wallType, m_wallId, m_sceneId);
    emit signalHide();
}

void ScenesLayout::onCanelClicked()
{
    emit signalHide();
}

void ScenesLayout::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Focus has already moved when this event arrives. Without the test, pressing OK or Cancel
    // would hide the panel before the button's click could be handled.
    if (!ui->pushButton_2->hasFocus() && !ui->pushButton->hasFocus())
        hide();
}

void ScenesLayout::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
}

void ScenesLayout::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kPanelColour);
}

void ScenesLayout::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

void ScenesLayout::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A minimised window hides its children too; the preview stays.
    if (event->spontaneous())
        return;
    // The miniature has no tiles after this, so showScene must run again before the next showing.
    releaseTiles();
}
