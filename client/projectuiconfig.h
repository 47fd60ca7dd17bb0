#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include "client/pageinfo.h"

// The project UI file: a JSON file with the suffix "projectui" in the page
// folder that lists the page files of the project ({"Page": [{"File": ...,
// "MainPage": 1, "PlaceId": ..., "PageType": ...}, ...]}). Its file names
// come with a project from elsewhere, so each one is joined under the page
// folder (safeJoin): absolute names and names leaving the folder are skipped
// like names of files that do not exist.
class ProjectUiConfig
{
public:
    // The first file with the suffix "projectui" as the folder lists it
    // (unsorted); empty when there is none or the folder does not exist.
    static QString findFile(const QString &folder);

    // The pages of a project UI text whose "File" entries are relative to
    // `folder`; none for text that is no JSON object with a "Page" array.
    static QVector<PageInfo> parse(const QByteArray &json, const QString &folder);

    // The pages of the first project UI file of the folder (only that file
    // is read, even when it yields none).
    static QVector<PageInfo> load(const QString &folder);

    // The project UI file is a small text; a bigger file is not read.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
};
