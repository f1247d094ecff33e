#pragma once
// What the main window asks of its companions: the speech window, the character and its reading,
// the dictation, the word filter, the character settings, the readme window and the about box,
// and the application itself. The trainer implements it; tests hand in a recording one.
#include <string>

namespace trainer {

class BookSelection;

class BootHooks {
public:
    virtual ~BootHooks() = default;

    // Start-up: loads the speech window hidden.
    virtual void LoadVoiceSet() = 0;
    // Position in the speech window's voice list of the voice whose name holds the text, or the
    // default.
    virtual int FindVoiceIndex(const std::string& name, int defaultIndex) = 0;
    // Start-up: builds the character menu, brings the saved character in and, with true, starts
    // reading aloud.
    virtual void InitMenu(bool run) = 0;
    // Moves the character beside the main window (its lower right corner).
    virtual void MoveCharacterBesideWindow() = 0;
    // A unit is about to load: reading aloud stops, so that no word of a unit whose sounds are
    // still being made is read while the load lets the application's events run.
    virtual void HoldReading() = 0;
    // The load has ended (or was stopped): reading, if it ran before, starts again at the unit's
    // first word.
    virtual void ReadFromFirstWord() = 0;

    // The windows the buttons and the character's menu open.
    virtual void ShowVoiceSet() = 0;           // "语音设置": the speech window, modal
    virtual void ShowReadmeModeless() = 0;     // "操作说明"
    virtual void ShowReadmeModal() = 0;        // "帮助": after the main window has been shown
    virtual void ShowMainWindow() = 0;         // "帮助" shows the main window first
    virtual void ShowFilter() = 0;             // "过滤单词"
    virtual void ShowDictation() = 0;          // "听写"
    virtual void ShowCharacterSettings() = 0;  // "设置语音"
    virtual void ShowAbout() = 0;              // "关于"
    virtual void CloseMenu() = 0;              // "关闭菜单"

    // The main window has been unloaded: what belonged to it, such as the reading timer, stops.
    virtual void Unloaded() = 0;
    // Closes the main window as its close box would, the view running the closing steps. False
    // when there is no view: the controller runs them itself.
    virtual bool CloseWindow() = 0;
    // Ends the application at once: every window, the speech engine and the character go.
    virtual void EndApplication() = 0;
    // Writes the settings file with the main window's choices. False when it could not be written.
    virtual bool SaveSettings(const BookSelection& lists) = 0;
};

}  // namespace trainer
