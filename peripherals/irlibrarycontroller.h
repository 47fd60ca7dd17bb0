#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "db/ircodeinfo.h"

class PacedSendController;
class UDPClient;

// The infrared code library ("dp_ir") and what goes to the targets that take
// its codes: for the devices of the device window code packets to UDP port
// 16459, "callirnumber" and "clearirnumber" to port 6004; for central-control
// boxes code packets to 16480, "call_ct_ir_number" and "clearctirnumber" to
// 16500. Codes of one apply are 10 ms apart, on a timer.
class IrLibraryController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCodePauseMs = 10;
    static constexpr quint16 kCommandPort = 6004;
    static constexpr quint16 kCentralControlCommandPort = 16500;
    static constexpr int kDefaultCarrier = 38000;
    // Carrier frequencies the form takes, in Hz: every remote-control carrier
    // in use lies well inside.
    static constexpr int kMinCarrier = 1000;
    static constexpr int kMaxCarrier = 1000000;

    // How a typed code fares against the form's checks.
    enum CodeCheck { CodeOk, NameEmpty, NameTooLong, DataNotHex, DataTooLong, CarrierOutOfRange };

    enum class Target { Device, CentralControl };

    explicit IrLibraryController(QObject *parent = nullptr);
    explicit IrLibraryController(Target target, QObject *parent = nullptr);
    ~IrLibraryController() override;

    Target target() const { return m_target; }
    quint16 codePort() const;
    quint16 commandPort() const;

    // Every stored code in stored order; empty when the store fails or is empty.
    QList<IrCodeInfo> loadCodes();
    // Gives the record the largest stored id plus one and stores it; the
    // store's result (0 stored).
    int addCode(IrCodeInfo *info);
    // Stores the name and carrier frequency of the code with the record's id.
    int editCode(const IrCodeInfo &info);
    // The same with the sort order, in one write.
    int editCodeAndSort(const IrCodeInfo &info);
    int deleteCode(int id);
    // Stores a learned code for `record` and, on 0, leaves the new values in
    // it. A key code that holds no hexadecimal byte stores nothing (returns -1):
    // it would wipe the stored code.
    int storeLearned(IrCodeInfo *record, int carrierfrequency, const QString &keyCode);
    // Whether a learned key code fits the record's field whole.
    static bool learnedCodeFits(const QString &keyCode);

    // Each code with at least one byte goes to every device in order; the
    // next code follows 10 ms later. signalApplyFinished after the last pause,
    // with the packets the system took, those it did not take and the codes
    // without bytes.
    void applyCodes(const QList<IrCodeInfo> &codes, const QStringList &ips);
    // Fires code `id`; a box fires it on its infrared output `irPort`.
    void testCode(int id, const QStringList &ips, int irPort = 0);
    void clearNumbers(const QStringList &ips);

    PacedSendController *sender() const { return m_sender; }
    // The socket everything goes out through; what comes back arrives here.
    UDPClient *client() const { return m_client.get(); }

    // Zero-filled record fields from texts, cut to what the field holds
    // (255 and 1023 bytes of UTF-8) at a whole character; a data text is
    // also cut back to a whole hexadecimal token.
    static void setName(IrCodeInfo &info, const QString &name);
    static void setData(IrCodeInfo &info, const QString &data);
    static IrCodeInfo emptyCode();

    // The checks of the code form, before anything is stored: a name that is
    // not blank and fits its field, a carrier frequency within range, and,
    // when `data` is given, blank-separated tokens of one or two hexadecimal
    // digits that fit their field (an empty text is allowed: the code is
    // learned later). `carrier` gets the typed frequency when it passes.
    static CodeCheck checkCode(const QString &name, const QString &carrierText, const QString *data, int *carrier);

signals:
    void signalApplyFinished(int sentPackets, int failedPackets, int codesWithoutBytes);

private:
    void slotSenderIdle();
    void slotSent(const QString &ip, quint16 port, const QByteArray &data);
    void slotSendFailed(const QString &ip, quint16 port, const QByteArray &data);

    Target m_target = Target::Device;
    std::unique_ptr<UDPClient> m_client;
    PacedSendController *m_sender = nullptr;
    int m_appliesPending = 0;
    int m_sentPackets = 0;
    int m_failedPackets = 0;
    int m_codesWithoutBytes = 0;
};
