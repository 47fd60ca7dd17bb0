#pragma once

#include <QHash>
#include <QString>

#include <functional>

#include "panel/page/pageelementinfo.h"

class QWidget;

// What outside control may do to an element, per element type: select it,
// change its texts, switch its stream, take a peer's state. The element
// folders fill the table for their own types; a type without a hook is left
// untouched by that kind of command.
class ElementControlTable
{
public:
    enum class TextOp { Append, Set, Delete, Clear };

    using Select = std::function<void(QWidget *widget, bool on)>;
    // Clear gets an empty text.
    using Text = std::function<void(QWidget *widget, TextOp op, const QString &text)>;
    // The command's "url", and its "title" when it has one as a string.
    using ChangeVideo = std::function<void(QWidget *widget, const QString &url, const QString *title)>;
    // A peer's state for every entry of the page; the hook decides whether
    // the group id and the element name are the entry's.
    using PeerValue = std::function<void(const PageElementInfo &entry, int groupId, const QString &element, int value)>;
    using PeerText =
        std::function<void(const PageElementInfo &entry, int groupId, const QString &element, const QString &text)>;

    void setSelect(int code, Select hook) { m_select.insert(code, std::move(hook)); }
    void setText(int code, Text hook) { m_text.insert(code, std::move(hook)); }
    void setChangeVideo(int code, ChangeVideo hook) { m_video.insert(code, std::move(hook)); }
    void setPeerValue(int code, PeerValue hook) { m_peerValue.insert(code, std::move(hook)); }
    void setPeerText(int code, PeerText hook) { m_peerText.insert(code, std::move(hook)); }

    Select select(int code) const { return m_select.value(code); }
    Text text(int code) const { return m_text.value(code); }
    ChangeVideo changeVideo(int code) const { return m_video.value(code); }
    PeerValue peerValue(int code) const { return m_peerValue.value(code); }
    PeerText peerText(int code) const { return m_peerText.value(code); }

    void clear();

private:
    QHash<int, Select> m_select;
    QHash<int, Text> m_text;
    QHash<int, ChangeVideo> m_video;
    QHash<int, PeerValue> m_peerValue;
    QHash<int, PeerText> m_peerText;
};
