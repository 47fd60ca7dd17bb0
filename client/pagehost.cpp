/*
 * Keeps one program-wide factory in a function-local static that setFactory replaces and create
 * calls, so the client opens page windows without knowing their concrete class.
 */
#include "client/pagehost.h"

#include <QDebug>

namespace {
PageHost::Factory &factory()
{
    static PageHost::Factory instance;
    return instance;
}
} // namespace

PageHost::PageHost(QWidget *parent) : QWidget(parent) {}

void PageHost::setFactory(Factory value)
{
    factory() = std::move(value);
}

PageHost *PageHost::create()
{
    if (!factory()) {
        qInfo().noquote() << "page host: no control-panel pages in this program; the place opens nothing";
        return nullptr;
    }
    return factory()();
}
