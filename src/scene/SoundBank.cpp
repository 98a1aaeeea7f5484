#include "scene/SoundBank.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>

#include "engine/Audio.h"
#include "engine/Resources.h"
#include "engine/Threads.h"
#include "scene/Synth.h"

namespace Quillhaven::SoundBank {

namespace {

using Synth::Instrument;
using Synth::RATE;
using Synth::Score;

float Midi(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

// Set when the game quits before the loading thread is done: the rest is skipped.
std::atomic<bool> abandon{false};

// ---------------------------------------------------------------- instruments

const Instrument& Bell() {
    static const Instrument INSTRUMENT{{{1, 1, 5}, {2, 0.45f, 8}, {3.01f, 0.22f, 12}, {4.2f, 0.1f, 18}}, 0.002f, 0.08f, 0, 0};
    return INSTRUMENT;
}
const Instrument& Marimba() {
    static const Instrument INSTRUMENT{{{1, 1, 9}, {4, 0.3f, 30}, {10, 0.05f, 60}}, 0.002f, 0.04f, 0, 0};
    return INSTRUMENT;
}
const Instrument& Pluck() {
    static const Instrument INSTRUMENT{{{1, 1, 6}, {2, 0.5f, 10}, {3, 0.25f, 16}, {5, 0.08f, 28}}, 0.003f, 0.05f, 0, 0};
    return INSTRUMENT;
}
const Instrument& Bass() {
    static const Instrument INSTRUMENT{{{1, 1, 1.5f}, {2, 0.35f, 3}, {3, 0.12f, 5}}, 0.006f, 0.06f, 0, 0};
    return INSTRUMENT;
}
const Instrument& Pad() {
    static const Instrument INSTRUMENT{{{1, 1, 0.15f}, {2, 0.3f, 0.3f}, {1.004f, 0.6f, 0.15f}}, 0.35f, 0.6f, 0, 0};
    return INSTRUMENT;
}
const Instrument& Keys() {
    static const Instrument INSTRUMENT{{{1, 1, 1.8f}, {2, 0.4f, 3}, {3, 0.15f, 5}, {7, 0.04f, 14}}, 0.004f, 0.25f, 0, 0};
    return INSTRUMENT;
}
const Instrument& Buzz() {
    static const Instrument INSTRUMENT{
        {{1, 1, 3}, {2, 0.5f, 4}, {3, 0.33f, 5}, {4, 0.25f, 6}, {5, 0.2f, 7}}, 0.004f, 0.06f, 0, 0.012f};
    return INSTRUMENT;
}
const Instrument& Pop() {
    static const Instrument INSTRUMENT{{{1, 1, 38}, {2.4f, 0.25f, 70}}, 0.001f, 0.02f, -2.2f, 0};
    return INSTRUMENT;
}
const Instrument& Beep() {
    static const Instrument INSTRUMENT{{{1, 1, 4}, {2, 0.2f, 8}}, 0.003f, 0.04f, 0, 0};
    return INSTRUMENT;
}

// ---------------------------------------------------------------- effects

struct Effect {
    const char* name;
    float peak;
    std::function<Score()> score;
};

const std::vector<Effect>& Effects() {
    static const std::vector<Effect> EFFECTS = {
        {BUTTON, 0.7f,
         [] {
             // a soft wooden pop with a falling pitch
             Score s(0.12f);
             s.Note(0, 0.08f, 980, 1, Pop());
             s.Noise(0, 0.02f, 0.15f, 200, 0.3f);
             return s;
         }},
        {RIGHT_ANSWER, 0.8f,
         [] {
             // a rising bell arpeggio ending on a bright octave
             Score s(0.9f);
             s.room = 0.25f;
             const float notes[] = {76, 79, 84, 88};
             for (int i = 0; i < 4; ++i)
                 s.Note(0.065f * static_cast<float>(i), i == 3 ? 0.45f : 0.12f, Midi(notes[i]), i == 3 ? 0.9f : 0.7f, Bell());
             return s;
         }},
        {WRONG_ANSWER, 0.7f,
         [] {
             // two low buzzy steps going down, muted quickly
             Score s(0.6f);
             s.Note(0, 0.13f, Midi(55), 0.8f, Buzz());
             s.Note(0.16f, 0.26f, Midi(50), 0.9f, Buzz());
             return s;
         }},
        {SUCCESS, 0.75f,
         [] {
             // a coin sparkle, two quick high dings and a shimmer
             Score s(0.55f);
             s.room = 0.2f;
             s.Note(0, 0.06f, Midi(95), 0.7f, Bell());
             s.Note(0.07f, 0.3f, Midi(100), 0.9f, Bell());
             s.Noise(0.07f, 0.25f, 0.05f, 14, 0.05f);
             return s;
         }},
        {COUNT_DOWN, 0.7f,
         [] {
             // three ticks a half second apart and a higher, longer go
             Score s(2.0f);
             for (int i = 0; i < 3; ++i) s.Note(0.5f * static_cast<float>(i), 0.1f, Midi(81), 0.8f, Beep());
             s.Note(1.5f, 0.32f, Midi(88), 1, Beep());
             return s;
         }},
        {PLAY_SUCCESS, 0.8f,
         [] {
             // a short fanfare, an arpeggio up to a held major chord
             Score s(1.8f);
             s.room = 0.3f;
             const float run[] = {72, 76, 79};
             for (int i = 0; i < 3; ++i) s.Note(0.11f * static_cast<float>(i), 0.1f, Midi(run[i]), 0.7f, Pluck());
             for (float n : {72.f, 76.f, 79.f, 84.f}) s.Note(0.36f, 0.8f, Midi(n), 0.45f, Keys());
             s.Note(0.36f, 0.9f, Midi(88), 0.6f, Bell());
             s.Note(0.36f, 0.8f, Midi(48), 0.6f, Bass());
             return s;
         }},
    };
    return EFFECTS;
}

// ---------------------------------------------------------------- music

// Track 1: bright and bouncy, C major at 120 beats a minute; marimba tune over plucked chords.
Score TrackOne() {
    const float beat = 0.5f;
    const int bars = 8;
    Score s(static_cast<float>(bars * 4) * beat, true);
    s.room = 0.22f;
    // A round of the loop peaks at 1.196 of full scale: it plays at 0.6 of the range.
    s.gain = 0.6f / 1.196f;
    // I  V  vi  IV  I  V  IV  V
    const float roots[bars] = {48, 43, 45, 41, 48, 43, 41, 43};
    const float chords[bars][3] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69},
                                   {60, 64, 67}, {59, 62, 67}, {60, 65, 69}, {59, 62, 65}};
    // Melody: (bar, beat offset, length in beats, note)
    struct M {
        int bar;
        float at, len, note;
    };
    const M tune[] = {
        {0, 0, 1, 76},       {0, 1, 0.5f, 74}, {0, 1.5f, 0.5f, 72}, {0, 2, 1, 74},    {0, 3, 1, 76},       {1, 0, 1.5f, 74},
        {1, 1.5f, 0.5f, 71}, {1, 2, 2, 67},    {2, 0, 1, 72},       {2, 1, 0.5f, 74}, {2, 1.5f, 0.5f, 76}, {2, 2, 1, 77},
        {2, 3, 1, 76},       {3, 0, 1.5f, 72}, {3, 1.5f, 0.5f, 69}, {3, 2, 2, 72},    {4, 0, 1, 79},       {4, 1, 0.5f, 77},
        {4, 1.5f, 0.5f, 76}, {4, 2, 1, 74},    {4, 3, 1, 76},       {5, 0, 1, 74},    {5, 1, 1, 71},       {5, 2, 2, 74},
        {6, 0, 1, 72},       {6, 1, 0.5f, 74}, {6, 1.5f, 0.5f, 76}, {6, 2, 1, 77},    {6, 3, 1, 81},       {7, 0, 1.5f, 79},
        {7, 1.5f, 0.5f, 77}, {7, 2, 1, 74},    {7, 3, 1, 71},
    };
    for (int b = 0; b < bars; ++b) {
        float t0 = static_cast<float>(b * 4) * beat;
        for (int q = 0; q < 4; ++q) {
            s.Note(t0 + static_cast<float>(q) * beat, beat * 0.8f, Midi(roots[b] + (q == 2 ? 7.f : 0.f)), 0.55f, Bass());
            // Off-beat chord stabs and a light hat.
            for (float n : chords[b]) s.Note(t0 + (static_cast<float>(q) + 0.5f) * beat, beat * 0.3f, Midi(n), 0.14f, Pluck());
            s.Noise(t0 + (static_cast<float>(q) + 0.5f) * beat, 0.05f, 0.05f, 90, 0.4f);
        }
    }
    for (auto& m : tune)
        s.Note((static_cast<float>(m.bar * 4) + m.at) * beat, m.len * beat * 0.9f, Midi(m.note), 0.42f, Marimba());
    s.Finish();
    return s;
}

// Track 2: calm and warm, D minor to F major at 84 beats a minute; soft pads, keys arpeggio and
// a slow bell tune.
Score TrackTwo() {
    const float beat = 60.f / 84.f;
    const int bars = 8;
    Score s(static_cast<float>(bars * 4) * beat, true);
    s.room = 0.35f;
    // A round of the loop peaks at 0.939 of full scale: it plays at 0.55 of the range.
    s.gain = 0.55f / 0.939f;
    // i  VI  III  VII  i  iv  VI  V(sus)
    const float chords[bars][4] = {{50, 57, 62, 65}, {46, 58, 62, 65}, {53, 57, 60, 65}, {48, 55, 60, 64},
                                   {50, 57, 62, 65}, {43, 55, 58, 62}, {46, 58, 62, 65}, {45, 57, 61, 64}};
    const float tune[bars][2] = {{74, 72}, {70, 69}, {72, 69}, {67, 64}, {74, 77}, {74, 70}, {69, 70}, {69, 67}};
    for (int b = 0; b < bars; ++b) {
        float t0 = static_cast<float>(b * 4) * beat;
        for (int i = 1; i < 4; ++i) s.Note(t0, 4 * beat * 0.95f, Midi(chords[b][i]), 0.12f, Pad());
        s.Note(t0, 4 * beat * 0.9f, Midi(chords[b][0] - 12), 0.4f, Bass());
        // Eighth-note arpeggio across the chord, up then down.
        const int order[8] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int e = 0; e < 8; ++e)
            s.Note(t0 + static_cast<float>(e) * beat / 2, beat * 0.45f, Midi(chords[b][order[e]] + 12), 0.1f, Keys());
        s.Note(t0, beat * 1.8f, Midi(tune[b][0]), 0.3f, Bell());
        s.Note(t0 + 2 * beat, beat * 1.8f, Midi(tune[b][1]), 0.26f, Bell());
    }
    s.Finish();
    return s;
}

// The music is never held whole: its clip opens a player that makes the next block as the
// mixer asks for it.
class ScoreStream : public Engine::AudioStream {
public:
    explicit ScoreStream(std::shared_ptr<const Score> score) : player(std::move(score)) {}
    std::size_t Read(std::int16_t* out, std::size_t frames) override {
        player.Read(out, frames);
        return frames;
    }

private:
    Synth::Player player;
};

std::shared_ptr<Engine::AudioClip> NewClip(const std::string& name) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = RATE;
    clip->channels = 1;
    return clip;
}

void RegisterMusic() {
    for (auto [name, make] : {std::pair{BGM1, &TrackOne}, std::pair{BGM2, &TrackTwo}}) {
        auto score = std::make_shared<const Score>(make());
        auto clip = NewClip(name);
        clip->streamFrames = score->length;
        clip->openStream = [score] { return std::make_unique<ScoreStream>(score); };
        Engine::Resources::RegisterClip(name, clip);
    }
}

using Output = std::vector<std::pair<std::string, std::vector<std::int16_t>>>;

Output SynthesizeEffects() {
    Output out;
    for (const auto& effect : Effects()) {
        Score s = effect.score();
        auto samples = Synth::RenderNormalised(s, effect.peak, &abandon);
        if (abandon) break;
        out.emplace_back(effect.name, std::move(samples));
    }
    return out;
}

struct Background {
    std::map<std::string, std::shared_ptr<Engine::AudioClip>> clips;
    std::future<Output> work;
    bool pending = false;  // registered, thread not started yet
};
Background& Loading() {
    static Background b;
    return b;
}

}  // namespace

void AbandonBackground() {
    auto& b = Loading();
    b.pending = false;
    if (!b.work.valid()) return;
    abandon = true;
    b.work.wait();
    b.work = {};
    b.clips.clear();
    abandon = false;
}

std::vector<std::string> AllNames() {
    return {BUTTON, RIGHT_ANSWER, WRONG_ANSWER, SUCCESS, COUNT_DOWN, PLAY_SUCCESS, BGM1, BGM2};
}

void RegisterAll() {
    for (auto& [name, samples] : SynthesizeEffects()) {
        auto clip = NewClip(name);
        clip->samples = std::move(samples);
        Engine::Resources::RegisterClip(name, clip);
    }
    RegisterMusic();
}

void RegisterAllInBackground(bool startNow) {
    auto& b = Loading();
    for (const auto& effect : Effects()) {
        auto clip = NewClip(effect.name);
        b.clips[effect.name] = clip;
        Engine::Resources::RegisterClip(effect.name, clip);
    }
    RegisterMusic();
    b.pending = true;
    if (startNow) StartBackground();
}

void StartBackground() {
    auto& b = Loading();
    if (!b.pending) return;
    b.pending = false;
    // Without threads the work is deferred and done at the next poll.
    b.work = std::async(Engine::BACKGROUND, SynthesizeEffects);
}

bool FinishBackground(bool wait) {
    auto& b = Loading();
    if (wait) StartBackground();
    if (!b.work.valid()) return !b.pending;
    if (!wait && b.work.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return false;
    for (auto& [name, samples] : b.work.get())
        if (auto it = b.clips.find(name); it != b.clips.end()) it->second->samples = std::move(samples);
    b.clips.clear();
    return true;
}

Synth::Score MusicScore(const std::string& name) { return name == BGM1 ? TrackOne() : TrackTwo(); }

}  // namespace Quillhaven::SoundBank
