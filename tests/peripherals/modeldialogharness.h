#pragma once

#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include "peripherals/peripheralcommandcodec.h"
#include "tests/support/fakejsondevice.h"

// A model-specific peripheral dialog talking to a fake device on 127.0.0.2,
// port 6004: opens the dialog and waits for its queries, answers from the
// device to the dialog's own socket, and collects what an Apply sends.
template <typename Dialog>
class ModelDialogHarness
{
public:
    static constexpr quint16 kPort = 6004;

    ModelDialogHarness() : device(QHostAddress(QStringLiteral("127.0.0.2")), kPort) {}

    bool start() { return device.start(); }
    QString ip() const { return device.ip(); }

    // Builds the dialog, gives it the address and waits for its queries in
    // their order.
    bool open(int model, int variant)
    {
        device.clear();
        dialog = std::make_unique<Dialog>(model, variant);
        dialog->setIp(ip());
        return waitForQueries();
    }
    bool waitForQueries()
    {
        if (!QTest::qWaitFor([&] { return device.count() == queries.size(); }, 5000))
            return false;
        const bool inOrder = device.texts() == queries;
        dialogAddress = device.lastSender();
        dialogPort = device.lastSenderPort();
        device.clear();
        return inOrder;
    }

    template <typename T>
    T *child(const char *name) const
    {
        T *w = dialog->template findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(w);
        return w;
    }

    bool reply(const QByteArray &json) { return device.sendTo(json, dialogAddress, dialogPort); }

    // Everything the dialog sent before reaches the device first, and the
    // replies sent before are handled by then: the dialog sends a marker, the
    // device answers with a local port of `syncType` (a field the form fills
    // in every variant).
    bool sync()
    {
        const QString port = QString::number(++syncPort);
        dialog->sendMessage(kMarker.constData(), kMarker.size());
        if (!QTest::qWaitFor([&] { return device.count() > 0 && device.texts().last() == kMarker; }, 5000))
            return false;
        if (!reply(QStringLiteral(R"({"cmd":"getlocal","local":[{"type":%1,"port":%2}]})")
                       .arg(syncType)
                       .arg(port)
                       .toUtf8()))
            return false;
        return QTest::qWaitFor([&] { return child<QLineEdit>(syncField)->text() == port; }, 5000);
    }

    // What one press of "应用" sends, in order.
    QList<QByteArray> applyAndCollect()
    {
        device.clear();
        QTest::mouseClick(child<QPushButton>("applyBtn"), Qt::LeftButton);
        if (!sync())
            return {"sync failed"};
        QList<QByteArray> texts = device.texts();
        texts.removeAll(kMarker);
        return texts;
    }

    static QStringList commandsOf(const QList<QByteArray> &texts)
    {
        QStringList out;
        for (const QByteArray &t : texts)
            out << QJsonDocument::fromJson(t).object().value(QStringLiteral("cmd")).toString();
        return out;
    }

    FakeJsonDevice device;
    // The queries the dialog sends, and the local port field sync() fills.
    QList<QByteArray> queries = PeripheralCommandCodec::queryTexts();
    int syncType = 4;
    const char *syncField = "IORelayPort";
    std::unique_ptr<Dialog> dialog;
    QHostAddress dialogAddress;
    quint16 dialogPort = 0;

private:
    const QByteArray kMarker = R"({"cmd":"marker"})";
    int syncPort = 1;
};
