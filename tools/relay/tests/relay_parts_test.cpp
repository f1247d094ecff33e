// Parts of the relay that need no network: the log writer and the hosts connections come from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QHostAddress>
#include <chrono>
#include <string>
#include <thread>

#include "platform/testing/full_pipe.h"
#include "tools/relay/log_writer.h"
#include "tools/relay/relay_server.h"

namespace {

using namespace std::chrono_literals;

using platform_testing::FullPipe;

TEST(LogWriter, WritesEveryLineInOrder) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    {
        relay::LogWriter writer(fds[1]);
        writer.Write("one");
        writer.Write("two");
    }  // gone once what it had is written
    ::close(fds[1]);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    EXPECT_EQ(text, "one\ntwo\n");
}

// With an output nobody reads, writing a line never waits: what finds no room is dropped, and once
// the output is taken again a line says how many were.
TEST(LogWriter, AFullOutputHoldsNothingUpAndDroppedLinesAreCounted) {
    FullPipe out;
    auto writer = std::make_unique<relay::LogWriter>(out.WriteEnd(), 1024);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) writer->Write("line " + std::to_string(i));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    out.ReadUntil("line ");
    std::this_thread::sleep_for(200ms);
    writer->Write("last");
    const std::string text = out.ReadUntil("last\n");
    ASSERT_NE(text.find("last\n"), std::string::npos) << "the last line never came";
    // Every numbered line is there or counted, in order: a count stands where lines are missing.
    const size_t first = text.find("line 0\n");
    ASSERT_NE(first, std::string::npos) << text;
    const std::string note = " log lines were dropped: the log output was not taken in time";
    int next = 0, counted = 0, notes = 0;
    for (size_t at = first, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = text.substr(at, end - at);
        if (line == "last") {
            EXPECT_EQ(next + counted, 1000);
        } else if (line.rfind("line ", 0) == 0) {
            EXPECT_EQ(std::stoi(line.substr(5)), next + counted) << line;
            next = std::stoi(line.substr(5)) + 1;
            counted = 0;
        } else {
            ASSERT_EQ(line.substr(line.find(' ')), note) << line;
            counted += std::stoi(line);
            ++notes;
        }
    }
    EXPECT_GT(notes, 0);
    writer.reset();
}

TEST(RelayHosts, AnIpv6HostIsItsSlash64Network) {
    struct Case {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"127.0.0.2", "127.0.0.2", true},
        {"127.0.0.2", "127.0.0.3", false},
        {"::ffff:127.0.0.2", "127.0.0.2", true},
        {"2001:db8:1:2::1", "2001:db8:1:2:ffff:ffff:ffff:9", true},
        {"2001:db8:1:2::1", "2001:db8:1:3::1", false},
        {"::1", "127.0.0.1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(relay::HostOf(QHostAddress(c.a)) == relay::HostOf(QHostAddress(c.b)), c.same)
            << c.a << " and " << c.b;
}

}  // namespace
