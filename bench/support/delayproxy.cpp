#include "bench/support/delayproxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace sd::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadSize = 64 * 1024;

[[noreturn]] void fail(const char *what)
{
    throw std::runtime_error(std::string("delay proxy: ") + what + ": " + std::strerror(errno));
}

void setNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// Small messages go out at once, as the driver's own socket sends them; the delay is ours.
void setNoDelay(int fd)
{
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Bytes read from one side, due on the other at `due`.
struct Chunk {
    Clock::time_point due;
    std::vector<char> bytes;
    std::size_t sent = 0;
};

// One direction of a connection.
struct Direction {
    int from = -1;
    int to = -1;
    std::deque<Chunk> held;
    bool ended = false;    // `from` has closed its side
    bool shutDown = false; // and that has been passed on

    bool due(Clock::time_point now) const { return !held.empty() && held.front().due <= now; }
    bool finished() const { return shutDown; }
};

struct Link {
    Direction up;   // client to server
    Direction down; // server to client
    bool serverSpokeLast = true;
    bool broken = false;

    ~Link()
    {
        ::close(up.from);
        ::close(up.to);
    }
};

// Reads what `d.from` has, to be passed on after `hold`; false at the end or on an error.
bool readInto(Direction &d, std::chrono::microseconds hold)
{
    Chunk chunk;
    chunk.bytes.resize(kReadSize);
    const ssize_t n = ::read(d.from, chunk.bytes.data(), chunk.bytes.size());
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    if (n == 0) {
        d.ended = true;
        return true;
    }
    chunk.bytes.resize(static_cast<std::size_t>(n));
    chunk.due = Clock::now() + hold;
    d.held.push_back(std::move(chunk));
    return true;
}

// Passes on what is due; false on an error.
bool writeDue(Direction &d, Clock::time_point now)
{
    while (d.due(now)) {
        Chunk &c = d.held.front();
        const ssize_t n = ::send(d.to, c.bytes.data() + c.sent, c.bytes.size() - c.sent, MSG_NOSIGNAL);
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c.sent += static_cast<std::size_t>(n);
        if (c.sent < c.bytes.size())
            return true;
        d.held.pop_front();
    }
    if (d.ended && d.held.empty() && !d.shutDown) {
        ::shutdown(d.to, SHUT_WR);
        d.shutDown = true;
    }
    return true;
}

} // namespace

DelayProxy::DelayProxy(std::string host, int port, std::chrono::microseconds oneWay)
    : m_host(std::move(host)), m_targetPort(port), m_oneWay(oneWay)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listen < 0)
        fail("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        fail("bind");
    if (::listen(m_listen, 16) != 0)
        fail("listen");
    socklen_t size = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &size);
    m_port = ntohs(address.sin_port);
    setNonBlocking(m_listen);
    if (::pipe(m_wake) != 0)
        fail("pipe");
    m_thread = std::thread([this] { run(); });
}

DelayProxy::~DelayProxy()
{
    const char stop = 0;
    [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &stop, 1);
    m_thread.join();
    ::close(m_wake[0]);
    ::close(m_wake[1]);
    ::close(m_listen);
}

void DelayProxy::run()
{
    std::vector<std::unique_ptr<Link>> links;
    std::vector<pollfd> fds;
    for (;;) {
        const Clock::time_point now = Clock::now();
        std::optional<Clock::time_point> next;
        fds.clear();
        fds.push_back({m_wake[0], POLLIN, 0});
        fds.push_back({m_listen, POLLIN, 0});
        // One entry per socket, the client's then the server's of each link: a socket is read
        // for its own direction and written for the other one.
        for (const auto &link : links) {
            for (const Direction *d : {&link->up, &link->down}) {
                if (!d->held.empty() && !d->due(now))
                    next = next ? std::min(*next, d->held.front().due) : d->held.front().due;
            }
            fds.push_back({link->up.from,
                           static_cast<short>((link->up.ended ? 0 : POLLIN) | (link->down.due(now) ? POLLOUT : 0)), 0});
            fds.push_back({link->down.from,
                           static_cast<short>((link->down.ended ? 0 : POLLIN) | (link->up.due(now) ? POLLOUT : 0)), 0});
        }
        timespec timeout{};
        timespec *wait = nullptr;
        if (next) {
            const auto left = std::max(std::chrono::nanoseconds(0), *next - now);
            timeout.tv_sec = static_cast<time_t>(left.count() / 1000000000);
            timeout.tv_nsec = static_cast<long>(left.count() % 1000000000);
            wait = &timeout;
        }
        if (::ppoll(fds.data(), fds.size(), wait, nullptr) < 0 && errno != EINTR)
            return;
        if (fds[0].revents != 0)
            return;
        if (fds[1].revents & POLLIN) {
            for (;;) {
                const int client = ::accept(m_listen, nullptr, nullptr);
                if (client < 0)
                    break;
                const int server = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in address{};
                address.sin_family = AF_INET;
                address.sin_port = htons(static_cast<std::uint16_t>(m_targetPort));
                ::inet_pton(AF_INET, m_host.c_str(), &address.sin_addr);
                if (server < 0 || ::connect(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
                    ::close(client);
                    if (server >= 0)
                        ::close(server);
                    continue;
                }
                for (const int fd : {client, server}) {
                    setNonBlocking(fd);
                    setNoDelay(fd);
                }
                auto link = std::make_unique<Link>();
                link->up.from = client;
                link->up.to = server;
                link->down.from = server;
                link->down.to = client;
                links.push_back(std::move(link));
            }
        }
        const std::size_t polled = (fds.size() - 2) / 2;
        for (std::size_t i = 0; i < polled; ++i) {
            Link &link = *links[i];
            const short client = fds[2 + i * 2].revents;
            const short server = fds[3 + i * 2].revents;
            if (!link.up.ended && (client & (POLLIN | POLLHUP | POLLERR))) {
                const std::size_t before = link.up.held.size();
                link.broken |= !readInto(link.up, m_oneWay);
                if (link.up.held.size() > before && link.serverSpokeLast) {
                    m_exchanges.fetch_add(1, std::memory_order_relaxed);
                    link.serverSpokeLast = false;
                }
            }
            if (!link.down.ended && (server & (POLLIN | POLLHUP | POLLERR))) {
                const std::size_t before = link.down.held.size();
                link.broken |= !readInto(link.down, m_oneWay);
                if (link.down.held.size() > before)
                    link.serverSpokeLast = true;
            }
        }
        const Clock::time_point after = Clock::now();
        for (auto &link : links) {
            link->broken |= !writeDue(link->up, after);
            link->broken |= !writeDue(link->down, after);
        }
        std::erase_if(links, [](const std::unique_ptr<Link> &link) {
            return link->broken || (link->up.finished() && link->down.finished());
        });
    }
}

} // namespace sd::bench
