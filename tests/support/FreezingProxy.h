#pragma once
// A TCP relay between a client and the test database that can misbehave as
// a server or a network does: go silent (freeze), trickle the server's
// answers a byte at a time, or go away (every connection closed and new ones
// closed at once) and come back.
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace prolis::test {

class FreezingProxy {
public:
    explicit FreezingProxy(int upstreamPort) : m_upstream(upstreamPort) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_listen, 4);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~FreezingProxy() {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    int port() const { return m_port; }
    // Silent: nothing read, nothing written, nothing closed.
    void freeze() { m_frozen = true; }
    // The server's bytes reach the client one every `ms` milliseconds.
    void trickle(int ms) { m_trickleMs = ms; }
    // The server goes away (true) or is back (false).
    void setDown(bool down) { m_down = down; }
    // The answer to the client's next COMMIT is lost: the COMMIT reaches the
    // server (`delivered`: it commits) or not (it rolls back when the
    // connection goes), and the connection then goes silent. A new
    // connection is relayed as usual, or refused (`serverGone`) as when the
    // server stalled for good.
    void loseCommit(bool delivered, bool serverGone) {
        m_commitDelivered = delivered;
        m_goneAfterCommit = serverGone;
        m_loseCommit = true;
    }

private:
    void run() {
        int client = -1, server = -1;
        const auto closeBoth = [&] {
            if (client >= 0) ::close(client);
            if (server >= 0) ::close(server);
            client = server = -1;
        };
        while (!m_stop) {
            if (m_down) closeBoth();
            if (client < 0 || m_down) {
                pollfd p{m_listen, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0) continue;
                const int accepted = ::accept(m_listen, nullptr, nullptr);
                if (m_down) {
                    ::close(accepted);
                    continue;
                }
                closeBoth();
                client = accepted;
                server = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                a.sin_port = htons(static_cast<uint16_t>(m_upstream));
                ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a);
                continue;
            }
            if (m_frozen) {
                // Silent; a new client (the same one connecting again) is
                // relayed afresh, unless the server is gone.
                pollfd l{m_listen, POLLIN, 0};
                if (m_lostCommit && ::poll(&l, 1, 50) > 0) {
                    closeBoth();
                    m_frozen = false;
                    m_lostCommit = false;
                    if (m_goneAfterCommit) m_down = true;
                    continue;
                }
                ::usleep(50000);
                continue;
            }
            // A new client replaces the one relayed so far.
            pollfd p[3]{{client, POLLIN, 0}, {server, POLLIN, 0}, {m_listen, POLLIN, 0}};
            if (::poll(p, 3, 50) <= 0) continue;
            if (p[2].revents & POLLIN) {
                closeBoth();
                continue;
            }
            char buf[4096];
            for (int i = 0; i < 2; ++i) {
                if (!(p[i].revents & (POLLIN | POLLHUP))) continue;
                const bool slow = i == 1 && m_trickleMs > 0;
                const ssize_t n = ::read(p[i].fd, buf, slow ? 1 : sizeof buf);
                if (n <= 0) {
                    closeBoth(); // one side closed: so does the other
                    break;
                }
                if (slow) ::usleep(static_cast<useconds_t>(m_trickleMs) * 1000);
                if (i == 0 && m_loseCommit &&
                    std::string_view(buf, static_cast<size_t>(n)).find("COMMIT") != std::string_view::npos) {
                    if (m_commitDelivered) (void)!::send(server, buf, static_cast<size_t>(n), MSG_NOSIGNAL);
                    m_loseCommit = false;
                    m_lostCommit = true;
                    m_frozen = true;
                    break;
                }
                (void)!::send(i == 0 ? server : client, buf, static_cast<size_t>(n), MSG_NOSIGNAL);
            }
        }
        closeBoth();
    }

    int m_upstream;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false}, m_frozen{false}, m_down{false};
    std::atomic<bool> m_loseCommit{false}, m_lostCommit{false}, m_commitDelivered{false},
        m_goneAfterCommit{false};
    std::atomic<int> m_trickleMs{0};
    std::thread m_thread;
};

} // namespace prolis::test
