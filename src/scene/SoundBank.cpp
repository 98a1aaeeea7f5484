#include "scene/SoundBank.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <tuple>

#include "engine/Audio.h"
#include "engine/Resources.h"

namespace Quillhaven::SoundBank {

namespace {

constexpr int RATE = 22050;
constexpr float TAU = 6.28318530718f;

// A sine table keeps synthesis cheap enough to run at every start.
class SineTable {
public:
    SineTable() {
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = std::sin(TAU * static_cast<float>(i) / static_cast<float>(table.size()));
    }
    // Phase in cycles.
    float operator()(float phase) const {
        phase -= std::floor(phase);
        float f = phase * static_cast<float>(table.size());
        auto i = static_cast<std::size_t>(f);
        float frac = f - static_cast<float>(i);
        return table[i & MASK] + (table[(i + 1) & MASK] - table[i & MASK]) * frac;
    }

private:
    static constexpr std::size_t MASK = 4095;
    std::array<float, 4096> table{};
};
const SineTable& Sine() {
    static SineTable t;
    return t;
}

float Midi(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

struct Voice {
    // Partials: (multiple of the frequency, level, decay per second).
    std::vector<std::array<float, 3>> partials;
    float attack = 0.005f;
    float release = 0.05f;
    float glide = 0;  // octaves per second (negative drops)
    float vibrato = 0;
};

// One note of a voice at level 1: additive partials with their own exponential decay, a short
// attack and a release at the end of the note's length. It stops early once every partial has
// died away. Decays and glides are running products, so a sample costs a few multiplications.
std::vector<float> Render(const Voice& v, float freq, float length) {
    auto count = static_cast<std::size_t>((length + v.release) * RATE);
    std::vector<float> out(count, 0.f);
    const SineTable& sine = Sine();
    std::size_t n = v.partials.size();
    std::vector<float> phases(n, 0.f), gains(n), decays(n), mults(n);
    for (std::size_t p = 0; p < n; ++p) {
        gains[p] = v.partials[p][1];
        decays[p] = std::exp(-v.partials[p][2] / RATE);
        mults[p] = v.partials[p][0];
    }
    const float dt = 1.f / RATE;
    float attack = std::max(v.attack, 1e-4f), release = std::max(v.release, 1e-4f);
    auto envelope = [&](float t) {
        float env = t < attack ? t / attack : 1.f;
        if (t > length) env *= std::max(0.f, 1.f - (t - length) / release);
        return env;
    };
    if (v.glide == 0 && v.vibrato == 0) {
        // Steady pitch: each partial is a decaying phasor turned a fixed angle per sample.
        std::vector<double> re(n), im(n), c(n), sn(n);
        for (std::size_t p = 0; p < n; ++p) {
            double w = TAU * freq * mults[p] / RATE, k = decays[p];
            re[p] = 0;
            im[p] = gains[p];
            c[p] = std::cos(w) * k;
            sn[p] = std::sin(w) * k;
        }
        double threshold = 3e-4 * 3e-4;
        for (std::size_t i = 0; i < count; ++i) {
            double sum = 0, loudest = 0;
            for (std::size_t p = 0; p < n; ++p) {
                double r = re[p] * c[p] - im[p] * sn[p];
                double m = im[p] * c[p] + re[p] * sn[p];
                re[p] = r;
                im[p] = m;
                sum += r;
                loudest = std::max(loudest, r * r + m * m);
            }
            out[i] = static_cast<float>(sum) * envelope(static_cast<float>(i) * dt);
            if (loudest < threshold) {
                out.resize(i + 1);
                break;
            }
        }
        return out;
    }
    float glideStep = std::pow(2.f, v.glide * dt), f = freq;
    for (std::size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) * dt;
        float fi = v.vibrato > 0 ? f * (1 + v.vibrato * sine(5.5f * t)) : f;
        float sum = 0, loudest = 0;
        for (std::size_t p = 0; p < n; ++p) {
            float ph = phases[p] + fi * mults[p] * dt;
            if (ph >= 1) ph -= static_cast<float>(static_cast<int>(ph));
            phases[p] = ph;
            sum += sine(ph) * gains[p];
            gains[p] *= decays[p];
            loudest = std::max(loudest, gains[p]);
        }
        out[i] = sum * envelope(t);
        if (loudest < 3e-4f) {
            out.resize(i + 1);
            break;
        }
        f *= glideStep;
    }
    return out;
}

// Notes repeat a lot in a loop (the same chord every other bar), so each is rendered once.
struct NoteKey {
    const Voice* voice;
    float freq, length;
    bool operator<(const NoteKey& o) const { return std::tie(voice, freq, length) < std::tie(o.voice, o.freq, o.length); }
};
std::map<NoteKey, std::vector<float>>& NoteCache() {
    static std::map<NoteKey, std::vector<float>> cache;
    return cache;
}

// In a looping track a note that rings past the end goes on at the start.
bool wrapNotes = false;
// Set when the game quits before the loading thread is done: the rest is skipped.
std::atomic<bool> abandon{false};

void Note(std::vector<float>& out, float start, float length, float freq, float level, const Voice& v) {
    auto first = static_cast<std::size_t>(std::max(0.f, start) * RATE);
    if (first >= out.size() || abandon) return;
    auto& cache = NoteCache();
    NoteKey key{&v, freq, length};
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, Render(v, freq, length)).first;
    const auto& note = it->second;
    std::size_t count = std::min(note.size(), out.size() - first);
    for (std::size_t i = 0; i < count; ++i) out[first + i] += note[i] * level;
    if (wrapNotes)
        for (std::size_t i = count; i < note.size() && i - count < out.size(); ++i) out[i - count] += note[i] * level;
}

void Noise(std::vector<float>& out, float start, float length, float level, float decay, float brightness) {
    std::uint32_t seed = 0x9E3779B9u ^ static_cast<std::uint32_t>(start * 1000);
    auto first = static_cast<std::size_t>(start * RATE);
    auto count = std::min(static_cast<std::size_t>(length * RATE), out.size() > first ? out.size() - first : 0);
    float low = 0;
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        float white = static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * 2 - 1;
        low += (white - low) * brightness;
        float hp = white - low;  // the bright part: a tick, a hat
        float t = static_cast<float>(i) / RATE;
        out[first + i] += hp * level * std::exp(-decay * t);
    }
}

// A soft room: two feedback echoes under the dry sound. A looping track runs the echoes twice
// round, so the tail of its end sounds over its start and the loop point is seamless.
void Room(std::vector<float>& s, float mix, bool wrap) {
    const std::size_t n = s.size(), d1 = RATE * 83 / 1000, d2 = RATE * 127 / 1000;
    if (n <= d2) return;
    std::vector<float> wet(n, 0.f);
    for (int pass = 0; pass < (wrap ? 2 : 1); ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            float a = i >= d1 ? wet[i - d1] : pass > 0 ? wet[i + n - d1] : 0;
            float b = i >= d2 ? wet[i - d2] : pass > 0 ? wet[i + n - d2] : 0;
            wet[i] = s[i] + 0.42f * a + 0.33f * b;
        }
    for (std::size_t i = 0; i < n; ++i) s[i] += (wet[i] - s[i]) * mix;
}

using Output = std::vector<std::pair<std::string, std::vector<std::int16_t>>>;
Output* output = nullptr;  // where the synthesis run puts its clips

void Register(const std::string& name, std::vector<float> s, float peak, bool loops = false) {
    // Effects fade out over their last few milliseconds so they never end on a click.
    if (!loops) {
        std::size_t fade = std::min<std::size_t>(s.size(), RATE / 100);
        for (std::size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    float m = 1e-6f;
    for (float v : s) m = std::max(m, std::fabs(v));
    float gain = peak / m;
    std::vector<std::int16_t> samples(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        float v = std::clamp(s[i] * gain, -1.f, 1.f) * 32767.f;
        samples[i] = static_cast<std::int16_t>(v < 0 ? v - 0.5f : v + 0.5f);
    }
    output->emplace_back(name, std::move(samples));
}

std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * RATE), 0.f); }

// ---------------------------------------------------------------- voices

const Voice& Bell() {
    static const Voice v{{{1, 1, 5}, {2, 0.45f, 8}, {3.01f, 0.22f, 12}, {4.2f, 0.1f, 18}}, 0.002f, 0.08f, 0, 0};
    return v;
}
const Voice& Marimba() {
    static const Voice v{{{1, 1, 9}, {4, 0.3f, 30}, {10, 0.05f, 60}}, 0.002f, 0.04f, 0, 0};
    return v;
}
const Voice& Pluck() {
    static const Voice v{{{1, 1, 6}, {2, 0.5f, 10}, {3, 0.25f, 16}, {5, 0.08f, 28}}, 0.003f, 0.05f, 0, 0};
    return v;
}
const Voice& Bass() {
    static const Voice v{{{1, 1, 1.5f}, {2, 0.35f, 3}, {3, 0.12f, 5}}, 0.006f, 0.06f, 0, 0};
    return v;
}
const Voice& Pad() {
    static const Voice v{{{1, 1, 0.15f}, {2, 0.3f, 0.3f}, {1.004f, 0.6f, 0.15f}}, 0.35f, 0.6f, 0, 0};
    return v;
}
const Voice& Keys() {
    static const Voice v{{{1, 1, 1.8f}, {2, 0.4f, 3}, {3, 0.15f, 5}, {7, 0.04f, 14}}, 0.004f, 0.25f, 0, 0};
    return v;
}
const Voice& Buzz() {
    static const Voice v{{{1, 1, 3}, {2, 0.5f, 4}, {3, 0.33f, 5}, {4, 0.25f, 6}, {5, 0.2f, 7}}, 0.004f, 0.06f, 0, 0.012f};
    return v;
}

// ---------------------------------------------------------------- effects

void Effects() {
    {
        // button: a soft wooden pop with a falling pitch
        auto s = Buffer(0.12f);
        static const Voice pop{{{1, 1, 38}, {2.4f, 0.25f, 70}}, 0.001f, 0.02f, -2.2f, 0};
        Note(s, 0, 0.08f, 980, 1, pop);
        Noise(s, 0, 0.02f, 0.15f, 200, 0.3f);
        Register(BUTTON, s, 0.7f);
    }
    {
        // rightAnswer: a rising bell arpeggio ending on a bright octave
        auto s = Buffer(0.9f);
        const float notes[] = {76, 79, 84, 88};
        for (int i = 0; i < 4; ++i)
            Note(s, 0.065f * static_cast<float>(i), i == 3 ? 0.45f : 0.12f, Midi(notes[i]), i == 3 ? 0.9f : 0.7f, Bell());
        Room(s, 0.25f, false);
        Register(RIGHT_ANSWER, s, 0.8f);
    }
    {
        // wrongAnswer: two low buzzy steps going down, muted quickly
        auto s = Buffer(0.6f);
        Note(s, 0, 0.13f, Midi(55), 0.8f, Buzz());
        Note(s, 0.16f, 0.26f, Midi(50), 0.9f, Buzz());
        Register(WRONG_ANSWER, s, 0.7f);
    }
    {
        // success: a coin sparkle, two quick high dings and a shimmer
        auto s = Buffer(0.55f);
        Note(s, 0, 0.06f, Midi(95), 0.7f, Bell());
        Note(s, 0.07f, 0.3f, Midi(100), 0.9f, Bell());
        Noise(s, 0.07f, 0.25f, 0.05f, 14, 0.05f);
        Room(s, 0.2f, false);
        Register(SUCCESS, s, 0.75f);
    }
    {
        // countDown: three ticks a half second apart and a higher, longer go
        auto s = Buffer(2.0f);
        static const Voice beep{{{1, 1, 4}, {2, 0.2f, 8}}, 0.003f, 0.04f, 0, 0};
        for (int i = 0; i < 3; ++i) Note(s, 0.5f * static_cast<float>(i), 0.1f, Midi(81), 0.8f, beep);
        Note(s, 1.5f, 0.32f, Midi(88), 1, beep);
        Register(COUNT_DOWN, s, 0.7f);
    }
    {
        // playSuccess: a short fanfare, an arpeggio up to a held major chord
        auto s = Buffer(1.8f);
        const float run[] = {72, 76, 79};
        for (int i = 0; i < 3; ++i) Note(s, 0.11f * static_cast<float>(i), 0.1f, Midi(run[i]), 0.7f, Pluck());
        for (float n : {72.f, 76.f, 79.f, 84.f}) Note(s, 0.36f, 0.8f, Midi(n), 0.45f, Keys());
        Note(s, 0.36f, 0.9f, Midi(88), 0.6f, Bell());
        Note(s, 0.36f, 0.8f, Midi(48), 0.6f, Bass());
        Room(s, 0.3f, false);
        Register(PLAY_SUCCESS, s, 0.8f);
    }
}

// ---------------------------------------------------------------- music

// Track 1: bright and bouncy, C major at 120 beats a minute; marimba tune over plucked chords.
void TrackOne() {
    wrapNotes = true;
    const float beat = 0.5f;
    const int bars = 8;
    auto s = Buffer(static_cast<float>(bars * 4) * beat);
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
            Note(s, t0 + static_cast<float>(q) * beat, beat * 0.8f, Midi(roots[b] + (q == 2 ? 7.f : 0.f)), 0.55f, Bass());
            // Off-beat chord stabs and a light hat.
            for (float n : chords[b]) Note(s, t0 + (static_cast<float>(q) + 0.5f) * beat, beat * 0.3f, Midi(n), 0.14f, Pluck());
            Noise(s, t0 + (static_cast<float>(q) + 0.5f) * beat, 0.05f, 0.05f, 90, 0.4f);
        }
    }
    for (auto& m : tune)
        Note(s, (static_cast<float>(m.bar * 4) + m.at) * beat, m.len * beat * 0.9f, Midi(m.note), 0.42f, Marimba());
    Room(s, 0.22f, true);
    Register(BGM1, s, 0.6f, true);
}

// Track 2: calm and warm, D minor to F major at 84 beats a minute; soft pads, keys arpeggio and
// a slow bell tune.
void TrackTwo() {
    wrapNotes = true;
    const float beat = 60.f / 84.f;
    const int bars = 8;
    auto s = Buffer(static_cast<float>(bars * 4) * beat);
    // i  VI  III  VII  i  iv  VI  V(sus)
    const float chords[bars][4] = {{50, 57, 62, 65}, {46, 58, 62, 65}, {53, 57, 60, 65}, {48, 55, 60, 64},
                                   {50, 57, 62, 65}, {43, 55, 58, 62}, {46, 58, 62, 65}, {45, 57, 61, 64}};
    const float tune[bars][2] = {{74, 72}, {70, 69}, {72, 69}, {67, 64}, {74, 77}, {74, 70}, {69, 70}, {69, 67}};
    for (int b = 0; b < bars; ++b) {
        float t0 = static_cast<float>(b * 4) * beat;
        for (int i = 1; i < 4; ++i) Note(s, t0, 4 * beat * 0.95f, Midi(chords[b][i]), 0.12f, Pad());
        Note(s, t0, 4 * beat * 0.9f, Midi(chords[b][0] - 12), 0.4f, Bass());
        // Eighth-note arpeggio across the chord, up then down.
        const int order[8] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int e = 0; e < 8; ++e)
            Note(s, t0 + static_cast<float>(e) * beat / 2, beat * 0.45f, Midi(chords[b][order[e]] + 12), 0.1f, Keys());
        Note(s, t0, beat * 1.8f, Midi(tune[b][0]), 0.3f, Bell());
        Note(s, t0 + 2 * beat, beat * 1.8f, Midi(tune[b][1]), 0.26f, Bell());
    }
    Room(s, 0.35f, true);
    Register(BGM2, s, 0.55f, true);
}

}  // namespace

namespace {

Output Synthesize() {
    Output out;
    output = &out;
    wrapNotes = false;
    // Each piece's notes are its own: the cache is emptied between them, so the rendered notes
    // of one never sit in memory beside the work buffers of the next.
    Effects();
    NoteCache().clear();
    TrackOne();
    NoteCache().clear();
    TrackTwo();
    wrapNotes = false;
    NoteCache().clear();
    output = nullptr;
    return out;
}

std::shared_ptr<Engine::AudioClip> NewClip(const std::string& name) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = RATE;
    clip->channels = 1;
    return clip;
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
    for (auto& [name, samples] : Synthesize()) {
        auto clip = NewClip(name);
        clip->samples = std::move(samples);
        Engine::Resources::RegisterClip(name, clip);
    }
}

void RegisterAllInBackground(bool startNow) {
    auto& b = Loading();
    for (auto& name : AllNames()) {
        auto clip = NewClip(name);
        b.clips[name] = clip;
        Engine::Resources::RegisterClip(name, clip);
    }
    b.pending = true;
    if (startNow) StartBackground();
}

void StartBackground() {
    auto& b = Loading();
    if (!b.pending) return;
    b.pending = false;
    b.work = std::async(std::launch::async, Synthesize);
}

bool FinishBackground(bool wait) {
    auto& b = Loading();
    if (wait) StartBackground();
    if (!b.work.valid()) return !b.pending;
    if (!wait && b.work.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    for (auto& [name, samples] : b.work.get())
        if (auto it = b.clips.find(name); it != b.clips.end()) it->second->samples = std::move(samples);
    b.clips.clear();
    return true;
}

}  // namespace Quillhaven::SoundBank
