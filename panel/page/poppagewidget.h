#pragma once

#include <QSize>
#include <QString>

#include "db/audiostateinfo.h"
#include "db/sourceinfo.h"
#include "panel/page/pagecreatortable.h"
#include "panel/page/pagewidget.h"

// A small control panel shown over the page that opened it, read from a
// page file of the same format. It builds a subset of the element types
// with the page's creators (its own where a pop-up differs), keeps no wall
// view of its own and acts on the walls only through its opener: the opener
// hands it a snapshot of its wall, window source and audio state and
// forwards the pop-up's signals to its own signals and handlers.
class PopPageWidget : public PageWidget
{
    Q_OBJECT
public:
    explicit PopPageWidget(QWidget *parent = nullptr);
    ~PopPageWidget() override;

    // The builders of the types that differ on a pop-up page; every other
    // type of the pop-up's set uses the page's creator.
    static PageCreatorTable &popupCreators();

    void setWallInfo(int wallId, int wallType, const QString &nodeIp, int nodeType);
    void setSourceInfo(const SourceInfo &source);
    // Keeps the state and hands it to the audio elements.
    void setAudioState(const SQLiteDB::AudioStateInfo &state);
    // Keeps the display size and the path; the first call reads the page
    // file for that size, later calls neither read nor rescale.
    void setPageFile(const QString &path, int displayWidth, int displayHeight);

    bool isLoaded() const { return m_loaded; }
    QSize displaySize() const { return targetSize(); }
    SourceInfo windowSource() const { return m_windowSource; }
    SQLiteDB::AudioStateInfo audioState() const { return m_audioState; }

    void createElement(const QString &typeName, const QJsonObject &element) override;
    // Cuts what the builders connected, schedules every element for
    // deletion and empties the registry.
    void clearElements();

public slots:
    // What differs from the page: the wall actions go out as signals for the
    // opener; a page link is refused. The elements of these kinds are
    // connected to these handlers instead of the page's of the same name.
    void slotOnHomeButtonClick();
    void slotOnPageButtonClick();
    void slotOnAllFullButtonClick();
    void slotOnToTopButtonClick();
    void slotOnOSDButtonClick();
    void slotOnBackgroundImageButtonClick();
    void slotOnAllGridSettingButtonClick();
    void slotOnSceneSaveButtonClick();
    void slotOnPlanSaveButtonClick();
    void slotOnPlanStopButtonClick();
    void slotOnShowScenePreview(int wall_id, int scene_id);
    void slotOnSetWallGrid(GridSettingData data, QVector<QRect> &rects, QVector<MarkInfo> &marks);
    void slotCmdButtonSelect();
    // As the page's, with the window source handed over by the opener in
    // place of a live window; the buttons reach them directly.
    void onPtzButtonPress();
    void onPtzButtonRelease();
    // Asks the opener for its KVM preview (of its selected window for
    // "ctrl_classify" 0, else of the source last clicked).
    void slotOnKvmButtonClick();

signals:
    void signalOSDButtonClick();
    void signalBackgroundImageButtonClick();
    void signalAllGridSettingButtonClick();
    void signalSceneSaveButtonClick();
    void signalPlanSaveButtonClick();
    void signalPlanStopButtonClick();
    void signalCallWallScene(int wall_id, int scene_id);
    void signalKvmControl(int ctrlClassify);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Moves the click of an element the page's creator connected to the
    // page's handler over to the pop-up's handler of its kind.
    void takeOverClick(const PageElementInfo &entry);

    bool m_loaded = false;
    SourceInfo m_windowSource{};
    SQLiteDB::AudioStateInfo m_audioState{};
};
