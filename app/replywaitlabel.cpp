/*
 * Turns the state of a ReplyWaitController into one line of text. watch() connects to its change
 * signal, and slotChanged() then rebuilds text, colour and visibility from scratch, keeping no
 * state of its own between calls.
 */
#include "app/replywaitlabel.h"

#include <QStringList>

#include "app/replywaitcontroller.h"

namespace {
const char kWaitingStyle[] = "color:#1565c0;";
const char kMissingStyle[] = "color:#c62828;";
} // namespace

ReplyWaitLabel::ReplyWaitLabel(QWidget *parent) : QLabel(parent)
{
    setWordWrap(true);
    hide();
}

ReplyWaitLabel::~ReplyWaitLabel() = default;

void ReplyWaitLabel::watch(ReplyWaitController *wait, const Parts &parts)
{
    // Without this, the previously watched controller would go on triggering updates.
    if (m_wait)
        disconnect(m_wait, nullptr, this, nullptr);
    m_wait = wait;
    m_parts = parts;
    if (m_wait)
        connect(m_wait, &ReplyWaitController::signalChanged, this, &ReplyWaitLabel::slotChanged);
    // The signal reports later changes only, so a wait already under way is shown at once.
    slotChanged();
}

void ReplyWaitLabel::slotChanged()
{
    if (!m_wait) {
        hide();
        return;
    }
    if (m_wait->isWaiting()) {
        setStyleSheet(QString::fromLatin1(kWaitingStyle));
        setText(tr("正在等待设备应答…"));
        show();
        return;
    }
    const QStringList keys = m_wait->unanswered();
    if (keys.isEmpty()) {
        clear();
        hide();
        return;
    }
    QStringList parts;
    for (const auto &p : m_parts) {
        // Two unanswered keys with the same caption add it once; the order follows m_parts, not
        // the sorted keys.
        if (keys.contains(p.first) && !parts.contains(p.second))
            parts.append(p.second);
    }
    setStyleSheet(QString::fromLatin1(kMissingStyle));
    // When no query was answered the general message is used, even if parts are known.
    if (m_wait->nothingAnswered() || m_parts.isEmpty()) {
        setText(tr("设备未应答，所示内容并非读自设备"));
    } else if (!parts.isEmpty()) {
        setText(tr("设备未应答，以下部分并非读自设备：%1").arg(parts.join(tr("、"))));
    } else {
        // What went unanswered fills nothing the dialog shows.
        clear();
        hide();
        return;
    }
    show();
}
