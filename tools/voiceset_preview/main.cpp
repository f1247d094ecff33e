// Opens the speech window on its own, for a look at it and a listen. "--no-voice" starts it as on
// a system without a speech engine (the advice window comes first).
#include <QApplication>

#include <cstring>

#include "platform/process/process_root.h"
#include "platform/speech/speech_engine.h"
#include "trainer/voiceset/voice_set_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    process::ProcessRoot root;  // the mixer and the speech session, for the whole run
    const bool noVoice = argc > 1 && std::strcmp(argv[1], "--no-voice") == 0;
    std::unique_ptr<trainer::VoiceSetWindow> window;
    if (noVoice) {
        window = std::make_unique<trainer::VoiceSetWindow>([]() -> std::unique_ptr<speech::Engine> {
            throw speech::SpeechError("no speech engine installed");
        });
        window->model().Load();
    } else {
        window = trainer::LoadVoiceSet(trainer::EspeakEngines(root.mixer(), root.speech()));
    }
    window->ShowModal();
    return 0;
}
