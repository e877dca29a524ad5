#pragma once

#include "Platform/PrivateServices.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <deque>

namespace orvane::sim {

class SimPlatform;

// What an application's text-services port does with the next request that
// reaches it. Each request takes one behaviour from the queue; with the queue
// empty a port accepts.
struct PortBehaviour {
    enum class Reply {
        Accept,          // selects the requested source and replies with the selection's status
        Reject,          // replies with `code` and selects nothing
        Malformed,       // replies with `body` (by default bytes that are no property list)
        None,            // the send succeeds but the answer has no body
        TransportFailure // the send fails with `code` (kMessagePortTransportError when 0)
    };
    Reply reply = Reply::Accept;
    std::int32_t code = 0;
    QByteArray body;
    // Reply as a binary property list instead of XML.
    bool binary = false;
    // Virtual seconds the port takes to answer. Past the receive time-out the
    // send times out; an accepted request is still carried out.
    double delay = 0;
    // Keyboard focus moves to `focusTo` (none: to no process) while the
    // request is handled.
    bool moveFocus = false;
    std::optional<std::int32_t> focusTo;
};

// One request a port received.
struct PortRequest {
    std::int32_t pid = 0;
    std::int32_t messageID = 0;
    QString sourceID; // empty when the request could not be read
    bool operator==(const PortRequest&) const = default;
};

// The private text services of the simulated desktop: key focus, a port per
// running application, flattening, and sleeping on the virtual clock.
class SimTextServices final : public TextServicesHost {
public:
    explicit SimTextServices(SimPlatform& sim) : m_sim(sim) {}

    TextInputSources& publicSources() override;
    std::optional<pid_t> keyFocusProcess() override;
    std::unique_ptr<MessagePort> perProcessRemotePort(const char* name, pid_t pid) override;
    plist_t createFlattenedSource(const InputSourceHandle& source) override;
    bool sleep(std::uint32_t milliseconds) override;

    void setPortPresent(std::int32_t pid, bool present);
    void pushBehaviour(const PortBehaviour& behaviour) { m_behaviours.push_back(behaviour); }
    QList<PortRequest> requests() const { return m_requests; }

    // What the port of `pid` does with one request.
    std::int32_t handle(std::int32_t pid, std::int32_t messageID, QByteArrayView data, double receiveTimeout,
                        std::optional<QByteArray>& reply);

private:
    std::int32_t carryOut(const PortRequest& request);
    void passTime(double seconds);

    SimPlatform& m_sim;
    QSet<std::int32_t> m_absentPorts;
    std::deque<PortBehaviour> m_behaviours;
    QList<PortRequest> m_requests;
};

} // namespace orvane::sim
