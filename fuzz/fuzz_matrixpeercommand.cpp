// libFuzzer target: the commands of the peers for a matrix output, as the
// output cells read them.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "db/audiostateinfo.h"
#include "db/windowinfo.h"
#include "matrix/matrixcommandcodec.h"

namespace {

// N comes from the array type, so the scan never leaves the field, even when it holds no zero
// byte.
template <std::size_t N>
bool terminated(const char (&field)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        if (field[i] == '\0')
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65507)
        return 0;
    // fromRawData does not copy: input points into data, which stays valid until this call
    // returns.
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    // Text that is not JSON, or whose root is not an object, gives an empty object, so the readers
    // are also run with no keys at all.
    const QJsonObject command = QJsonDocument::fromJson(input).object();

    SQLiteDB::WindowInfo window{};
    if (MatrixCommandCodec::readPeerOpenWindow(command, &window)
        && (!terminated(window.source_id) || !terminated(window.media_url) || !terminated(window.sub_media_url)))
        __builtin_trap(); // a read window's texts end within their fields

    int id = 0;
    MatrixCommandCodec::readPeerCloseWindow(command, &id);

    SQLiteDB::AudioStateInfo state{};
    // Starting from 0 makes the check below meaningful: a status of 1 can then come only from the
    // reader.
    state.status = 0;
    if (MatrixCommandCodec::readPeerOpenAudio(command, &state)
        && (state.status != 1 || !terminated(state.source_url) || !terminated(state.source_id)
            || !terminated(state.source_name) || !terminated(state.m_multicast_ip)))
        __builtin_trap();

    int wallId = 0;
    int volume = 0;
    MatrixCommandCodec::readPeerAdjustAudio(command, &wallId, &volume);
    return 0;
}
