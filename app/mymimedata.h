#pragma once

#include <QMimeData>
#include <QString>

// The data of a device drag between device lists and wall cells: the device's
// IP and name under the formats "ip" and "name", and its name as text. Only
// values travel, never object addresses. The extra text is the drop target's
// answer: a target that must not count as a binding writes a non-empty text.
class MyMimeData : public QMimeData
{
    Q_OBJECT
public:
    MyMimeData();
    ~MyMimeData() override;

    static constexpr const char *kIpFormat = "ip";
    static constexpr const char *kNameFormat = "name";
    // Larger values are no device of ours: the drop is refused.
    static constexpr int kMaxIpBytes = 64;
    static constexpr int kMaxNameBytes = 1024;

    void setDevice(const QString &ip, const QString &name);
    // False unless the data names a device: text present, a non-empty "ip" and
    // both values within their limits.
    static bool readDevice(const QMimeData *data, QString *ip, QString *name);

    void setExtraText(const QString &text) { m_extraText = text; }
    QString extraText() const { return m_extraText; }
    void setExtraInt(int value) { m_extraInt = value; }
    int extraInt() const { return m_extraInt; }

private:
    QString m_extraText;
    int m_extraInt = 0;
};
