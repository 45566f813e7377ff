/*
 * Runs a computation in a forked child and collects its text through a pipe until end of file, an
 * error or the deadline. The parent drains the pipe before it waits for the child, since a child
 * with more text than the pipe holds would block in write and never exit. Every path after a
 * successful fork reaps the child, so no zombie stays.
 */
#include "cas/detail/child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

namespace cas::detail {

namespace {

bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The child's status once it has ended, waiting through interruptions.
int reaped(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

ChildOutput output_within(double seconds, const std::function<std::string()>& work) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {};
    }
    if (pid == 0) {
        ::close(fds[0]);
        int code = 1;
        try {
            // An empty result writes nothing and still exits 0, so the parent reports Done with
            // empty text.
            code = write_all(fds[1], work()) ? 0 : 1;
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(seconds));
    std::string output;
    bool ended = false;
    bool late = false;
    char buffer[65536];
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        // Whole milliseconds, rounded down: 0.9 ms left counts as late. Poll never gets a negative
        // timeout, which would wait forever.
        if (left <= 0) {
            late = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            break;
        if (ready == 0)
            continue;  // the deadline is checked above
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is end of file, which comes only once no process holds the write end, hence the
        // parent's close of its own copy.
        if (n <= 0) {
            ended = n == 0;
            break;
        }
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    // Must precede the wait, which would otherwise last as long as the work.
    if (!ended)
        ::kill(pid, SIGKILL);
    const int status = reaped(pid);
    if (late)
        return {ChildOutput::End::Late, {}};
    // End of file alone proves nothing: a child that threw also closes the pipe, but exits with 1.
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {ChildOutput::End::Done, std::move(output)};
}

}  // namespace cas::detail
