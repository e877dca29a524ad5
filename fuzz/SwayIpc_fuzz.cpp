// sway's IPC stream as any peer on the socket could write it: framed into
// messages whatever the pieces, then every decoder of a payload. A message
// that comes out re-encodes to the bytes it came from.
#include "Platform/Sway/SwayIpc.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::sway;
    if (size < 1)
        return 0;
    // The first byte picks the size of the pieces the stream arrives in.
    const std::size_t piece = 1 + data[0] % 64;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    MessageDecoder decoder;
    QByteArray consumed;
    for (qsizetype at = 0; at < stream.size(); at += static_cast<qsizetype>(piece)) {
        decoder.feed(stream.mid(at, static_cast<qsizetype>(piece)));
        while (std::optional<Message> message = decoder.next()) {
            consumed += encodeMessage(message->type, message->payload);
            if (!stream.startsWith(consumed))
                std::abort();
            const QByteArray& p = message->payload;
            (void)parseWindowEvent(p);
            (void)focusedWorkspaceIsEmpty(p);
            (void)parseTree(p);
            (void)parseInputs(p);
            (void)parseSeatFocus(p);
            (void)commandSucceeded(p);
            (void)inputChange(p);
        }
    }
    return 0;
}
