#include "walleditor/screenwindowopener.h"

#include <algorithm>
#include <vector>

#include <QDebug>

#include "app/uidata.h"
#include "app/utf8text.h"
#include "video/pushstreammanager.h"
#include "walleditor/screen.h"
#include "walleditor/sourcesizecheck.h"
#include "walleditor/unitwindow.h"
#include "walleditor/wallcommandcodec.h"
#include "walleditor/wallcommandsender.h"

ScreenWindowOpener::ScreenWindowOpener(Screen &screen) : m_screen(screen) {}

QRect ScreenWindowOpener::fitted(QRect rect, bool fromCanvas) const
{
    const Screen &s = m_screen;
    if (!fromCanvas)
        return s.alignRectToStep(rect);
    rect = s.m_freeOpenMode ? s.alignRectToStep(rect) : s.alignRectToGrid(rect);
    const WallCanvasGeometry &g = s.m_geometry;
    const int edgeLeft = g.edgeLeft();
    const int edgeTop = g.edgeTop();
    const int edgeRight = g.edgeRight();
    const int edgeBottom = g.edgeBottom();
    if (edgeLeft > 0 || edgeTop > 0 || edgeRight > 0 || edgeBottom > 0) {
        const int left = std::max(rect.x(), edgeLeft);
        const int top = std::max(rect.y(), edgeTop);
        const int right = std::min(rect.x() + rect.width(), g.wallWidth() - edgeRight);
        const int bottom = std::min(rect.y() + rect.height(), g.wallHeight() - edgeBottom);
        rect = QRect(left, top, right - left, bottom - top);
    }
    return rect;
}

void ScreenWindowOpener::open(SourceInfo *source, QRect rect, const char *fillStream, int fillStreamSize,
                              bool fromCanvas)
{
    Screen &s = m_screen;
    if (!source)
        return;
    // The limit itself is the most windows a wall holds.
    if (s.m_winVector.size() >= s.m_maxWindowCount) {
        s.refuse(Screen::tr("开窗数量超过上限"));
        return;
    }

    Screen::applyStreamChoice(source);
    std::vector<SourceInfo> subSources;
    SourceInfo play = s.playRecordFor(*source, &subSources);

    rect = fitted(rect, fromCanvas);
    if (s.m_checkSourceSize == 1) {
        QRect sized;
        if (s.checkSourceSize(rect, &sized, play, SourceSizeCheck::Opening) != SourceSizeCheck::Fits)
            return;
        rect = sized;
    }
    if (!s.m_allowOverlap) {
        for (const WindowItem &item : qAsConst(s.m_winVector)) {
            if (WallCanvasGeometry::overlaps(rect, item.window->m_wallRect)) {
                s.refuse(Screen::tr("禁止叠加"));
                return;
            }
        }
    }
    if (rect.width() < 1 || rect.height() < 1) {
        s.refuse(Screen::tr("窗口大小不能为空"));
        return;
    }

    const int id = s.freeWindowId();
    if (s.m_checkCapacity) {
        const bool refused = s.m_subStreamFallback ? s.checkNodeCapacityWithFallback(source, id, rect) != 0
                                                   : !s.checkNodeCapacity(*source, id, rect);
        if (refused) {
            s.refuse(Screen::tr("超过开窗能力上限"));
            return;
        }
    }

    auto *window = new UnitWindow(id, fieldText(source->name), &s);
    if (UIData::getInstance()->getPreviewVal(1) == 0)
        window->setPreviewEnabled(false);
    const QRect canvasRect = s.wallToCanvas(rect);
    s.connectWindow(window);
    window->setGeometry(canvasRect);
    window->m_canvasRect = canvasRect;
    window->m_wallRect = rect;
    window->setWallValues(s.m_geometry.rows(), s.m_geometry.cols(), s.m_wallInfo.unitw, s.m_wallInfo.unith,
                          s.m_geometry.wallWidth(), s.m_geometry.wallHeight());
    window->updateWinAttr();
    if (fillStream && fillStreamSize != 0) {
        qDebug() << "fill stream size:" << fillStreamSize;
        window->fillStream(fillStream, fillStreamSize);
    }
    window->show();
    if (s.m_planRunning)
        s.raisePollingMask();

    const int level = s.m_winVector.isEmpty() ? 0 : s.m_winVector.last().level + 1;
    s.m_winVector.append(WindowItem{window, level});

    play.stream_type = source->stream_type;
    window->m_subSourceList = std::move(subSources);
    window->setSourceInfo(*source, 0);
    window->startPreview(play);
    if (play.type != Screen::kWallSourceType)
        s.m_sender->sendOpenWindow(id, rect, play, level, WallCmd::kWinTypeOperator);
    s.saveWindow(id, rect, source, level);
    s.selectWindow(id);

    const QString url = fieldText(source->media_url);
    if (fromCanvas && UIData::getInstance()->m_pushStreamOpenMode == 1 && url.startsWith(QLatin1String("stcpm")))
        PushStreamManager::getInstance()->seekStream(url);

    s.m_audio.followWindow(id, play);
}
