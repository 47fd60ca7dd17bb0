#include "peripherals/peripheralcommandcodec.h"

namespace PeripheralCommandCodec {

QList<QByteArray> queryTexts()
{
    return {QByteArrayLiteral(R"({"cmd":"getio"})"),
            QByteArrayLiteral(R"({"cmd":"getrelay"})"),
            QByteArrayLiteral(R"({"cmd":"getuart"})"),
            QByteArrayLiteral(R"({"cmd":"getuartsel"})"),
            QByteArrayLiteral(R"({"cmd":"getremote"})"),
            QByteArrayLiteral(R"({"cmd":"getioremote"})"),
            QByteArrayLiteral(R"({"cmd":"getlocal"})"),
            QByteArrayLiteral(R"({"cmd":"getmouseconfig", "id":0})")};
}

QList<QByteArray> reducedQueryTexts()
{
    return {QByteArrayLiteral(R"({"cmd":"getuart"})"),
            QByteArrayLiteral(R"({"cmd":"getuartsel"})"),
            QByteArrayLiteral(R"({"cmd":"getremote"})"),
            QByteArrayLiteral(R"({"cmd":"getlocal"})")};
}

} // namespace PeripheralCommandCodec
