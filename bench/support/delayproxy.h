#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

// A network between the client and the shared server, on one machine: the client connects
// to a port on loopback, the proxy connects to the server and forwards the bytes both ways,
// holding each direction's bytes for a fixed time before passing them on. A statement then
// waits two such holds, one each way, as it would on a studio's network or a VPN; the bytes
// pass untouched, TLS included. One thread with a poll loop serves every connection.
namespace sd::bench {

class DelayProxy final {
public:
    // Listens on 127.0.0.1 (a port of the system's choice) and forwards each connection to
    // `host`:`port` (an IPv4 address), each direction held `oneWay`. Throws
    // std::runtime_error when it cannot listen.
    DelayProxy(std::string host, int port, std::chrono::microseconds oneWay);
    ~DelayProxy();
    DelayProxy(const DelayProxy &) = delete;
    DelayProxy &operator=(const DelayProxy &) = delete;

    int port() const { return m_port; }
    // The exchanges the wire has seen: each time a client sent bytes after the server had
    // last sent some (or first), which is a round trip however the driver splits its
    // messages.
    std::uint64_t exchanges() const { return m_exchanges.load(std::memory_order_relaxed); }

private:
    void run();

    std::string m_host;
    int m_targetPort = 0;
    std::chrono::microseconds m_oneWay;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::atomic<std::uint64_t> m_exchanges{0};
    std::thread m_thread;
};

} // namespace sd::bench
