#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "db/ircodeinfo.h"

class PacedSendController;
class UDPClient;

// The infrared code library ("dp_ir") and what goes to the devices: code
// packets to UDP port 16459, "callirnumber" and "clearirnumber" to port 6004.
// Codes of one apply are 10 ms apart, on a timer.
class IrLibraryController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCodePauseMs = 10;
    static constexpr quint16 kCommandPort = 6004;
    static constexpr int kDefaultCarrier = 38000;

    explicit IrLibraryController(QObject *parent = nullptr);
    ~IrLibraryController() override;

    // Every stored code in stored order; empty when the store fails or is empty.
    QList<IrCodeInfo> loadCodes();
    // Gives the record the largest stored id plus one and stores it; the
    // store's result (0 stored).
    int addCode(IrCodeInfo *info);
    // Stores the name and carrier frequency of the code with the record's id.
    int editCode(const IrCodeInfo &info);
    int deleteCode(int id);
    // Stores a learned code for `record` and, on 0, leaves the new values in
    // it. A key code that holds no hexadecimal byte stores nothing (returns -1):
    // it would wipe the stored code.
    int storeLearned(IrCodeInfo *record, int carrierfrequency, const QString &keyCode);

    // Each code with at least one byte goes to every device in order; the
    // next code follows 10 ms later. signalApplyFinished after the last pause.
    void applyCodes(const QList<IrCodeInfo> &codes, const QStringList &ips);
    void testCode(int id, const QStringList &ips);
    void clearNumbers(const QStringList &ips);

    PacedSendController *sender() const { return m_sender; }

    // Zero-filled record fields from texts, cut to what the field holds
    // (255 and 1023 bytes of UTF-8) at a whole character; a data text is
    // also cut back to a whole hexadecimal token.
    static void setName(IrCodeInfo &info, const QString &name);
    static void setData(IrCodeInfo &info, const QString &data);
    static IrCodeInfo emptyCode();

signals:
    void signalApplyFinished();

private:
    void slotSenderIdle();

    std::unique_ptr<UDPClient> m_client;
    PacedSendController *m_sender = nullptr;
    int m_appliesPending = 0;
};
