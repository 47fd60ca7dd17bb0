// Feeds feedback definition files to their reader: every text it keeps must
// stay terminated within its field, and every query must be the file's whole
// text (never cut).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QByteArray>

#include "panel/feedback/midctrlfile.h"

namespace {
void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

void requireTerminated(const char *field, std::size_t size)
{
    if (strnlen(field, size) == size)
        abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(quietMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QVector<MidCtrlInfo> list =
        MidCtrlFile::parse(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    for (const MidCtrlInfo &info : list) {
        requireTerminated(info.name, sizeof info.name);
        requireTerminated(info.ip, sizeof info.ip);
        for (const MidCtrlCmd &cmd : info.cmds) {
            requireTerminated(cmd.name, sizeof cmd.name);
            requireTerminated(cmd.data, sizeof cmd.data);
            // Whatever was kept reads back as valid text.
            if (cmd.dataText().toUtf8().size() != int(strnlen(cmd.data, sizeof cmd.data)))
                abort();
        }
    }
    return 0;
}
