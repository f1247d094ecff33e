#pragma once
// The addresses the speech-engine advice offers: our pages on installing a speech engine.
namespace trainer {

// Named at the end of the advice text.
inline constexpr const char* kSpeechEngineHelpUrl = "https://wordtank.example.org/speech/";
// The two links of the advice window.
inline constexpr const char* kSpeechEngineLinkUrl = "https://wordtank.example.org/dd.asp?name=tts";
inline constexpr const char* kSpeechEngineLinkXpUrl = "https://wordtank.example.org/dd.asp?name=ttsxp";
// The software page: a host name and path without a scheme; opening completes it as a web address.
inline constexpr const char* kSoftwarePageAddress = "wordtank.example.org/english.htm";

}  // namespace trainer
