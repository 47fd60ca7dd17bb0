#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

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
