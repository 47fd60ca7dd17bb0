#pragma once

#include <QJsonObject>
#include <QString>

class PageWidget;

// The page's side of outside control: commands from third-party systems
// and the states peers report, applied to the page's elements through the
// element control table. Every page receives everything; only the page
// whose file name is addressed acts.
class PageOutsideControl
{
public:
    explicit PageOutsideControl(PageWidget &page);

    // Connects the command and peer-state sources to the page's slots.
    void connectSources();

    void setWidget(QJsonObject &obj);
    void changeVideo(QJsonObject &obj);
    void applyPeerValue(const QString &page, int groupId, const QString &element, int value);
    void applyPeerText(const QString &page, int groupId, const QString &element, const QString &text);

private:
    PageWidget &m_page;
};
