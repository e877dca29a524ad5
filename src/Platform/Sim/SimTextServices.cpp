/*
 * Plays the text-services side of the simulated desktop. A caller obtains a port for a process,
 * and each request sent through it ends up in handle(), which logs it, takes one queued behaviour
 * and turns that into a focus move, a passage of virtual time, a selection and a reply. Ports keep
 * no state beyond their pid: the behaviour queue and the request log are shared by all of them.
 */
#include "Platform/Sim/SimTextServices.h"

#include "Platform/PropertyList.h"
#include "Platform/Sim/SimPlatform.h"

#include <QtMath>

namespace orvane::sim {

namespace {

class SimPort final : public MessagePort {
public:
    SimPort(SimTextServices& services, std::int32_t pid) : m_services(services), m_pid(pid) {}

    std::int32_t sendRequest(std::int32_t messageID, QByteArrayView data, double sendTimeout, double receiveTimeout,
                             std::optional<QByteArray>& reply) override
    {
        (void)sendTimeout;
        return m_services.handle(m_pid, messageID, data, receiveTimeout, reply);
    }

private:
    SimTextServices& m_services;
    std::int32_t m_pid;
};

} // namespace

TextInputSources& SimTextServices::publicSources()
{
    return m_sim;
}

std::optional<pid_t> SimTextServices::keyFocusProcess()
{
    return m_sim.keyFocus();
}

std::unique_ptr<MessagePort> SimTextServices::perProcessRemotePort(const char* name, pid_t pid)
{
    // Presence is checked only here; a port already handed out still reaches handle() after its
    // application stops running or is marked absent.
    if (qstrcmp(name, kTSMPortName) != 0 || m_absentPorts.contains(pid) || !m_sim.runningApp(pid))
        return nullptr;
    return std::make_unique<SimPort>(*this, pid);
}

plist_t SimTextServices::createFlattenedSource(const InputSourceHandle& source)
{
    return createFlattenedInputSource(source);
}

bool SimTextServices::sleep(std::uint32_t milliseconds)
{
    passTime(milliseconds / 1000.0);
    return true;
}

void SimTextServices::setPortPresent(std::int32_t pid, bool present)
{
    if (present)
        m_absentPorts.remove(pid);
    else
        m_absentPorts.insert(pid);
}

std::int32_t SimTextServices::handle(std::int32_t pid, std::int32_t messageID, QByteArrayView data,
                                     double receiveTimeout, std::optional<QByteArray>& reply)
{
    reply.reset();
    const PortRequest request{pid, messageID, activationRequestSourceID(messageID, data)};
    // Logged before a behaviour is chosen, so requests that fail or time out are listed too.
    m_requests.append(request);
    PortBehaviour behaviour;
    if (!m_behaviours.empty()) {
        behaviour = m_behaviours.front();
        m_behaviours.pop_front();
    }
    // Returns ahead of the focus move and the clock, so a failed send leaves both as they were.
    if (behaviour.reply == PortBehaviour::Reply::TransportFailure)
        return behaviour.code != 0 ? behaviour.code : kMessagePortTransportError;
    if (behaviour.moveFocus)
        m_sim.setKeyFocus(behaviour.focusTo);

    // With a delay of 3 and a time-out of 2 the clock moves 2 seconds and the send times out; a
    // delay of exactly 2 still gets its answer.
    const bool late = behaviour.delay > receiveTimeout;
    passTime(late ? receiveTimeout : behaviour.delay);
    std::int32_t code = behaviour.code;
    // Runs even when late, so the source may change although the caller sees a time-out.
    if (behaviour.reply == PortBehaviour::Reply::Accept)
        code = carryOut(request);
    if (late)
        return kMessagePortReceiveTimeout;

    switch (behaviour.reply) {
    case PortBehaviour::Reply::Accept:
    case PortBehaviour::Reply::Reject:
        reply = activationReply(code, behaviour.binary);
        break;
    case PortBehaviour::Reply::Malformed:
        // A body that is empty but not null is sent as it stands.
        reply = behaviour.body.isNull() ? QByteArrayLiteral("this is not a property list") : behaviour.body;
        break;
    case PortBehaviour::Reply::None:
    case PortBehaviour::Reply::TransportFailure:
        break;
    }
    return kMessagePortSuccess;
}

std::int32_t SimTextServices::carryOut(const PortRequest& request)
{
    if (request.sourceID.isEmpty())
        return kParameterError;
    const SourceRef source = m_sim.sourceWithID(request.sourceID);
    if (!source)
        return kParameterError;
    return m_sim.select(source);
}

void SimTextServices::passTime(double seconds)
{
    // The caller blocks the main thread meanwhile: the clock moves, but
    // nothing scheduled runs until the caller returns.
    const qint64 ms = qRound64(seconds * 1000);
    if (ms > 0)
        m_sim.clock().set(m_sim.clock().now().addMSecs(ms));
}

} // namespace orvane::sim
