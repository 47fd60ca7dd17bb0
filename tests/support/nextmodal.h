#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <QDialog>

#include <functional>

// Runs `work` on the next modal dialog that opens, from inside its loop, so
// a test can fill and close a dialog that the code under test runs with
// exec(). Header only: the support library itself holds no widget code.
inline void onNextModal(std::function<void(QWidget *)> work)
{
    QTimer::singleShot(0, [work] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            qWarning("no modal dialog");
            return;
        }
        work(modal);
    });
}

// Runs `check` on the first modal dialog of type T that opens while `open`
// runs, then closes it (when check left it open); false when none opened.
template <class T> bool withModal(const std::function<void()> &open, const std::function<void(T *)> &check)
{
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dlg = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dlg || seen)
            return;
        seen = true;
        check(dlg);
        if (dlg->isVisible())
            dlg->reject();
    });
    poll.start(10);
    open();
    return seen;
}
