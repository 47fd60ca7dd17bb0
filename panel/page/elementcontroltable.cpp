/*
 * Empties all hook tables; lookups then return empty functions until refilled.
 */
#include "panel/page/elementcontroltable.h"

void ElementControlTable::clear()
{
    m_select.clear();
    m_text.clear();
    m_video.clear();
    m_peerValue.clear();
    m_peerText.clear();
}
