/*
 * Builds short sound effects as sample buffers out of oscillators, filtered noise and envelopes.
 * Helpers make the single layers, each cue function mixes its layers at set gains and start times,
 * and Finish() is the last step with a level chosen per cue. AllCues() pairs the functions with
 * their names and FindCue() looks one up. Noise layers take fixed seeds that differ from cue to
 * cue, and the cues share no state, so they can be made in any order.
 */
#include "Cues.h"

#include <cmath>

namespace cuesynth {

namespace {

// Filtered noise whose band follows `hz(t)`, shaped by `env(t)`.
template <typename Hz, typename Env>
Buffer ShapedNoise(float seconds, uint32_t seed, float resonance, bool bandPass, Hz hz, Env env) {
    Noise noise(seed);
    Filter filter(resonance);
    Buffer b(static_cast<size_t>(Frames(seconds)));
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(static_cast<int>(i));
        // The filter carries its state from sample to sample, so it has to be stepped once per
        // sample and in order before band or low is read.
        filter.Step(noise.Next(), hz(t));
        b[i] = (bandPass ? filter.band : filter.low) * env(t);
    }
    return b;
}

// Takes the buffer by value, so a caller's own copy stays as it was.
Buffer Shaped(Buffer b, float attack, float decay) {
    for (size_t i = 0; i < b.size(); ++i) b[i] *= Envelope(TimeOf(static_cast<int>(i)), attack, decay);
    return b;
}

// A falling sine: the body of hits, kicks and shots.
Buffer Thump(float seconds, float f0, float f1, float decay) {
    // The pitch glide is given 60% of the length: a 0.25 s thump falls from f0 to f1 in 0.15 s.
    return Shaped(Tone(seconds, Wave::Sine, [=](float t) { return Glide(t, f0, f1, seconds * 0.6f); }),
                  0.002f, decay);
}

Buffer Swing(uint32_t seed, float low, float high, float seconds) {
    return ShapedNoise(
        seconds, seed, 2.5f, true,
        [=](float t) {
            float u = t / seconds;
            // The band climbs from low to high in the first 35% of the sound. The way back is
            // timed over the full length, of which 65% is left, so the sound ends before the glide
            // is complete.
            return u < 0.35f ? Glide(t, low, high, seconds * 0.35f)
                             : Glide(t - seconds * 0.35f, high, low, seconds);
        },
        [=](float t) {
            float u = t / seconds;
            // Both branches give 1 at u = 0.35, so the loudness has no jump there. The fall is
            // squared: half-way down, at u = 0.675, it is 0.25, and it reaches 0 at the end.
            return u < 0.35f ? u / 0.35f : std::pow(1.0f - (u - 0.35f) / 0.65f, 2.0f);
        });
}

Buffer SwordSwing1() {
    Buffer b = Swing(11, 450, 2600, 0.32f);
    Finish(b, 0.8f);
    return b;
}

Buffer SwordSwing2() {
    Buffer b = Swing(12, 350, 2000, 0.38f);
    Finish(b, 0.8f);
    return b;
}

Buffer BloodHit() {
    // Starting empty relies on MixInto making room for each layer. Here the 0.3 s noise starts
    // 0.01 s in and so sets the length.
    Buffer b;
    MixInto(b, Thump(0.25f, 95, 45, 0.07f), 1.0f);
    // The wet part: low noise through a resonant filter sweeping down.
    MixInto(b,
            ShapedNoise(
                0.3f, 21, 4.0f, false, [](float t) { return Glide(t, 1800, 250, 0.25f); },
                [](float t) { return Envelope(t, 0.004f, 0.08f); }),
            0.9f, 0.01f);
    Finish(b, 0.9f);
    return b;
}

// A noise crack over a sine thump. The lowpass closes to 15% of cutoff over the tail, and the
// thump takes half the tail, falls to 40% of its pitch and decays a little faster than the crack.
// For the pistol that is 7000 to 1050 Hz and 160 to 64 Hz.
Buffer Gunshot(uint32_t seed, float crackDecay, float cutoff, float thumpHz, float tail) {
    Buffer b;
    MixInto(b,
            ShapedNoise(
                tail, seed, 0.8f, false, [=](float t) { return Glide(t, cutoff, cutoff * 0.15f, tail); },
                [=](float t) { return Envelope(t, 0.001f, crackDecay); }),
            1.0f);
    MixInto(b, Thump(tail * 0.5f, thumpHz, thumpHz * 0.4f, crackDecay * 0.8f), 0.8f);
    Finish(b, 0.95f);
    return b;
}

Buffer ShotPistol() {
    return Gunshot(31, 0.05f, 7000, 160, 0.35f);
}
Buffer ShotAssaultRifle() {
    return Gunshot(32, 0.08f, 5000, 110, 0.45f);
}
// The shortest tail, fastest decay and highest cutoff of the four shots.
Buffer ShotSmg() {
    return Gunshot(33, 0.03f, 9000, 210, 0.22f);
}
// The lowest cutoff of the four shots, which makes it the most muffled.
Buffer EnemyShot() {
    return Gunshot(35, 0.06f, 3000, 130, 0.35f);
}

Buffer ShotOthers() {
    // Anything that is not a firearm: a bright zap.
    Buffer b =
        Shaped(Tone(0.2f, Wave::Square, [](float t) { return Glide(t, 1400, 260, 0.18f); }), 0.002f, 0.06f);
    MixInto(b,
            ShapedNoise(
                0.1f, 34, 0.8f, false, [](float) { return 6000.0f; },
                [](float t) { return Envelope(t, 0.001f, 0.015f); }),
            0.5f);
    Finish(b, 0.7f);
    return b;
}

// Each note is a sine with its octave mixed in at 0.3. A note lasts five decays but the next
// starts after spacing seconds, so they overlap: the cash chime's notes are 0.35 s long and 0.08 s
// apart.
Buffer Chime(const std::vector<float>& notes, float spacing, float decay) {
    Buffer b;
    for (size_t i = 0; i < notes.size(); ++i) {
        float f = notes[i];
        Buffer n = Tone(decay * 5, Wave::Sine, [=](float) { return f; });
        Buffer over = Tone(decay * 5, Wave::Sine, [=](float) { return f * 2.0f; });
        MixInto(n, over, 0.3f);
        MixInto(b, Shaped(n, 0.003f, decay), 1.0f, spacing * static_cast<float>(i));
    }
    Finish(b, 0.7f);
    return b;
}

Buffer PickupCash() {
    return Chime({1318.5f, 1760.0f}, 0.08f, 0.07f);
}
Buffer PickupItem() {
    return Chime({1046.5f, 1318.5f, 1568.0f}, 0.06f, 0.06f);
}

Buffer Explosion() {
    Buffer b;
    MixInto(b,
            ShapedNoise(
                1.8f, 41, 0.9f, false, [](float t) { return Glide(t, 3500, 140, 1.2f); },
                [](float t) { return Envelope(t, 0.004f, 0.45f); }),
            1.0f);
    // A sine falling from 70 to 32 Hz puts a low rumble under the noise.
    MixInto(b, Shaped(Tone(1.5f, Wave::Sine, [](float t) { return Glide(t, 70, 32, 1.0f); }), 0.005f, 0.4f),
            0.9f);
    Finish(b, 0.95f);
    return b;
}

Buffer ButtonClick() {
    Buffer b = Shaped(Tone(0.04f, Wave::Sine, [](float) { return 2100.0f; }), 0.001f, 0.008f);
    MixInto(b,
            ShapedNoise(
                0.01f, 51, 0.7f, true, [](float) { return 4000.0f; },
                [](float t) { return Envelope(t, 0.0005f, 0.002f); }),
            0.6f);
    Finish(b, 0.6f);
    return b;
}

// A bright brass-like note: saw and square through a lowpass that opens with the attack.
Buffer Note(float hz, float seconds, float decay) {
    Buffer raw = Tone(seconds, Wave::Saw, [=](float) { return hz; });
    // The square is tuned 0.2% sharp, so the two waves beat slowly: about once a second at 523 Hz.
    MixInto(raw, Tone(seconds, Wave::Square, [=](float) { return hz * 1.002f; }), 0.4f);
    Filter filter(0.9f);
    for (size_t i = 0; i < raw.size(); ++i) {
        float t = TimeOf(static_cast<int>(i));
        // The cutoff is 600 Hz when the envelope is at 0 and 4000 Hz when it is at 1.
        filter.Step(raw[i], 600 + 3400 * Envelope(t, 0.02f, 0.25f));
        // Overwriting in place is fine, since the filter has already taken in this sample.
        raw[i] = filter.low * Envelope(t, 0.01f, decay);
    }
    return raw;
}

Buffer WinStinger() {
    Buffer b;
    const float notes[] = {523.25f, 659.25f, 783.99f};
    for (int i = 0; i < 3; ++i) MixInto(b, Note(notes[i], 0.3f, 0.12f), 0.8f, 0.11f * static_cast<float>(i));
    // The last chord rings out.
    for (float f : {1046.5f, 783.99f, 659.25f}) MixInto(b, Note(f, 1.0f, 0.35f), 0.5f, 0.33f);
    Finish(b, 0.85f);
    return b;
}

Buffer FailStinger() {
    Buffer b;
    const float notes[] = {329.63f, 311.13f, 293.66f};
    for (int i = 0; i < 3; ++i) MixInto(b, Note(notes[i], 0.35f, 0.2f), 0.8f, 0.3f * static_cast<float>(i));
    // The last, lowest note wobbles down.
    Buffer last = Tone(0.9f, Wave::Saw, [](float t) {
        // The sine swings the pitch by 2% either way about six times a second (38 / 2 pi), while
        // the glide lowers it towards 94%, from 277 to about 261 Hz.
        return 277.18f * (1.0f + 0.02f * std::sin(t * 38.0f)) * Glide(t, 1.0f, 0.94f, 0.9f);
    });
    Filter filter(0.8f);
    for (size_t i = 0; i < last.size(); ++i) {
        float t = TimeOf(static_cast<int>(i));
        filter.Step(last[i], 1400);
        last[i] = filter.low * Envelope(t, 0.02f, 0.4f);
    }
    // Starts at 0.9 s, the next 0.3 s step after the three notes.
    MixInto(b, last, 0.9f, 0.9f);
    Finish(b, 0.85f);
    return b;
}

Buffer DuelSlash() {
    Buffer b = Swing(81, 600, 3200, 0.28f);
    // The blade's ring.
    MixInto(b, Shaped(Tone(0.5f, Wave::Sine, [](float) { return 3150.0f; }), 0.002f, 0.12f), 0.25f, 0.06f);
    Finish(b, 0.8f);
    return b;
}

Buffer DuelKick() {
    Buffer b = Thump(0.3f, 130, 42, 0.09f);
    MixInto(b,
            ShapedNoise(
                0.05f, 91, 0.7f, false, [](float) { return 2500.0f; },
                [](float t) { return Envelope(t, 0.0005f, 0.01f); }),
            0.6f);
    Finish(b, 0.9f);
    return b;
}

Buffer DuelGrunt() {
    // A voiced "hnh": a falling saw through two vowel formants.
    Buffer source = Tone(0.4f, Wave::Saw, [](float t) { return Glide(t, 135, 95, 0.35f); });
    // The filters run side by side on the same source, and their band outputs are added; feeding
    // one into the other would leave little of either formant.
    Filter first(6.0f), second(6.0f);
    Buffer b(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        float t = TimeOf(static_cast<int>(i));
        first.Step(source[i], 650);
        second.Step(source[i], 1150);
        b[i] = (first.band + 0.6f * second.band) * Envelope(t, 0.03f, 0.12f);
    }
    Finish(b, 0.8f);
    return b;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so pointers into it stay
// valid.
const std::vector<Cue>& AllCues() {
    static const std::vector<Cue> cues = {
        {"sword_swing_1", SwordSwing1},
        {"sword_swing_2", SwordSwing2},
        {"blood_hit", BloodHit},
        {"shot_pistol", ShotPistol},
        {"shot_assault_rifle", ShotAssaultRifle},
        {"shot_smg", ShotSmg},
        {"shot_others", ShotOthers},
        {"enemy_shot", EnemyShot},
        {"pickup_cash", PickupCash},
        {"pickup_item", PickupItem},
        {"explosion", Explosion},
        {"button_click", ButtonClick},
        {"win_stinger", WinStinger},
        {"fail_stinger", FailStinger},
        {"duel_slash", DuelSlash},
        {"duel_kick", DuelKick},
        {"duel_grunt", DuelGrunt},
    };
    return cues;
}

// Matches the whole name exactly and returns null when there is none. The result points into the
// static table, so the caller must not free it.
const Cue* FindCue(const std::string& name) {
    for (const Cue& c : AllCues())
        if (name == c.name) return &c;
    return nullptr;
}

}  // namespace cuesynth
