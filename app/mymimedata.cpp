/*
 * Writes a device's address and name into drag data and reads them back after checking presence
 * and size.
 */
#include "app/mymimedata.h"

MyMimeData::MyMimeData() = default;

MyMimeData::~MyMimeData() = default;

void MyMimeData::setDevice(const QString &ip, const QString &name)
{
    setText(name);
    setData(QString::fromLatin1(kIpFormat), ip.toUtf8());
    setData(QString::fromLatin1(kNameFormat), name.toUtf8());
}

bool MyMimeData::readDevice(const QMimeData *data, QString *ip, QString *name)
{
    if (!data || !data->hasText())
        return false;
    const QByteArray ipBytes = data->data(QString::fromLatin1(kIpFormat));
    const QByteArray nameBytes = data->data(QString::fromLatin1(kNameFormat));
    // The limits count UTF-8 bytes, not characters. An empty name passes, and on refusal the
    // outputs stay untouched.
    if (ipBytes.isEmpty() || ipBytes.size() > kMaxIpBytes || nameBytes.size() > kMaxNameBytes)
        return false;
    if (ip)
        *ip = QString::fromUtf8(ipBytes);
    if (name)
        *name = QString::fromUtf8(nameBytes);
    return true;
}
