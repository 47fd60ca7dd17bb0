#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// Writes an EDID (256 bytes) to a list of devices, or restores their default
// one, with F5 03 frames in UDP datagrams to port 6004; no device answers.
// Also starts the outside EDID tool named by a setting.
class EdidController : public QObject
{
    Q_OBJECT
public:
    enum class LoadResult { Ok, OpenFailed, WrongSize };
    enum class ToolResult { Started, NotSet, Missing, NotStarted };

    // Setting of "config.ini": the program that makes EDID files. A relative
    // path counts from the program's own folder, never from the working folder.
    static constexpr const char *kConfigFile = "config.ini";
    static constexpr const char *kToolPathKey = "/edid/tool_path";

    explicit EdidController(QObject *parent = nullptr);

    void setIpList(const QStringList &ips) { m_ips = ips; }
    QStringList ipList() const { return m_ips; }

    // Reads the file only when it is exactly 256 bytes.
    static LoadResult loadFile(const QString &path, QByteArray *edid);

    // One datagram with these bytes to port 6004 of every target, in list
    // order, from one socket made for the call. The number sent.
    int sendToDevices(const QByteArray &data) const;
    // False (nothing sent) unless `edid` is 256 bytes.
    bool upload(const QByteArray &edid) const;
    void restoreDefault() const;

    // The tool's full path from the setting (empty when not set).
    static QString toolPath();
    // Starts the tool detached, without a shell, in its own folder;
    // *program gets the path tried.
    static ToolResult startEdidTool(QString *program = nullptr);

private:
    QStringList m_ips;
};
