/*
 * Shows the state of a ReplyWatch as one line of text, hidden until there is something to tell.
 * setWatch connects the watch, and each state change then sets style, text and visibility
 * together.
 */
#include "deviceconfig/replystatuswidget.h"

namespace {
const char kWaitingStyle[] = "QLabel{color:#606060;padding:4px;}";
const char kSilentStyle[] = "QLabel{color:#c62828;padding:4px;}";
} // namespace

ReplyStatusWidget::ReplyStatusWidget(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("replyStatus"));
    setWordWrap(true);
    hide();
}

ReplyStatusWidget::~ReplyStatusWidget() = default;

void ReplyStatusWidget::setWatch(ReplyWatch *watch)
{
    if (!watch)
        return;
    connect(watch, &ReplyWatch::signalStateChanged, this, &ReplyStatusWidget::slotStateChanged);
    // The watch signals only changes, so a wait already under way would stay unseen without this
    // call.
    slotStateChanged(watch->state());
}

void ReplyStatusWidget::slotStateChanged(ReplyWatch::State state)
{
    switch (state) {
    case ReplyWatch::State::Waiting:
        setStyleSheet(QString::fromLatin1(kWaitingStyle));
        setText(tr("正在等待设备应答…"));
        show();
        break;
    case ReplyWatch::State::Silent:
        setStyleSheet(QString::fromLatin1(kSilentStyle));
        setText(tr("设备未应答，所示内容并非读自设备"));
        show();
        break;
    case ReplyWatch::State::Idle:
    case ReplyWatch::State::Answered:
        clear();
        hide();
        break;
    }
}
