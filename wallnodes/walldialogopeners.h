#pragma once

#include <QString>

#include <functional>

#include "db/walltable.h"

class QWidget;

// Every dialog the wall management dialog opens for one wall, one function
// each. Each dialog is made for the call, run modally and destroyed when it
// closes. While it runs, its reports that the stored wall data changed reach
// `changed`. The wall management dialog decides which one a wall gets
// (regular or irregular, which node types have overlays) and what to say
// when none; these functions only open.
//
// Tests install a subclass that records the calls instead of opening.
class WallDialogOpeners
{
public:
    using DataChanged = std::function<void()>;

    virtual ~WallDialogOpeners();

    // "绑定节点": the wall's id, node type, rows, columns and unit size.
    virtual void openBindNodes(const SQLiteDB::WallInfo &wall, const DataChanged &changed);
    virtual void openBindIrregularNodes(const SQLiteDB::WallInfo &wall, const DataChanged &changed);
    // "调整位置".
    virtual void openWallLayout(const SQLiteDB::WallInfo &wall, const DataChanged &changed);
    virtual void openIrregularWallLayout(const SQLiteDB::WallInfo &wall, const DataChanged &changed);
    // "设置时钟": also the wall's frame rate.
    virtual void openOutputTiming(const SQLiteDB::WallInfo &wall, const DataChanged &changed);
    virtual void openIrregularOutputTiming(const SQLiteDB::WallInfo &wall, const DataChanged &changed);
    // "绑定音频节点".
    virtual void openAudioNodes(int wallId, const DataChanged &changed);
    // "同步级别", showing `level`: true with the confirmed level in
    // *accepted when the operator confirmed one.
    virtual bool openStreamDelay(QWidget *parent, int wallId, int level, int *accepted);
    // "字幕", "条幅", "底图" (wallType 1: a splicing wall; the node address may
    // be empty).
    virtual void openSubtitles(QWidget *parent, int wallType, int wallId, const QString &ip);
    virtual void openBanners(QWidget *parent, int wallType, int wallId, const QString &ip);
    virtual void openBackground(QWidget *parent, int wallType, int wallId, const QString &ip);
    // "显卡拼接": the encoders of one splicing source's cells.
    virtual void openSplicingBinding(const QString &sourceId);
};
