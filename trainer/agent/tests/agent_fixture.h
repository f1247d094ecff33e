/*
 * Gives each character-controller test a temporary program folder with a help page, trainer state
 * pointed into that folder, and a controller wired to a recording host and a scripted dialog. The
 * controller's callbacks only count or record their calls, so tests check them through the counter
 * and popup fields.
 */
#pragma once
// A program folder with an acs/ folder, a recording character host, a scripted file dialog and
// scripted message boxes, around fresh trainer state.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/character/testing/fake_host.h"
#include "platform/messages/testing/fake_messages.h"
#include "trainer/agent/agent_controller.h"
#include "trainer/agent/testing/scripted_dialog.h"
#include "trainer/core/testing/temp_folder.h"
#include "trainer/core/trainer_state.h"

namespace trainer::testing {

class AgentFixture : public ::testing::Test {
protected:
    AgentFixture() : folder(TempFolder::AsProgramFolder::Yes) {
        ResetState();
        State().AcsPath = folder.File("acs/");
        State().SaveLogPath = folder.File("save.log");
        State().HelpFilePath = folder.File("help/wordhelp.html");
        folder.Write("help/wordhelp.html", "<html></html>");
        // Each callback only records that it ran, so no real reading, wave-path work or menu is
        // started.
        controller.SetWordWavPaths = [this] { ++wavPathRefreshes; };
        controller.StartReading = [this] { ++readingStarts; };
        controller.PopupMenu = [this](int x, int y) { popups.push_back({x, y}); };
        controller.SystemFolders = {folder.File("no-such-folder")};
        controller.HomeFolder = folder.File("home");
    }
    ~AgentFixture() override { ResetState(); }

    void AddFiles(const std::vector<std::string>& names) {
        for (const auto& n : names) folder.Write("acs/" + n, "x");
    }
    // The host's log since the last call.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> out;
        out.swap(host.log);
        return out;
    }

    TempFolder folder;
    messages::testing::ScopedFakeMessages messages;
    agent::FakeHost host;
    ScriptedDialog dialog;
    // Declared after host and dialog because members are built in declaration order and the
    // controller is handed both.
    AgentController controller{host, dialog};
    int wavPathRefreshes = 0;
    int readingStarts = 0;
    std::vector<std::pair<int, int>> popups;
};

}  // namespace trainer::testing
