/*
 * Keeps a log of commands as "receiver json" lines and reads it back in several forms. The three
 * send methods append a line and, when forwarding is on, also call the base class. to() parses the
 * lines of one receiver back into objects, commands() builds on it, and sequence() goes through
 * the whole log to show the order across receivers.
 */
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include "walleditor/wallcommandsender.h"

// Records what a wall canvas hands each receiver, in order ("wall {...}",
// "audio {...}", "peers {...}"); with `forward` it also sends it.
class RecordingWallSender : public WallCommandSender
{
public:
    explicit RecordingWallSender(bool forward = false) : m_forward(forward) {}

    void sendToWall(QJsonObject &command) override
    {
        // Logged after the base call, so the line holds the command as that call left it. Without
        // forwarding, the wall id is inserted here instead, and the caller's object is changed
        // too.
        if (m_forward)
            WallCommandSender::sendToWall(command);
        else
            command.insert(QStringLiteral("wallid"), wallId());
        log << "wall " + compactText(command);
    }
    void sendToAudioNodes(const QJsonObject &command) override
    {
        log << "audio " + compactText(command);
        if (m_forward)
            WallCommandSender::sendToAudioNodes(command);
    }
    void sendToPeers(QJsonObject &command) override
    {
        // Logged before forwarding, so the line shows the command as it was handed in, whatever
        // the base call does to it.
        log << "peers " + compactText(command);
        if (m_forward)
            WallCommandSender::sendToPeers(command);
    }

    // The commands one receiver got, as objects.
    QList<QJsonObject> to(const QByteArray &receiver) const
    {
        QList<QJsonObject> out;
        for (const QByteArray &line : log) {
            // The added space makes the whole name match: "wall" finds "wall {...}" but not a
            // longer name that begins with it. The same space is skipped before parsing.
            if (line.startsWith(receiver + ' '))
                out << QJsonDocument::fromJson(line.mid(receiver.size() + 1)).object();
        }
        return out;
    }
    // "receiver cmd" of every command in order.
    QStringList sequence() const
    {
        QStringList out;
        for (const QByteArray &line : log) {
            // The first space ends the receiver's name; later ones may belong to texts inside the
            // JSON.
            const int space = line.indexOf(' ');
            out << QString::fromUtf8(line.left(space)) + ' '
                       + QJsonDocument::fromJson(line.mid(space + 1)).object().value("cmd").toString();
        }
        return out;
    }
    QStringList commands(const QByteArray &receiver) const
    {
        QStringList out;
        for (const QJsonObject &o : to(receiver))
            out << o.value("cmd").toString();
        return out;
    }

    QList<QByteArray> log;

private:
    static QByteArray compactText(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

    bool m_forward;
};
