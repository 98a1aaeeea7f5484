#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The synthesiser behind the game's sounds: a piece is a list of notes and noise bursts, played
// sample by sample, so a long piece (the music) is made block by block while it plays and a
// short one straight into its 16-bit samples; no piece is ever held whole as floats.
namespace Quillhaven::Synth {

inline constexpr int RATE = 22050;
inline constexpr std::size_t MAX_PARTIALS = 6;

// Additive partials (multiple of the frequency, level, decay per second), a short attack, a
// release after the note's length, and optionally a pitch glide or vibrato.
struct Instrument {
    std::vector<std::array<float, 3>> partials;
    float attack = 0.005f;
    float release = 0.05f;
    float glide = 0;  // octaves per second (negative drops)
    float vibrato = 0;
};

// A note of an instrument, or a burst of bright noise when instrument is null.
struct Event {
    std::size_t start = 0;  // sample
    const Instrument* instrument = nullptr;
    float freq = 0, length = 0, level = 0;
    float decay = 0, brightness = 0;  // noise only
    std::uint32_t seed = 0;           // noise only
};

struct Score {
    std::size_t length = 0;  // samples; a looping score plays its events again from here on
    bool loops = false;
    float room = 0;             // how much of the two-echo room is heard
    float gain = 1;             // level to the 16-bit range
    std::vector<Event> events;  // by start, once Finish ran

    explicit Score(float seconds, bool loop = false);
    // Events starting at or after the end are dropped.
    void Note(float start, float length, float freq, float level, const Instrument& instrument);
    void Noise(float start, float length, float level, float decay, float brightness);
    void Finish();
};

// One event from its first sample to its last, at its level.
class Sounding {
public:
    explicit Sounding(const Event& event);
    // The next sample; Done() once the last one was given.
    float Next();
    bool Done() const { return done; }

private:
    const Event* event;
    std::size_t index = 0, count = 0;
    std::size_t partials = 0;
    bool steady = true, done = false;
    float attack = 0, release = 0, frequency = 0, glideStep = 1;
    std::array<double, MAX_PARTIALS> re{}, im{}, turnCos{}, turnSin{};
    std::array<float, MAX_PARTIALS> phases{}, gains{}, decays{}, mults{};
    std::uint32_t seed = 0;
    float low = 0;
    float Envelope(float t) const;
};

// Delays of the room's two echoes, in samples.
inline constexpr std::size_t ECHO_1 = RATE * 83 / 1000, ECHO_2 = RATE * 127 / 1000;

// Plays a score from its start: the events sounding now, the room's echoes, the end fade of a
// piece that does not loop. Allocates only when made, so it can run on the audio thread.
class Player {
public:
    explicit Player(std::shared_ptr<const Score> score);
    // Samples at full scale before the gain (1 = the loudest a sample can be).
    void Render(float* out, std::size_t count);
    // The piece's 16-bit samples.
    void Read(std::int16_t* out, std::size_t count);

private:
    std::shared_ptr<const Score> score;
    std::size_t position = 0;  // samples since the start
    std::size_t next = 0;      // the next event to start, in this round of the loop
    std::vector<Sounding> sounding;
    std::vector<float> echoes;  // the last ECHO_2 samples of the room
    std::array<float, 256> block{};
};

// A sample at full scale to 16 bits: gain, clipping, rounding half away from zero.
std::int16_t ToSample(float value, float gain);
// A score that does not loop, rendered whole into 16-bit samples whose loudest is at peak
// (sets its gain; two passes, no float copy kept). stop, when set, ends it early (empty).
std::vector<std::int16_t> RenderNormalised(Score& score, float peak, const std::atomic<bool>* stop = nullptr);

}  // namespace Quillhaven::Synth
