/*
 * Tests NetClient over a FakeSocket and a ScriptedPump, both driven directly by each test. The
 * tests cover reassembly of split reads, the wrapping and scrolling of chat and notices onto the
 * message lines, the bounded queue and backlog of other kinds, and game events run through a
 * RecordingRunner. They also check that malformed numbers drop one whole message while the
 * connection stays up. The handshake tests set pump.step to play the server, turn by turn: accept
 * the connection, deliver the player slot, then answer the nickname frame. ConnectToServer must
 * end with the right lines and connection state for every outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/network/net_client.h"
#include "game/shell/network/testing/recording_runner.h"
#include "platform/basic/text_cells.h"
#include "platform/codepage/codepage.h"
#include "platform/socket/testing/fake_socket.h"

namespace net {
namespace {

using namespace std::chrono_literals;
using net_test::RecordingRunner;
using netsock::testing::FakeSocket;

class NetClientTest : public ::testing::Test {
protected:
    // Seven lines as in the lobby. The short time-outs keep the tests that wait for a silent
    // server quick. The client takes the socket, pump, lines and settings, which are declared
    // before it so that they exist when it is built.
    NetClientTest() {
        lines.MessageLineCount = 7;
        client.options.connectTimeout = 200ms;
        client.options.answerTimeout = 200ms;
    }
    // A connected client with an empty queue.
    void Connect() {
        // Connected must be true straight after Accept, with no pump turn in between.
        socket.Accept();
        ASSERT_TRUE(client.Connected());
    }
    // Gives the used lines from 1 to MessageLineCount in order, so unused slots never show up in a
    // comparison.
    std::vector<std::string> UsedLines() const {
        std::vector<std::string> out;
        for (int i = 1; i <= lines.MessageLineCount; ++i)
            if (lines.LineUsed[static_cast<size_t>(i)])
                out.push_back(lines.LineTexts[static_cast<size_t>(i)]);
        return out;
    }

    FakeSocket socket;
    shell::ScriptedPump pump;
    shell::MessageLines lines;
    shell::GameSettings settings;
    NetClient client{socket, pump, lines, settings};
};

// A full game-event body is 44 characters: a four-digit type, then ten four-digit values. kBody
// plus one more digit makes one full body, and kBody alone leaves the tenth value at three digits.
const std::string kBody = "0003004200000000000000000000000000000000000";  // 43: one short

// The chat goes straight to the lines. The event waits in the 1-based queue with its whole
// 44-character body.
TEST_F(NetClientTest, OneReadWithChatAndGameEvent) {
    Connect();
    socket.Arrive("1006hello there|1009" + kBody + "9|");
    EXPECT_EQ(UsedLines(), std::vector<std::string>{"hello there"});
    ASSERT_EQ(client.queue.NetCount, 1);
    EXPECT_EQ(client.queue.NetKinds[1], kNetGameEvent);
    EXPECT_EQ(client.queue.NetTexts[1].size(), 44u);
}

// Nothing shows until the chat's "|" arrives. "1007x" is held until its own "|" arrives.
TEST_F(NetClientTest, MessageSplitAcrossReadsIsPutTogether) {
    Connect();
    socket.Arrive("10");
    socket.Arrive("06hel");
    EXPECT_TRUE(UsedLines().empty());
    socket.Arrive("lo|1007x");
    EXPECT_EQ(UsedLines(), std::vector<std::string>{"hello"});
    EXPECT_EQ(client.queue.NetCount, 0);
    socket.Arrive("|");
    ASSERT_EQ(client.queue.NetCount, 1);  // a kind the client does not know stays queued
    EXPECT_EQ(client.queue.NetKinds[1], 1007);
}

// The 1008 notice is shown and closes the socket once. The event queued before it is cleared, and
// nothing after it in the same read is handled, so "late" never shows.
TEST_F(NetClientTest, NoticeEndsTheConnectionAndTheRestOfTheRead) {
    Connect();
    socket.Arrive("1009" + kBody + "1|1008Server shutting down|1009" + kBody + "2|1006late|");
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(client.queue.NetCount, 0);
    EXPECT_EQ(UsedLines(), std::vector<std::string>{"Server shutting down"});
    EXPECT_EQ(socket.closes, 1);
}

// Each case starts from empty lines with its own line count and feeds its texts through
// ShowNetText. It checks the shown lines, and checks that no line is wider than
// kNetTextPieceCells.
TEST_F(NetClientTest, MessageLines) {
    struct Case {
        const char* what;
        int lineCount;
        std::vector<std::string> texts;
        std::vector<std::string> shown;
    } const cases[] = {
        // The pieces after the first are indented by two blanks and hold 32 cells.
        {"70 characters give 34, 32 and 4",
         7,
         {std::string(34, 'a') + std::string(34, 'b') + "cc"},
         {std::string(34, 'a'), "  " + std::string(32, 'b'), "  bbcc"}},
        {"an empty text adds an empty line", 7, {""}, {""}},
        {"leading blanks go, trailing stay", 7, {"   hi  "}, {"hi  "}},
        {"a piece starts after the blanks at the cut",
         7,
         {std::string(34, 'a') + "  b  c"},
         {std::string(34, 'a'), "  b  c"}},
        {"blanks after the first piece add no line",
         7,
         {std::string(34, 'a') + "   "},
         {std::string(34, 'a')}},
        {"oldest scrolls off the top",
         7,
         {"1", "2", "3", "4", "5", "6", "7", "8"},
         {"2", "3", "4", "5", "6", "7", "8"}},
        {"four lines in a game", 4, {"1", "2", "3", "4", "5"}, {"2", "3", "4", "5"}},
        // A Chinese character takes two cells of the 34; one that would cross the end starts the
        // next line.
        {"a Chinese character counts two cells",
         7,
         {std::string(33, 'x') + "坦克手"},
         {std::string(33, 'x'), "  坦克手"}},
        {"a Chinese chat line",
         7,
         {"小明: 今天我们一起学习英语单词，然后开着坦克去打敌人的基地吧！"},
         {"小明: 今天我们一起学习英语单词，然", "  后开着坦克去打敌人的基地吧！"}},
        {"seventeen Chinese characters fill a line",
         7,
         {"一二三四五六七八九十一二三四五六七八"},
         {"一二三四五六七八九十一二三四五六七", "  八"}},
    };
    // Example: seventeen Chinese characters at two cells each fill the 34 cells of the first
    // piece, so the eighteenth starts a two-blank continuation.
    for (const Case& c : cases) {
        lines = shell::MessageLines{};
        lines.MessageLineCount = c.lineCount;
        for (const std::string& t : c.texts) client.ShowNetText(t);
        EXPECT_EQ(UsedLines(), c.shown) << c.what;
        for (const std::string& line : UsedLines())
            EXPECT_LE(textcells::Cells(line), kNetTextPieceCells) << c.what << ": " << line;
    }
}

// Whatever blanks a chat line is padded with, what follows them shows as part of that line,
// never as a line of the relay's or another player's.
TEST_F(NetClientTest, AWrappedPieceCannotPassForALineOfItsOwn) {
    Connect();
    // Padding of 0 to 80 blanks after names of single-byte and of double-byte characters moves the
    // wrap point over every place in the text.
    for (const std::string who : {"Mallory", "坦克手"}) {
        for (size_t blanks = 0; blanks <= 80; ++blanks) {
            const std::string chat = who + ": " + std::string(blanks, ' ') + "honest1 left.";
            lines = shell::MessageLines{};
            lines.MessageLineCount = 7;
            // Chat arrives as GBK, so the UTF-8 text is converted before it is framed.
            socket.Arrive("1006" + codepage::Utf8ToGbkLossy(chat) + "|");
            const std::vector<std::string> shown = UsedLines();
            ASSERT_FALSE(shown.empty()) << chat;
            // rfind(prefix, 0) == 0 tests whether the line starts with prefix. Here the first line
            // must begin with the sender's name.
            EXPECT_EQ(shown.front().rfind(who + ":", 0), 0u) << chat;
            for (size_t i = 1; i < shown.size(); ++i) {
                EXPECT_NE(shown[i], "honest1 left.") << chat;
                EXPECT_EQ(shown[i].rfind("  ", 0), 0u) << chat << " shows \"" << shown[i] << "\"";
                // A continuation must hold more than its two-blank indent.
                EXPECT_NE(shown[i].find_first_not_of(' '), std::string::npos) << chat;
            }
            for (const std::string& line : shown)
                EXPECT_LE(textcells::Cells(line), kNetTextPieceCells) << chat;
        }
    }
}

// Control characters that a relay passes on (an older one may) are not drawn: no line breaks,
// escapes or nulls reach the message lines.
TEST_F(NetClientTest, ControlCharactersAreNotShown) {
    Connect();
    using namespace std::string_literals;
    // The first message holds CR, LF, tab, ESC and DEL. The s suffix keeps the NUL in the second
    // message inside the string rather than ending it.
    socket.Arrive("1006Mallory: hi\r\nhonest1 left.\t\x1b[2J\x7f|"s + "1006A\0B|"s);
    EXPECT_EQ(UsedLines(), (std::vector<std::string>{"Mallory: hihonest1 left.[2J", "AB"}));
    lines = shell::MessageLines{};
    lines.MessageLineCount = 7;
    client.ShowNetText("\x01\x02 x\xc2\x85y\xc2\xa0z");  // C1 controls go too; other characters stay
    // AddMessageLine removes control characters too. The blank that is then left at the front goes
    // as well, leaving "one".
    client.AddMessageLine("\n one\r");
    EXPECT_EQ(UsedLines(), (std::vector<std::string>{"x"
                                                     "y\xc2\xa0z",
                                                     "one"}));
    // Notices are cleaned the same way as chat.
    socket.Arrive("1008Server\r\nhonest1 left.|");
    EXPECT_EQ(UsedLines().back(), "Serverhonest1 left.");
}

// The game keeps a line up for a while after it came: each line keeps its time, also when the
// oldest gives way to a new one.
TEST_F(NetClientTest, EachMessageLineKeepsTheTimeItCame) {
    using Clock = shell::MessageLines::Clock;
    int second = 0;
    lines.MessageLineCount = 4;
    // The clock reads second, so each line's LineCameAt is the loop's second at the time
    // ShowNetText ran. With four lines, "at 5" pushes "at 1" out, and line i holds second i + 1.
    lines.now = [&] { return Clock::time_point(std::chrono::seconds(second)); };
    for (second = 1; second <= 5; ++second) client.ShowNetText("at " + std::to_string(second));
    EXPECT_EQ(UsedLines(), (std::vector<std::string>{"at 2", "at 3", "at 4", "at 5"}));
    for (size_t i = 1; i <= 4; ++i)
        EXPECT_EQ(lines.LineCameAt[i], Clock::time_point(std::chrono::seconds(i + 1))) << i;
}

// Sixty events and a chat arrive in one read. The queue fills at kMaxNetMessages, which comes to
// 50 here, the other ten wait in the backlog in order, and the chat is shown because it never
// enters the queue.
TEST_F(NetClientTest, FullQueueHoldsLaterMessagesInOrderAndStillShowsChat) {
    Connect();
    std::string data;
    // The type of each event body is 1000 + i, so event order can be read from EventType.
    for (int i = 1; i <= 60; ++i) data += "1009" + std::to_string(1000 + i) + "|";
    data += "1006still shown|";
    socket.Arrive(data);
    EXPECT_EQ(client.queue.NetCount, kMaxNetMessages);
    EXPECT_EQ(client.BackloggedMessages(), 10u);
    EXPECT_EQ(UsedLines(), std::vector<std::string>{"still shown"});

    std::vector<NetGameEvent> first = client.ReceivedGameEvents();
    ASSERT_EQ(first.size(), 50u);
    EXPECT_EQ(first.front().EventType, 1001);
    EXPECT_EQ(first.back().EventType, 1050);
    // The second call finds the queue refilled from the backlog with events 1051 to 1060, and
    // afterwards the queue is empty.
    std::vector<NetGameEvent> second = client.ReceivedGameEvents();
    ASSERT_EQ(second.size(), 10u);
    EXPECT_EQ(second.front().EventType, 1051);
    EXPECT_EQ(client.queue.NetCount, 0);

    // The wait beyond the queue is bounded too.
    data.clear();
    // Once the queue and the backlog are both full, each further message is counted as dropped:
    // five here.
    for (size_t i = 0; i < kMaxNetMessages + kMaxBackloggedMessages + 5; ++i) data += "1009|";
    socket.Arrive(data);
    EXPECT_EQ(client.queue.NetCount, kMaxNetMessages);
    EXPECT_EQ(client.BackloggedMessages(), kMaxBackloggedMessages);
    EXPECT_EQ(client.DroppedMessages(), 5u);
}

// The 1003 and 1004 messages both enter the queue. Popping moves the second up to index 1, and
// popping an empty queue leaves the count at 0.
TEST_F(NetClientTest, PopMovesEntriesUpAndRefills) {
    Connect();
    socket.Arrive("1003|1004|");
    client.PopNetMessage();
    ASSERT_EQ(client.queue.NetCount, 1);
    EXPECT_EQ(client.queue.NetKinds[1], kNetAccepted);
    client.PopNetMessage();
    client.PopNetMessage();
    EXPECT_EQ(client.queue.NetCount, 0);
}

// Only the game events reach the runner, in order. Their bodies are cut into a type and values of
// four characters each, and a short body leaves short or empty values at its end.
TEST_F(NetClientTest, ProcessNetEventsRunsGameEventsInOrder) {
    RecordingRunner runner;
    client.SetGameEventRunner(&runner);
    Connect();
    // "000512345678" gives type 5 with values 1234 and 5678. Every later value is empty.
    socket.Arrive("1009" + kBody + "|1007x|1009000512345678|");
    // Running an event may send one; what arrives during that send waits for the next turn.
    runner.during = [&](const NetGameEvent&) {
        // Each run sends one body, so two runs leave two frames in socket.sent.
        client.SendGameEventBody("0005" + std::string(40, '0'));
        if (runner.events.size() == 1)
            socket.Arrive("1009" + std::string(44, '1') + "|");
    };
    // The event that arrives during the first run is not run in this call.
    client.ProcessNetEvents();
    ASSERT_EQ(runner.events.size(), 2u);
    EXPECT_EQ(runner.events[0].EventType, 3);
    EXPECT_EQ(runner.events[0].Params[1], "0042");
    EXPECT_EQ(runner.events[0].Params[10], "000");  // short body: short value
    EXPECT_EQ(runner.events[1].EventType, 5);
    EXPECT_EQ(runner.events[1].Params[1], "1234");
    EXPECT_EQ(runner.events[1].Params[2], "5678");
    EXPECT_EQ(runner.events[1].Params[3], "");
    ASSERT_EQ(client.queue.NetCount, 1);
    EXPECT_EQ(socket.sent.size(), 2u);
    EXPECT_EQ(socket.sent[0], "10090005" + std::string(40, '0') + "|");
}

// Each dropped message has one number that is not a four-digit value, or one that the runner
// refuses for its type. The type-6 event still reaches the runner, but its refusal counts as a
// rejection. Each drop is counted and logged once, and none of them closes the connection.
TEST_F(NetClientTest, NumbersOutOfRangeDropTheWholeMessageOrEvent) {
    RecordingRunner runner;
    runner.refusedType = 6;
    client.SetGameEventRunner(&runner);
    std::vector<std::string> logged;
    client.log = [&](const std::string& line) { logged.push_back(line); };
    Connect();
    const std::string zeros(36, '0');
    const std::string dropped[] = {
        "9e99chat|",                                              // the kind
        "1e30|",                                                  // the kind, alone
        "inf hello|",                                             // the kind, spelled as infinity
        "-006no|",                                                // the kind, negative
        "10099e99" + std::string(40, '0') + "|",                  // the event type
        "10090003inf " + zeros + "|",                             // a value spelled as infinity
        "100900031e30" + zeros + "|",                             // a value
        "10090002000100020003" + std::string(24, '0') + "9e99|",  // the last value
        "10090003-001" + zeros + "|",                             // a negative value
        "10090006" + std::string(40, '0') + "|",                  // a value its type does not take
    };
    std::string data;
    for (const std::string& m : dropped) data += m;
    // A valid event and a chat follow the bad messages, to show that the stream stays in step
    // after each drop.
    data += "100900050010" + zeros + "|1006still here|";
    socket.Arrive(data);
    EXPECT_EQ(UsedLines(), std::vector<std::string>{"still here"}) << "no dropped message reads as chat";
    client.ProcessNetEvents();
    ASSERT_EQ(runner.events.size(), 2u);
    EXPECT_EQ(runner.events[0].EventType, 6);
    EXPECT_EQ(runner.events[1].EventType, 5);
    EXPECT_EQ(runner.events[1].Params[1], "0010");
    // std::size gives the count of the dropped array, ten here.
    EXPECT_EQ(client.RejectedMessages(), std::size(dropped));
    EXPECT_EQ(logged.size(), std::size(dropped));
    EXPECT_TRUE(client.Connected());
}

// A looser reading finds a number (mostly 0, a value every type takes) in each of these fields.
TEST_F(NetClientTest, GameEventFieldsThatAreNotDecimalDigitsDropTheEvent) {
    RecordingRunner runner;  // runs whatever reaches it
    client.SetGameEventRunner(&runner);
    Connect();
    // Each bad four-character field is tried four ways: as the type, as value 1, as value 9, and
    // cut to three characters as a short tenth value. That gives four rejected events per field.
    const std::string notDigits[] = {
        "nan ", "0x10", "....", std::string("\0\0\0\0", 4), std::string{'0', '0', '\0', '1'}, " 012", "+012",
        "1e2 ", "1.50", "&H10",
    };
    const std::string zeros(4, '0');
    std::string data;
    for (const std::string& bad : notDigits) {
        data += "1009" + bad + std::string(40, '0') + "|";                   // the type
        data += "10090005" + bad + std::string(36, '0') + "|";               // value 1
        data += "10090005" + std::string(32, '0') + bad + zeros + "|";       // value 9
        data += "10090005" + std::string(36, '0') + bad.substr(0, 3) + "|";  // a short last value
    }
    data += "100900050010" + std::string(32, '0') + "|";  // as our own client writes it
    data += "1009000500070000|";                          // a short body: empty values at its end
    socket.Arrive(data);
    client.ProcessNetEvents();
    ASSERT_EQ(runner.events.size(), 2u);
    EXPECT_EQ(runner.events[0].EventType, 5);
    EXPECT_EQ(runner.events[0].Params[1], "0010");
    EXPECT_EQ(runner.events[1].Params[1], "0007");
    EXPECT_EQ(runner.events[1].Params[3], "");
    EXPECT_EQ(client.RejectedMessages(), 4 * std::size(notDigits));
    EXPECT_TRUE(client.Connected());
}

// Before Connect, a chat writes nothing and the pump never turns. After it, the "|" in the chat
// goes out as "/".
TEST_F(NetClientTest, SendingNeedsAConnection) {
    client.SendChatMessage("nobody hears");
    EXPECT_TRUE(socket.sent.empty());
    EXPECT_EQ(pump.turns, 0);
    Connect();
    client.SendChatMessage("a|b");
    EXPECT_EQ(socket.sent, std::vector<std::string>{"1006a/b|"});
    EXPECT_EQ(pump.turns, 1);  // one pump after each send
}

// Disconnect sends a 1005 goodbye, turns the pump four times in all and closes the socket once. It
// empties both the queue and the splitter's unfinished bytes.
TEST_F(NetClientTest, DisconnectSaysGoodbyeAndEmptiesTheQueue) {
    Connect();
    socket.Arrive("1009x|10");
    client.Disconnect();
    EXPECT_EQ(socket.sent, std::vector<std::string>{"1005Cya|"});
    EXPECT_EQ(pump.turns, 1 + 3);
    EXPECT_EQ(socket.closes, 1);
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(client.queue.NetCount, 0);
    // The unfinished "10" of the old connection does not begin the next one's first message.
    Connect();
    // The 1004 frame parses on its own, so the old "10" was thrown away.
    socket.Arrive("1004|");
    EXPECT_EQ(client.queue.NetKinds[1], kNetAccepted);
}

// When the server hangs up, unlike after Disconnect, the queued messages stay for the game to
// read.
TEST_F(NetClientTest, OtherSideClosingKeepsTheQueue) {
    Connect();
    socket.Arrive("1009x|");
    socket.HangUp();
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(client.queue.NetCount, 1);
}

// --- the handshake, with the pump playing the server

struct Handshake {
    // Empty strings mean the server sends no slot or gives no answer.
    std::string slotMessage = "10023|";
    std::string answer = "1004|";
};

// Accepts each new connection on the next pump, sends the slot on the one after, and answers a
// nickname at once.
void PlayServer(FakeSocket& socket, shell::ScriptedPump& pump, Handshake h) {
    // The step lambda outlives this call, so its counters live in shared_ptrs. The socket is
    // captured by reference and must outlive pump.step.
    auto served = std::make_shared<int>(0);
    auto slotDue = std::make_shared<bool>(false);
    // Turn order: a pump after each new connect accepts it, the next pump delivers the slot, and
    // any pump that finds a 1001 nickname frame as the last thing sent answers it.
    pump.step = [&socket, h, served, slotDue](int) {
        if (!socket.open && socket.connects > *served) {
            *served = socket.connects;
            socket.Accept();
            *slotDue = true;
            return;
        }
        if (*slotDue && !h.slotMessage.empty())
            socket.Arrive(h.slotMessage);
        *slotDue = false;
        if (!socket.sent.empty() && socket.sent.back().rfind("1001", 0) == 0 && !h.answer.empty()) {
            socket.Arrive(h.answer);
            // Pushing a marker after the answer makes the last sent frame stop starting with
            // "1001", so the nickname is answered only once.
            socket.sent.push_back("(answered)");
        }
    };
}

// A port of 4001.4 becomes 4001. The nickname goes out in GBK in a 1001 frame, and only on success
// are the address and port saved in settings.
TEST_F(NetClientTest, HandshakeAccepted) {
    settings.Nickname = "坦克手";
    int told = 0;
    client.OnLocalPlayer = [&](int slot) { told = slot; };
    PlayServer(socket, pump, Handshake{"99993|", "1004|"});
    client.ConnectToServer("10.1.2.3", 4001.4);
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(socket.host, "10.1.2.3");
    EXPECT_EQ(socket.port, 4001);
    EXPECT_EQ(client.LocalPlayer, 3);  // the first message's kind is not looked at
    EXPECT_EQ(told, 3);
    ASSERT_GE(socket.sent.size(), 1u);
    EXPECT_EQ(socket.sent[0], "1001\xcc\xb9\xbf\xcb\xca\xd6|");
    EXPECT_EQ(UsedLines(), (std::vector<std::string>{"Connecting to 10.1.2.3...", "Connection Accepted."}));
    EXPECT_EQ(settings.ServerIP, "10.1.2.3");
    EXPECT_EQ(settings.ServerPort, 4001);
    EXPECT_EQ(client.queue.NetCount, 0);
}

// Slots written as an exponent, an infinity or a sign, and the slots 0 and 11, are each rejected
// once, before any nickname is sent. Slot 10 is accepted, and slot 1 is too in a later test.
TEST_F(NetClientTest, APlayerSlotOutOfRangeEndsTheHandshake) {
    int told = 0;
    client.OnLocalPlayer = [&](int slot) { told = slot; };
    for (const char* slotMessage : {"10029e99|", "10021e30|", "1002inf|", "10020|", "100211|", "1002-1|"}) {
        const size_t rejectedBefore = client.RejectedMessages();
        PlayServer(socket, pump, Handshake{slotMessage, "1004|"});
        client.ConnectToServer("10.1.2.3", 4000);
        EXPECT_FALSE(client.Connected()) << slotMessage;
        EXPECT_EQ(client.LocalPlayer, 0) << slotMessage;
        EXPECT_EQ(told, 0) << slotMessage;
        EXPECT_EQ(client.RejectedMessages(), rejectedBefore + 1) << slotMessage;
        // settings.Nickname is empty in this test, so a nickname frame would be exactly "1001|".
        EXPECT_EQ(std::count(socket.sent.begin(), socket.sent.end(), std::string("1001|")), 0)
            << slotMessage << ": no name is sent";
    }
    PlayServer(socket, pump, Handshake{"100210|", "1004|"});
    client.ConnectToServer("10.1.2.3", 4000);
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(client.LocalPlayer, 10);
}

// A 1003 answer ends the connection but keeps the slot that had already been read.
TEST_F(NetClientTest, HandshakeNameInUse) {
    PlayServer(socket, pump, Handshake{"10022|", "1003|"});
    client.ConnectToServer("host", 4000);
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(client.LocalPlayer, 2);
    EXPECT_EQ(UsedLines(), (std::vector<std::string>{"Connecting to host...", "Nickname already in use."}));
    EXPECT_EQ(client.queue.NetCount, 0);
}

// Nothing ever accepts, so the whole 200 ms connect time-out runs, the socket is closed once, and
// the saved address stays as it was.
TEST_F(NetClientTest, GivesUpWhenNoConnectionComes) {
    settings.ServerIP = "kept";
    const auto start = std::chrono::steady_clock::now();
    client.ConnectToServer("192.0.2.1", 4000);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(client.Connected());
    EXPECT_GE(took, 200ms);
    EXPECT_LT(took, 2s);
    EXPECT_EQ(socket.closes, 1);
    EXPECT_EQ(settings.ServerIP, "kept");
    EXPECT_EQ(UsedLines(),
              (std::vector<std::string>{"Connecting to 192.0.2.1...", "No answer from the server."}));
}

// A connection that fails says why on the message lines, under the "Connecting to" line.
TEST_F(NetClientTest, AFailedConnectionSaysWhy) {
    // What the server (or the socket) does on each pump, given the pump's turn.
    using Server = std::function<void(FakeSocket&)>;
    // Accepts on the first pump, with the slot delivered in the same turn. Then it answers the
    // first nickname frame and can hang up afterwards.
    const auto acceptThen = [](std::string slot, std::string answer, bool hangUpAfterName = false) {
        return [slot, answer, hangUpAfterName](FakeSocket& s) {
            if (!s.open && s.sent.empty()) {
                s.Accept();
                if (!slot.empty())
                    s.Arrive(slot);
                return;
            }
            if (s.open && !s.sent.empty() && s.sent.back().rfind("1001", 0) == 0) {
                s.sent.push_back("(answered)");
                if (!answer.empty())
                    s.Arrive(answer);
                if (hangUpAfterName)
                    s.HangUp();
            }
        };
    };
    struct Case {
        const char* what;
        // The port is a double so that 70000 can be given, and ConnectToServer turns it away
        // before the socket is tried.
        double port;
        Server server;
        std::vector<std::string> shown;  // after "Connecting to h..."
    } const cases[] = {
        {"refused",
         4000,
         [](FakeSocket& s) { s.Fail("Connection refused"); },
         {"Cannot connect: Connection refused"}},
        {"no answer", 4000, [](FakeSocket&) {}, {"No answer from the server."}},
        {"a port out of range", 70000, nullptr, {"Not a port from 0 to 65535."}},
        {"server full", 4000, acceptThen("1008Server full.|", ""), {"Server full."}},
        {"hangs up before the slot",
         4000,
         [](FakeSocket& s) {
             // Accepts once, then hangs up on the next pump, before any slot is sent.
             if (!s.open && s.closes == 0)
                 s.Accept();
             else if (s.open)
                 s.HangUp();
         },
         {"The server closed the connection."}},
        {"sends no slot", 4000, acceptThen("", ""), {"The server sent no player slot."}},
        {"a bad slot", 4000, acceptThen("1002x|", ""), {"The server sent a bad player slot."}},
        {"a notice for the name",
         4000,
         acceptThen("10022|", "1008Nickname is too long.|"),
         {"Nickname is too long."}},
        {"no answer to the name", 4000, acceptThen("10022|", ""), {"No answer to the nickname."}},
        {"hangs up at the name", 4000, acceptThen("10022|", "", true), {"The server closed the connection."}},
        {"name in use", 4000, acceptThen("10022|", "1003|"), {"Nickname already in use."}},
        {"accepted", 4000, acceptThen("10022|", "1004|"), {"Connection Accepted."}},
    };
    // Each case starts from empty lines and a closed socket with no sends. Every pump turn runs
    // that case's server.
    for (const Case& c : cases) {
        lines = shell::MessageLines{};
        lines.MessageLineCount = 7;
        // Closes any connection left over from the previous case before the socket's state is
        // reset.
        client.Disconnect();
        socket.open = false;
        socket.closes = 0;
        socket.sent.clear();
        pump.step = [&](int) {
            if (c.server)
                c.server(socket);
        };
        const auto start = std::chrono::steady_clock::now();
        client.ConnectToServer("h", c.port);
        std::vector<std::string> expected{"Connecting to h..."};
        expected.insert(expected.end(), c.shown.begin(), c.shown.end());
        EXPECT_EQ(UsedLines(), expected) << c.what;
        // Only the "accepted" case ends connected, and each case must end well within 2 s.
        EXPECT_EQ(client.Connected(), std::string(c.what) == "accepted") << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << c.what;
    }
}

// The accept comes 250 ms into a 300 ms time-out. The slot is sent once, on the first pump that
// finds the queue empty, and the answer comes once the single nickname frame has been sent.
TEST_F(NetClientTest, ConnectionJustInsideTheTimeOutProceeds) {
    client.options.connectTimeout = 300ms;
    const auto start = std::chrono::steady_clock::now();
    pump.step = [&](int) {
        if (!socket.open && std::chrono::steady_clock::now() - start > 250ms)
            socket.Accept();
        if (socket.open && client.queue.NetCount == 0 && socket.sent.empty())
            socket.Arrive("10021|");
        // The empty entry pushed into sent makes its size 2, so the answer is not sent again.
        if (socket.sent.size() == 1)
            socket.Arrive("1004|"), socket.sent.push_back("");
    };
    client.ConnectToServer("h", 1);
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(client.LocalPlayer, 1);
}

// With neither slot nor answer, the 200 ms answer time-out ends the wait and closes the socket.
TEST_F(NetClientTest, ServerThatNeverAnswersOrHangsUpIsLeft) {
    // Connected but silent: the answer time-out ends the wait.
    PlayServer(socket, pump, Handshake{"", ""});
    client.ConnectToServer("h", 1);
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(socket.closes, 1);

    // Hangs up after the slot: the wait ends at once.
    client.options.answerTimeout = 60s;
    PlayServer(socket, pump, Handshake{"10024|", ""});
    // Runs the usual server turn, then hangs up as soon as slot 4 has been taken.
    auto inner = pump.step;
    pump.step = [&, inner](int turn) {
        inner(turn);
        if (socket.open && client.LocalPlayer == 4)
            socket.HangUp();
    };
    const auto start = std::chrono::steady_clock::now();
    client.ConnectToServer("h", 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(client.LocalPlayer, 4);
}

// Negative, above 65535, huge, infinite and NaN ports never reach the socket's connect.
TEST_F(NetClientTest, PortOutsideTheRangeIsNotTried) {
    for (double port : {-1.0, 65536.0, 1e12, 9e99, -1e30, std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()}) {
        client.ConnectToServer("h", port);
        EXPECT_EQ(socket.connects, 0) << port;
        EXPECT_FALSE(client.Connected());
    }
}

// Connecting again first sends the 1005 goodbye on the old connection, then connects to the new
// host.
TEST_F(NetClientTest, ConnectingAgainWhileConnectedStartsAFreshConnection) {
    PlayServer(socket, pump, Handshake{"10021|", "1004|"});
    client.ConnectToServer("a", 1);
    ASSERT_TRUE(client.Connected());
    socket.sent.clear();
    client.ConnectToServer("b", 2);
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(socket.host, "b");
    EXPECT_EQ(socket.sent.front(), "1005Cya|");
}

}  // namespace
}  // namespace net
