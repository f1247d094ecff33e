#pragma once
// What the speech window's model asks of its surroundings: dialogs, the advice window and the
// view. The Qt window implements it; tests script it.
#include <optional>
#include <string>

namespace trainer {

// One open or save dialog. The filter is written as pairs of description and patterns joined
// by "|", e.g. "All Files (*.*)|*.*|Wave Files (*.wav)|*.wav"; filterIndex counts from 1.
struct FileDialogRequest {
    std::string title;
    std::string filter;
    int filterIndex = 2;
    std::string initialDir;
    // A save dialog adds this extension (without the dot) to a name typed without one.
    std::string defaultExtension;
};

// The parts of the window a change touches, so the view repaints only those.
enum class VoiceSetAspect {
    Lists,     // voice, output and format lists and their selections
    Buttons,   // speaking state: button enables, pause caption, menu items
    Flags,     // the speak-flag check boxes and "Show Events"
    MainText,  // the main text and its selection
    Log,       // the log box
    Sliders,   // rate, volume, the skip count
    Loaded,    // everything (the window was loaded again)
};

class VoiceSetHost {
public:
    virtual ~VoiceSetHost() = default;
    // Shows the advice window with the message, modally; returns when it has closed.
    virtual void ShowAdvice(const std::string& message) = 0;
    // The chosen file, or nullopt when the dialog was cancelled.
    virtual std::optional<std::string> AskOpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> AskSaveFile(const FileDialogRequest& request) = 0;
    // "WAV file successfully written!" in a box titled "File Saved" with an OK button.
    virtual void ShowFileSaved() = 0;
    // The model changed; the view brings that aspect up to date.
    virtual void Changed(VoiceSetAspect aspect) = 0;
    // The window was unloaded (closed): the view hides.
    virtual void Unloaded() = 0;
};

}  // namespace trainer
