#include "matrix/matrixadminicons.h"

#include <QtGlobal>

// Outside any namespace, as the resource macro requires.
static void initMatrixAdminIconsResource()
{
    Q_INIT_RESOURCE(matrixadminicons);
}

void initMatrixAdminIcons()
{
    static const bool done = (initMatrixAdminIconsResource(), true);
    Q_UNUSED(done)
}
