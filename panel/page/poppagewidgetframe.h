#pragma once

#include <QFrame>
#include <QString>

#include "db/audiostateinfo.h"
#include "db/sourceinfo.h"

class PopPageWidget;
namespace Ui {
class PopPageWidgetFrame;
}

// What holds one pop-up page over the page that opened it: as large as
// that page, drawn almost transparent, with the pop-up page centred in it.
// It lies over the opener as a child widget, so it takes every press in its
// area whatever the desktop does with nearly transparent windows; a press
// outside the pop-up page asks the opener to hide it.
class PopPageWidgetFrame : public QFrame
{
    Q_OBJECT
public:
    explicit PopPageWidgetFrame(QWidget *parent = nullptr);
    ~PopPageWidgetFrame() override;

    PopPageWidget *page() const;
    // The page file the frame shows; the opener finds its frame by it.
    QString pagePath() const { return m_pagePath; }

    // Centres a pop-up page of width x height in the frame's current size
    // and builds it from the file the first time.
    void setPage(const QString &path, int width, int height);
    void setWallInfo(int wallId, int wallType, const QString &nodeIp, int nodeType);
    void setSourceInfo(const SourceInfo &source);
    void setAudioState(const SQLiteDB::AudioStateInfo &state);

signals:
    void signalExit();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Ui::PopPageWidgetFrame *ui;
    QString m_pagePath;
};
