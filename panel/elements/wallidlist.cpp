/*
 * Decides whether a page element takes a wall by checking the kind against the index first and
 * only then the id against the comma-separated tokens.
 */
#include "panel/elements/wallidlist.h"

WallIdList::WallIdList(int classifyIndex, const QString &ids)
    : m_classify(classifyIndex), m_tokens(ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
{
}

bool WallIdList::takesKind(int wallType) const
{
    if (wallType == kSplicingWall)
        return m_classify == 0 || m_classify == 1;
    if (wallType == kMatrix)
        return m_classify == 0 || m_classify == 2;
    return false;
}

bool WallIdList::takes(int wallType, int wallId) const
{
    if (!takesKind(wallType))
        return false;
    if (m_tokens.isEmpty())
        return true;
    // Id 12 is looked up as "w_12" for a splicing wall and as "m_12" for a matrix.
    const QString token = (wallType == kSplicingWall ? QStringLiteral("w_") : QStringLiteral("m_"))
                          + QString::number(wallId);
    return m_tokens.contains(token, Qt::CaseSensitive);
}
