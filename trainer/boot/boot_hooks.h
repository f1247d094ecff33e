#pragma once
// What the main window hands to its companions: the speech window, the character and its reading,
// the dictation, the word filter, the character settings, the readme window and the about box,
// and the application itself. Each is a hook so the main window's logic runs without them (tests,
// and companions not built yet); an empty hook does nothing.
#include <functional>
#include <string>

namespace trainer {

struct BootHooks {
    // Start-up: loads the speech window hidden and points State().VoiceSet at it.
    std::function<void()> LoadVoiceSet;
    // Position in the speech window's voice list of the voice whose name holds the text, or the
    // default. Empty: the default is taken.
    std::function<int(const std::string& name, int defaultIndex)> FindVoiceIndex;
    // Start-up: builds the character menu, brings the saved character in and, with true, starts
    // reading aloud.
    std::function<void(bool run)> InitMenu;
    // Moves the character beside the main window (its lower right corner).
    std::function<void()> MoveCharacterBesideWindow;

    // The windows the buttons and the character's menu open.
    std::function<void()> ShowVoiceSet;           // "语音设置": the speech window, modal
    std::function<void()> ShowReadmeModeless;     // "操作说明"
    std::function<void()> ShowReadmeModal;        // "帮助": after the main window has been shown
    std::function<void()> ShowMainWindow;         // "帮助" shows the main window first
    std::function<void()> ShowFilter;             // "过滤单词"
    std::function<void()> ShowDictation;          // "听写"
    std::function<void()> ShowCharacterSettings;  // "设置语音"
    std::function<void()> ShowAbout;              // "关于"
    std::function<void()> CloseMenu;              // "关闭菜单"

    // The main window has been unloaded: what belonged to it, such as the reading timer, stops.
    std::function<void()> Unloaded;
    // Closes the main window as its close box would (the view runs the closing steps; without a
    // view the controller runs them itself).
    std::function<void()> CloseWindow;
    // Ends the application at once: every window, the speech engine and the character go.
    std::function<void()> EndApplication;
    // Writes the settings file (tests wrap it to count the writes).
    std::function<void()> SaveSettings;
};

}  // namespace trainer
