#pragma once

#include <QLabel>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

class ReplyWaitController;

// One line that tells what a dialog's queries came to: that the dialog waits
// for the device, and, when the wait ran out, that the device did not answer
// and which parts of the dialog show values it did not read (without parts,
// that what the dialog shows was not read). Hidden while nothing is asked
// and once the device has answered.
class ReplyWaitLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ReplyWaitLabel(QWidget *parent = nullptr);
    ~ReplyWaitLabel() override;

    // (query key, caption of the part of the dialog its answer fills), in
    // the order the dialog shows its parts; a part named twice is told once,
    // and a query whose answer fills no part shown is left out.
    using Parts = QList<QPair<QString, QString>>;

    // Follows `wait` (not owned) until either is destroyed; without parts,
    // the dialog is told of as a whole.
    void watch(ReplyWaitController *wait, const Parts &parts = Parts());

private:
    void slotChanged();

    QPointer<ReplyWaitController> m_wait;
    Parts m_parts;
};
