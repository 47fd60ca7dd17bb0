#pragma once

#include <QString>
#include <QStringList>

// Which walls a page element takes: the element's "classify_index" (0
// splicing walls and matrices, 1 splicing walls only, 2 matrices only) and
// its "wall_ids" text, "w_<id>" for a splicing wall and "m_<id>" for a
// matrix, separated by commas. Page files written by the layout tool rely on
// the exact form: the parts are not trimmed and the comparison keeps the
// letter case, so "w_1, w_2" names wall 1 only and "W_1" names nothing. An
// empty list takes every wall of the kinds the index lets in.
class WallIdList
{
public:
    static constexpr int kSplicingWall = 1;
    static constexpr int kMatrix = 0;

    WallIdList() = default;
    WallIdList(int classifyIndex, const QString &ids);

    int classifyIndex() const { return m_classify; }
    const QStringList &tokens() const { return m_tokens; }
    bool takesKind(int wallType) const;
    // The wall of the type (1 splicing wall, 0 matrix) and id is taken.
    bool takes(int wallType, int wallId) const;

private:
    int m_classify = 0;
    QStringList m_tokens;
};
