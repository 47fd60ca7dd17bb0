#pragma once

#include <QJsonObject>

class PageCreatorTable;
class PageWidget;
class QWidget;

// The page elements that show rather than command: the picture label, the
// text label, the clock, the audio label and the live video window.
class DisplayElements
{
public:
    // Puts their creators into the table.
    static void install(PageCreatorTable &table);

    static void createImageLabel(PageWidget &page, const QJsonObject &element);
    static void createLabel(PageWidget &page, const QJsonObject &element);
    static void createTimeLabel(PageWidget &page, const QJsonObject &element);
    static void createAudioLabel(PageWidget &page, const QJsonObject &element);
    static void createVideoWidget(PageWidget &page, const QJsonObject &element);

private:
    // The one place where a picture or text label is bound to central-control
    // feedback.
    static void attachFeedback(PageWidget &page, const QJsonObject &element, QWidget *label);
};
