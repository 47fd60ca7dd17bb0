#pragma once

#include <QJsonObject>
#include <QString>
#include <QVector>

#include "panel/page/pageelementinfo.h"

// One command of an outside controller to an element of a page, as the page
// reads it: the strings it needs (another JSON type reads as an empty text)
// and whether a text or title was given as a string at all.
struct ExternalCommand
{
    QString cmd;
    QString name;
    // The page file name the command addresses: ".json" is appended when the
    // given name does not end with it (case-sensitive, so "main.JSON" becomes
    // "main.JSON.json" and reaches no page).
    QString page;
    QString text;
    bool hasText = false;
    QString url;
    QString title;
    bool hasTitle = false;

    static ExternalCommand read(const QJsonObject &obj);
    static QString pageFileNameOf(const QString &page);

    bool addresses(const QString &pageFileName) const { return page == pageFileName; }
    // The index of the first entry named like the command whose widget still
    // exists; -1 when there is none.
    int findElement(const QVector<PageElementInfo> &elements) const;
};
