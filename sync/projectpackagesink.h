#pragma once

#include <QString>

#include "sync/packfileentry.h"
#include "sync/packprojectname.h"

// What a ProjectPackageReader hands the parts of a package to, in order: the
// header, then per entry its head, its bytes in pieces and its end. A false
// answer refuses the whole package, with the reason in *error.
class ProjectPackageSink
{
public:
    virtual ~ProjectPackageSink() = default;
    virtual bool packageHeader(const PackProjectName &header, QString *error) = 0;
    virtual bool entryBegin(int index, const PackFileEntry &entry, QString *error) = 0;
    virtual bool entryData(const char *data, int size, QString *error) = 0;
    virtual bool entryEnd(QString *error) = 0;
};
