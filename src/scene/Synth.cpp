/*
 * Turns a list of timed notes and noise bursts into audio, one sample at a time. A Score collects
 * events in any order, and Finish must sort them before a Player reads it. The Player makes a
 * Sounding of each event when its start comes up, sums the live ones, mixes in echoes and drops
 * those that are done. RenderNormalised does this twice, first to measure the peak and then to
 * write 16-bit samples at a fitting gain. A Sounding points into the score's event list, so no
 * events may be added during playback.
 */
#include "scene/Synth.h"

#include <algorithm>
#include <cmath>

namespace Quillhaven::Synth {

namespace {

constexpr float TAU = 6.28318530718f;
constexpr float DT = 1.f / RATE;

// A sine table keeps the gliding voices cheap.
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
        // A tiny negative phase can round up to exactly 1 and give index 4096; the mask wraps it
        // to 0, as it does for the neighbour of the last entry. This works because the table size
        // is a power of two.
        return table[i & MASK] + (table[(i + 1) & MASK] - table[i & MASK]) * frac;
    }

private:
    static constexpr std::size_t MASK = 4095;
    std::array<float, 4096> table{};
};
const SineTable& Sine() {
    static const SineTable TABLE;
    return TABLE;
}

}  // namespace

Score::Score(float seconds, bool loop) : length(static_cast<std::size_t>(seconds * RATE)), loops(loop) {}

// Stores the instrument's address, so the instrument must outlive the score and its playback. A
// negative start is moved to 0, and a note starting at or past the end is dropped.
void Score::Note(float start, float noteLength, float freq, float level, const Instrument& instrument) {
    auto first = static_cast<std::size_t>(std::max(0.f, start) * RATE);
    if (first >= length) return;
    Event e;
    e.start = first;
    e.instrument = &instrument;
    e.freq = freq;
    e.length = noteLength;
    e.level = level;
    events.push_back(e);
}

void Score::Noise(float start, float noiseLength, float level, float decay, float brightness) {
    auto first = static_cast<std::size_t>(start * RATE);
    if (first >= length) return;
    Event e;
    e.start = first;
    e.length = noiseLength;
    e.level = level;
    e.decay = decay;
    e.brightness = brightness;
    // The seed depends only on the start time, so the same score gives the same noise on each
    // render.
    e.seed = 0x9E3779B9u ^ static_cast<std::uint32_t>(start * 1000);
    events.push_back(e);
}

void Score::Finish() {
    // Player walks the events with a single forward index, so they must be in start order.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.start < b.start; });
}

// A note is its partials with their own exponential decay; it stops early once every partial
// has died away. Decays and glides are running products, so a sample costs a few
// multiplications.
Sounding::Sounding(const Event& e) : event(&e) {
    const Instrument* v = e.instrument;
    if (!v) {
        count = static_cast<std::size_t>(e.length * RATE);
        seed = e.seed;
        done = count == 0;
        return;
    }
    count = static_cast<std::size_t>((e.length + v->release) * RATE);
    done = count == 0;
    partials = std::min(v->partials.size(), MAX_PARTIALS);
    // The floor keeps Envelope from dividing by zero.
    attack = std::max(v->attack, 1e-4f);
    release = std::max(v->release, 1e-4f);
    steady = v->glide == 0 && v->vibrato == 0;
    frequency = e.freq;
    // Glide counts octaves per second: at 1 the frequency doubles over RATE samples.
    glideStep = std::pow(2.f, v->glide * DT);
    for (std::size_t p = 0; p < partials; ++p) {
        gains[p] = v->partials[p][1];
        decays[p] = std::exp(-v->partials[p][2] / RATE);
        mults[p] = v->partials[p][0];
        // Steady pitch: each partial is a decaying phasor turned a fixed angle per sample.
        double w = TAU * e.freq * mults[p] / RATE, k = decays[p];
        // Each phasor starts at zero with its full gain on the other axis, so a note begins
        // without a jump.
        re[p] = 0;
        im[p] = gains[p];
        turnCos[p] = std::cos(w) * k;
        turnSin[p] = std::sin(w) * k;
    }
}

float Sounding::Envelope(float t) const {
    float env = t < attack ? t / attack : 1.f;
    // After the note's length the level falls in a straight line: with a length of 0.5 and a
    // release of 0.2, t = 0.6 gives half.
    if (t > event->length) env *= std::max(0.f, 1.f - (t - event->length) / release);
    return env;
}

float Sounding::Next() {
    if (done) return 0;
    const std::size_t i = index++;
    if (index >= count) done = true;
    if (!event->instrument) {
        // Noise: the bright part of white noise (a tick, a hat), decaying.
        seed = seed * 1664525u + 1013904223u;
        float white = static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * 2 - 1;
        low += (white - low) * event->brightness;
        float hp = white - low;
        float t = static_cast<float>(i) / RATE;
        return hp * event->level * std::exp(-event->decay * t);
    }
    if (steady) {
        double sum = 0, loudest = 0;
        for (std::size_t p = 0; p < partials; ++p) {
            double r = re[p] * turnCos[p] - im[p] * turnSin[p];
            double m = im[p] * turnCos[p] + re[p] * turnSin[p];
            re[p] = r;
            im[p] = m;
            sum += r;
            loudest = std::max(loudest, r * r + m * m);
        }
        float out = static_cast<float>(sum) * Envelope(static_cast<float>(i) * DT);
        // Compares squared magnitudes, which follow the decay, rather than the output, which
        // passes through zero in each cycle.
        if (loudest < 3e-4 * 3e-4) done = true;
        return out * event->level;
    }
    const SineTable& sine = Sine();
    const Instrument& v = *event->instrument;
    float t = static_cast<float>(i) * DT;
    float fi = v.vibrato > 0 ? frequency * (1 + v.vibrato * sine(5.5f * t)) : frequency;
    float sum = 0, loudest = 0;
    for (std::size_t p = 0; p < partials; ++p) {
        float ph = phases[p] + fi * mults[p] * DT;
        if (ph >= 1) ph -= static_cast<float>(static_cast<int>(ph));
        phases[p] = ph;
        sum += sine(ph) * gains[p];
        gains[p] *= decays[p];
        loudest = std::max(loudest, gains[p]);
    }
    float out = sum * Envelope(t);
    if (loudest < 3e-4f) done = true;
    frequency *= glideStep;
    return out * event->level;
}

Player::Player(std::shared_ptr<const Score> s) : score(std::move(s)), echoes(ECHO_2, 0.f) {
    // Room for the busiest moment of any of the game's pieces, so the audio thread never grows it.
    sounding.reserve(128);
}

void Player::Render(float* out, std::size_t count) {
    const Score& s = *score;
    const std::size_t length = s.length;
    for (std::size_t n = 0; n < count; ++n, ++position) {
        std::size_t at = s.loops && length > 0 ? position % length : position;
        // At each loop start the event index rewinds, while notes still ringing stay in the list
        // and sound across the join.
        if (s.loops && at == 0) next = 0;
        while (next < s.events.size() && s.events[next].start == at) sounding.emplace_back(s.events[next++]);
        float dry = 0;
        for (auto& v : sounding) dry += v.Next();
        std::erase_if(sounding, [](const Sounding& v) { return v.Done(); });
        // A soft room: two feedback echoes under the dry sound. In a loop they run on across the
        // loop point, so the tail of the end sounds over the start.
        float& oldest = echoes[position % ECHO_2];
        // The ring buffer is ECHO_2 long, so the slot about to be overwritten is the longer echo.
        // The feedback gains add up to 0.75; below 1, the echoes die away.
        float wet = dry + 0.42f * echoes[(position + ECHO_2 - ECHO_1) % ECHO_2] + 0.33f * oldest;
        oldest = wet;
        float v = dry + (wet - dry) * s.room;
        if (!s.loops) {
            // A piece fades out over its last few milliseconds so it never ends on a click.
            const std::size_t fade = std::min<std::size_t>(length, RATE / 100);
            if (position >= length)
                v = 0;
            else if (std::size_t left = length - 1 - position; left < fade)
                v *= static_cast<float>(left) / static_cast<float>(fade);
        }
        out[n] = v;
    }
}

void Player::Read(std::int16_t* out, std::size_t count) {
    while (count > 0) {
        std::size_t n = std::min(count, block.size());
        Render(block.data(), n);
        for (std::size_t i = 0; i < n; ++i) out[i] = ToSample(block[i], score->gain);
        out += n;
        count -= n;
    }
}

std::int16_t ToSample(float value, float gain) {
    float v = std::clamp(value * gain, -1.f, 1.f) * 32767.f;
    return static_cast<std::int16_t>(v < 0 ? v - 0.5f : v + 0.5f);
}

std::vector<std::int16_t> RenderNormalised(Score& score, float peak, const std::atomic<bool>* stop) {
    score.Finish();
    // The empty deleter lends the caller's score without taking ownership; both players are gone
    // before the function returns.
    auto shared = std::shared_ptr<const Score>(&score, [](const Score*) {});
    float loudest = 1e-6f;
    {
        Player first(shared);
        std::array<float, 256> block{};
        for (std::size_t done = 0; done < score.length; done += block.size()) {
            // Checked once per 256-sample block of the measuring pass; a stop gives an empty
            // result.
            if (stop && *stop) return {};
            std::size_t n = std::min(block.size(), score.length - done);
            first.Render(block.data(), n);
            for (std::size_t i = 0; i < n; ++i) loudest = std::max(loudest, std::fabs(block[i]));
        }
    }
    // The second pass needs this gain: a loudest value of 1.6 and a peak of 0.8 give 0.5. Starting
    // loudest at 1e-6 avoids a division by zero for silence.
    score.gain = peak / loudest;
    std::vector<std::int16_t> samples(score.length);
    Player(shared).Read(samples.data(), samples.size());
    return samples;
}

}  // namespace Quillhaven::Synth
