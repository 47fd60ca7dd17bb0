#pragma once

#include <QByteArray>
#include <QString>

#include "db/sourceinfo.h"

class PageWidget;
class QObject;
struct PageState;

// The video files and presentations shown in the selected window of a
// page's wall: page turns, play and pause, seeking, and the stream state
// the page's video elements show.
class PageVideoFiles
{
public:
    PageVideoFiles(PageWidget &page, PageState &state);

    // Connects the stream state and the page's own endpoint to the page's
    // slots.
    void connectSources();

    void pageTurnClicked(QObject *sender);
    void applyFeatureToCurrentSource(int next);
    void filePageTurn(const SourceInfo &source, int direction, int origin);
    // `sender` is the two-state button that turned to `status`.
    void changeStatus(QObject *sender, int status);
    void seek(int value);
    void requestInfo();
    void takeStreamInfo(const QString &url, int status, int total, int current);
    void clearStreamInfo();
    void takeReturnData(const QByteArray &data);

private:
    // The other clients showing the same window ask the server anew.
    void announceVideoStatus();
    void showTip(const QString &text);

    PageWidget &m_page;
    PageState &m_state;
};
