/*
 * Keeps one callback for the whole program in a function-local static, created on first use;
 * setOpener replaces it and open calls it, leaving x and y untouched while it is empty.
 */
#include "walleditor/kvmoffsetopener.h"

#include <QDebug>

namespace {
KvmOffsetOpener::Opener &opener()
{
    static KvmOffsetOpener::Opener instance;
    return instance;
}
} // namespace

void KvmOffsetOpener::setOpener(Opener value)
{
    opener() = std::move(value);
}

bool KvmOffsetOpener::open(const QString &sourceId, int *x, int *y)
{
    if (!opener()) {
        qInfo().noquote() << "KVM offset: no offset editor in this program; the offset of" << sourceId << "stays";
        return false;
    }
    return opener()(sourceId, x, y);
}
