#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

// The sample project the build writes into the run folder's project
// configuration folders, one per language: a main page and a second page
// linked to it, with the pictures the build draws beside them. New element
// kinds add themselves here so that a fresh build shows them.
class SamplePanel
{
public:
    struct Element
    {
        QString type;
        QString name;
        QRect rect; // design units
        QString text;
        QString picture;
        QString pressPicture;
        QString link; // "goto" of a page link
        QJsonObject extra{}; // keys of the kind's own; most elements have none
    };
    struct Page
    {
        QString fileName;
        int mainPage = 0;
        QSize design;
        QString bkColor;
        QString bkPicture;
        QVector<Element> elements;
    };

    // The language folders ("zh_cn", "zh_tw", "en", "ru").
    static QStringList languages();
    // The pictures the build draws into every language folder.
    static QStringList pictures();
    static QVector<Page> pages(const QString &language);
    // Pages opened as pop-ups over a page; the project UI file does not list
    // them.
    static QVector<Page> popupPages(const QString &language);
    static QByteArray pageJson(const Page &page);
    // The project UI file listing the pages (every place).
    static QByteArray projectUi(const QVector<Page> &pages);
    static QString projectUiFileName() { return QStringLiteral("sample.projectui"); }
    // Writes the page files and the project UI file of the language into
    // the folder; false when a file cannot be written.
    static bool write(const QString &folder, const QString &language);
};
