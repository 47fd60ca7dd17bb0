/*
 * Admits one operation at a time: tryBegin stamps the accepted start, so the interval runs from
 * there and not from end().
 */
#include "matrix/matrixoperationguard.h"

#include "app/timehelpers.h"

MatrixOperationGuard::MatrixOperationGuard()
    : m_clock([] { return qint64(getCurrentMSecs()); })
{
}

bool MatrixOperationGuard::tryBegin(int intervalMs)
{
    const qint64 since = m_clock() - lastOperationMs;
    if (operationBusy || (since >= 0 && since < intervalMs))
        return false;
    operationBusy = true;
    lastOperationMs = m_clock();
    return true;
}
