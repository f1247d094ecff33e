/*
 * Runs espeak-ng synchronously and gathers what it makes. The holder starts the library on the
 * first call to Session, installs the collecting callback and creates the session. Synthesize sets
 * the voice and parameters, points the file-level target at a local Synthesis, and lets
 * espeak_Synth fill it through the callback before the marks are sorted. Only one holder may live
 * at a time, because the library's state and the callback's target belong to the whole process.
 */
#include "platform/speech/espeak_session.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "platform/speech/speech_engine.h"

namespace speech::detail {
namespace {

// The synthesis in progress; espeak-ng's callback has no other way to reach it.
Synthesis* g_target = nullptr;

// espeak-ng calls this during espeak_Synth with each block of sound and its events; returning 1
// asks it to stop, which happens only when no synthesis is under way, and 0 lets it go on.
int CollectCallback(short* wav, int count, espeak_EVENT* events) {
    if (!g_target)
        return 1;
    if (wav && count > 0)
        g_target->samples.insert(g_target->samples.end(), wav, wav + count);
    for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        SynthMark m;
        // audio_position is in milliseconds, so it is turned into a sample at the session's rate:
        // 500 ms at 22050 Hz is sample 11025.
        m.sample = static_cast<int64_t>(e->audio_position) * g_target->rate / 1000;
        // text_position counts from 1; it is shifted to 0-based and never goes below 0.
        m.textPos = std::max(0, e->text_position - 1);
        switch (e->type) {
            case espeakEVENT_WORD:
                m.kind = SynthMark::Word;
                m.length = e->length;
                break;
            case espeakEVENT_SENTENCE:
                m.kind = SynthMark::Sentence;
                break;
            case espeakEVENT_MARK:
                m.kind = SynthMark::Bookmark;
                m.name = e->id.name ? e->id.name : "";
                break;
            case espeakEVENT_PHONEME:
                m.kind = SynthMark::Phoneme;
                // The mnemonic is a fixed-size array that need not be terminated, so strnlen stops
                // at its size.
                m.name.assign(e->id.string, strnlen(e->id.string, sizeof e->id.string));
                break;
            // Any other kind of event leaves no mark.
            default:
                continue;
        }
        g_target->marks.push_back(std::move(m));
    }
    return 0;
}

}  // namespace

EspeakSession::~EspeakSession() {
    espeak_Terminate();
}

Synthesis EspeakSession::Synthesize(const std::string& utf8Text, const SynthSettings& s) {
    if (espeak_SetVoiceByName(s.voiceName.c_str()) != EE_OK)
        throw SpeechError("the voice \"" + s.voiceName + "\" is not installed");
    espeak_SetParameter(espeakRATE, std::clamp(s.wordsPerMinute, 80, 450), 0);
    espeak_SetParameter(espeakVOLUME, std::clamp(s.volume, 0, 200), 0);
    espeak_SetParameter(espeakPUNCTUATION, s.speakPunctuation ? espeakPUNCT_ALL : espeakPUNCT_NONE, 0);

    Synthesis out;
    out.rate = rate_;
    // The callback reaches the result only while espeak_Synth runs; the target is cleared before
    // the error check, so no path leaves it pointing at the local.
    g_target = &out;
    unsigned int id = 0;
    const unsigned flags = espeakCHARS_UTF8 | (s.ssml ? espeakSSML : 0);
    const espeak_ERROR err =
        espeak_Synth(utf8Text.c_str(), utf8Text.size() + 1, 0, POS_CHARACTER, 0, flags, &id, nullptr);
    g_target = nullptr;
    if (err != EE_OK)
        throw SpeechError("speech synthesis failed (espeak-ng error " + std::to_string(err) + ")");
    // A stable sort keeps marks that share a sample in the order espeak-ng gave them.
    std::stable_sort(out.marks.begin(), out.marks.end(),
                     [](const SynthMark& a, const SynthMark& b) { return a.sample < b.sample; });
    // A mark timed past the last collected sample is moved to the end of the sound.
    for (auto& m : out.marks)
        m.sample = std::min<int64_t>(m.sample, static_cast<int64_t>(out.samples.size()));
    return out;
}

long EspeakSession::PhoneId(const std::string& mnemonic) {
    // A new mnemonic gets one more than the count so far, so the first is 1; a repeated one gets
    // back its first number.
    auto [it, added] = phoneIds_.try_emplace(mnemonic, static_cast<long>(phoneIds_.size()) + 1);
    return it->second;
}

}  // namespace speech::detail

namespace speech {
namespace {
// The holder alive now, if any: espeak-ng's state is the process's.
const EspeakSessionHolder* g_holder = nullptr;
}  // namespace

EspeakSessionHolder::EspeakSessionHolder() {
    if (g_holder)
        throw std::logic_error("a second speech session holder while the first lives");
    g_holder = this;
}

EspeakSessionHolder::~EspeakSessionHolder() {
    session_.reset();
    if (g_holder == this)
        g_holder = nullptr;
}

detail::EspeakSession& EspeakSessionHolder::Session() {
    if (session_)
        return *session_;
    // A failed start is remembered and rethrown without calling espeak_Initialize again.
    if (!failure_.empty())
        throw SpeechError(failure_);
    // With synchronous output the sound goes to the callback instead of being played, and a
    // positive return is the sample rate.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                                       espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        failure_ = "espeak-ng could not be started (is espeak-ng-data installed?)";
        throw SpeechError(failure_);
    }
    espeak_SetSynthCallback(detail::CollectCallback);
    session_.reset(new detail::EspeakSession(rate));
    return *session_;
}

}  // namespace speech
