#pragma once

#include <QtGlobal>

#include "db/sourceinfo.h"

// What the decoder of a matrix output can show: how many windows and how
// many pixels per second it decodes, by its device model code. Costs are
// 64-bit: a few 4K main streams overflow an int.
struct MatrixOutputProfile
{
    // One unit: a 1920 x 1080 picture at 60 frames a second.
    static constexpr qint64 kUnit = qint64(1920) * 1080 * 60;
    // What an output counts with before its record is known.
    static constexpr int kDefaultMaxWindows = 64;
    static constexpr qint64 kDefaultBudget = 2 * kUnit;
    // Sub streams are counted at 30 frames a second.
    static constexpr int kSubStreamFps = 30;

    int maxWindows = kDefaultMaxWindows;
    qint64 pixelBudget = kDefaultBudget;

    static MatrixOutputProfile forModel(int devModel);

    // The window's cost by the source's stream choice (0 main, else sub).
    static qint64 windowCost(const SourceInfo &source);
    static qint64 subStreamCost(const SourceInfo &source);
};
