// Every sound of the sample: the voices spoken in Vietnamese by the speech
// synthesiser (instructions, words, letters, numbers, hours, rooms, workers,
// praise), the effects made here from a few tones and a little noise
// (clicks, right and wrong answers, sparkles, pops, the win), and a short
// music loop. Files named ".mp3" are MP3, those named ".wav" are WAV.
#include <espeak-ng/speak_lib.h>
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Writers.h"
#include "app/GameCatalogue.h"

namespace sample {
namespace {

// Shared by the tones, both encoders and the synthesiser. Nothing here resamples, so Speaker
// refuses to start unless the speech engine reports this same rate; changing the number alone
// would silence the voices.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
// Spoken a little slower and higher than the synthesiser's default, for children.
constexpr int kWordsPerMinute = 135;
constexpr int kPitch = 62;
constexpr int kVoiceBitrate = 40;   // kbit/s
constexpr int kEffectBitrate = 64;  // kbit/s

using Samples = std::vector<float>;

// --- Encoding -----------------------------------------------------------------------------

std::vector<short> toPcm(const Samples& samples) {
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32000));
    return pcm;
}

// Returns an empty string when LAME rejects the settings or an encoding step fails, which
// writeSound turns into a failure for that file. The encoder is closed on every path after
// lame_init.
std::string encodeMp3(const Samples& samples, int bitrate) {
    std::vector<short> pcm = toPcm(samples);
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_mode(lame, MONO);
    // Constant bitrate, so the VBR tag frame is switched off below too.
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, bitrate);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 0);
    std::string mp3;
    if (lame_init_params(lame) == 0) {
        // LAME's documented worst case for one call: 1.25 bytes per sample plus 7200. One second,
        // 22050 samples, gets 34762 bytes.
        std::vector<unsigned char> buffer(pcm.size() * 5 / 4 + 7200);
        // The channel count is one, so the same data is passed for left and right.
        int written = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                                         buffer.data(), static_cast<int>(buffer.size()));
        if (written >= 0) {
            // LAME holds back the last partial frames until flushed; without this the end of the
            // sound would be lost. The flush writes right behind the bytes already produced, in
            // the space that is left.
            int flushed = lame_encode_flush(lame, buffer.data() + written,
                                            static_cast<int>(buffer.size()) - written);
            if (flushed >= 0)
                mp3.assign(reinterpret_cast<const char*>(buffer.data()),
                           static_cast<size_t>(written + flushed));
        }
    }
    lame_close(lame);
    return mp3;
}

std::string encodeWav(const Samples& samples) {
    std::vector<short> pcm = toPcm(samples);
    // WAV header fields are little-endian, so the low byte goes first. The braces build the string
    // from single characters, which keeps zero bytes that a C string would end at.
    auto u32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    auto u16 = [](uint16_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
    };
    uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    // The RIFF size counts everything after its own first 8 bytes: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data header, 36 in all, plus the samples. One second of sound has 44100
    // data bytes and a RIFF size of 44136. The format fields say PCM, one channel, two bytes per
    // sample frame and 16 bits.
    std::string wav = "RIFF" + u32(36 + bytes) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
                      u32(kRate) + u32(kRate * 2) + u16(2) + u16(16) + "data" + u32(bytes);
    wav.append(reinterpret_cast<const char*>(pcm.data()), bytes);
    return wav;
}

// The extension of the name picks the format, and the bitrate matters only for MP3. Empty samples
// and failed encodings are reported through out.fail instead of leaving an empty file.
void writeSound(Output& out, const std::string& name, const Samples& samples, int bitrate) {
    if (samples.empty()) {
        out.fail("no sound for " + name);
        return;
    }
    bool wav = name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0;
    std::string bytes = wav ? encodeWav(samples) : encodeMp3(samples, bitrate);
    if (bytes.empty())
        out.fail("cannot encode " + name);
    else
        out.text(name, bytes);
}

// --- Speech -------------------------------------------------------------------------------

Samples* spoken = nullptr;

// eSpeak calls this repeatedly with consecutive pieces of one text, so samples are appended, and
// with a null wav at the end of the synthesis. Dividing by 32768 maps 16-bit values to the range
// from -1 up to just below 1. Returning 0 tells the engine to go on.
int onSynth(short* wav, int count, espeak_EVENT*) {
    if (wav != nullptr && spoken != nullptr) {
        for (int i = 0; i < count; ++i)
            spoken->push_back(wav[i] / 32768.0f);
    }
    return 0;
}

// Owns the process-wide eSpeak engine for its lifetime. The callback has no object to write to, so
// the file-level pointer `spoken` carries the target: only one say() may run at a time.
class Speaker {
  public:
    Speaker() {
        int rate =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        // espeak_Initialize returns the engine's sample rate, or an error value that cannot equal
        // kRate, so one comparison covers both a failed start and a wrong rate. The voice is
        // selected only after that passes.
        ready_ = rate == kRate && espeak_SetVoiceByName("vi") == EE_OK;
        if (!ready_)
            return;
        espeak_SetSynthCallback(onSynth);
        espeak_SetParameter(espeakRATE, kWordsPerMinute, 0);
        espeak_SetParameter(espeakPITCH, kPitch, 0);
    }
    ~Speaker() {
        if (ready_)
            espeak_Terminate();
    }
    bool ready() const { return ready_; }

    // Call only when ready() is true, since the callback and the voice are set up only then.
    Samples say(const std::string& text) {
        Samples samples;
        spoken = &samples;
        // The size includes the terminating zero byte. An end position of 0 means no limit, so the
        // whole text is spoken.
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                     nullptr);
        // Speech must be complete before the pointer is cleared and the samples are trimmed.
        espeak_Synchronize();
        spoken = nullptr;
        trimSilence(samples);
        return samples;
    }

  private:
    // Cuts the quiet lead-in and tail but keeps a margin of 1102 samples, about 50 ms, on both
    // sides so soft consonants are not clipped. With loud samples from 3000 to 19999 out of 30000,
    // the kept range is 1898 up to but not including 21102.
    static void trimSilence(Samples& samples) {
        constexpr float kQuiet = 0.01f;
        constexpr size_t kMargin = kRate / 20;
        auto loud = [](float s) { return std::fabs(s) > kQuiet; };
        auto first = std::find_if(samples.begin(), samples.end(), loud);
        // base() of the reverse iterator points one past the last loud sample, so it serves as an
        // exclusive end.
        auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
        // True when nothing is loud, or the buffer is empty: the samples then stay as they are.
        if (first >= last)
            return;
        size_t from = static_cast<size_t>(first - samples.begin());
        size_t to = static_cast<size_t>(last - samples.begin());
        // Compared before subtracting, because size_t would wrap round below zero.
        from = from > kMargin ? from - kMargin : 0;
        to = std::min(samples.size(), to + kMargin);
        samples = Samples(samples.begin() + static_cast<std::ptrdiff_t>(from),
                          samples.begin() + static_cast<std::ptrdiff_t>(to));
    }

    bool ready_ = false;
};

struct Line {
    const char* file;
    const char* text;
};

// The fixed sentences beside the games' instructions.
constexpr Line kLines[] = {
    {"res/snd/yes.mp3", "Cảm ơn bé!"},
    {"res/snd/question/q_3.mp3", "Có bao nhiêu?"},
    {"res/snd/question/q_4.mp3", "Bé hãy đếm xem có bao nhiêu?"},
    {"res/snd/question/q_5.mp3", "Tìm chữ"},
    {"res/snd/question/q_6.mp3", "Trong các hình sau, hình nào có chữ"},
    {"res/snd/question/q_7.mp3", "Trong các hình sau, hình nào không có chữ"},
    {"res/house/snd_kitchen.mp3", "Nhà bếp"},
    {"res/house/snd_living.mp3", "Phòng khách"},
    {"res/house/snd_bathroom.mp3", "Phòng tắm"},
    {"res/house/snd_bedroom.mp3", "Phòng ngủ"},
    {"res/house/snd_store.mp3", "Cửa hàng"},
    {"res/profession/snd_chef.mp3", "Đầu bếp"},
    {"res/profession/snd_doctor.mp3", "Bác sĩ"},
    {"res/profession/snd_fireman.mp3", "Lính cứu hỏa"},
    {"res/profession/snd_policeman.mp3", "Cảnh sát"},
    {"res/profession/snd_teacher.mp3", "Cô giáo"},
    {"res/profession/snd_worker.mp3", "Công nhân"},
    {"res/weather/day.mp3", "Ban ngày"},
    {"res/weather/night.mp3", "Ban đêm"},
    {"res/weather/summer.mp3", "Mùa hè"},
    {"res/weather/winter.mp3", "Mùa đông"},
};

// Praise after a right answer: a chime, then a word.
constexpr Line kPraise[] = {
    {"res/snd/right_0.mp3", "Đúng rồi!"},
    {"res/snd/right_1.mp3", "Giỏi quá!"},
    {"res/snd/right_2.mp3", "Tuyệt vời!"},
};

// Indexed by number minus one. The hours use the first 12 entries and the numbers all 20, so the
// order and the count must hold.
constexpr const char* kNumberWords[] = {
    "một",      "hai",      "ba",       "bốn",      "năm",       "sáu",     "bảy",
    "tám",      "chín",     "mười",     "mười một", "mười hai",  "mười ba", "mười bốn",
    "mười lăm", "mười sáu", "mười bảy", "mười tám", "mười chín", "hai mươi"};

// --- Synthesis ----------------------------------------------------------------------------

Samples silence(double seconds) {
    return Samples(static_cast<size_t>(seconds * kRate), 0.0f);
}

// Adds a tone at `at` seconds: a sine with a little of its octave, a quick
// attack and an exponential fade.
void addTone(Samples& s, double at, double frequency, double seconds, double gain, double decay = 6,
             double endFrequency = 0) {
    // Sounds are mixed by adding into the buffer, which grows when a tone runs past its end and
    // never shrinks. Tones may therefore overlap and come in any order; sums beyond 1 are clipped
    // later by toPcm.
    size_t start = static_cast<size_t>(at * kRate);
    size_t length = static_cast<size_t>(seconds * kRate);
    if (s.size() < start + length)
        s.resize(start + length, 0.0f);
    double phase = 0;
    for (size_t i = 0; i < length; ++i) {
        double t = static_cast<double>(i) / kRate;
        // An endFrequency of 0 holds the pitch; otherwise it moves linearly. From 320 to 220 Hz,
        // the halfway point is at 270 Hz.
        double f =
            endFrequency > 0 ? frequency + (endFrequency - frequency) * t / seconds : frequency;
        // The phase is accumulated step by step instead of computed from t, so a gliding pitch
        // stays continuous and ends on the intended frequency.
        phase += 2 * kPi * f / kRate;
        // The attack reaches full level after 5 ms, which avoids a click at the start of the tone.
        double envelope = std::min(1.0, t * 200) * std::exp(-decay * t);
        double wave = std::sin(phase) + 0.25 * std::sin(2 * phase);
        s[start + i] += static_cast<float>(gain * envelope * wave);
    }
}

// Adds a burst of noise, for a click's snap.
void addNoise(Samples& s, double at, double seconds, double gain) {
    size_t start = static_cast<size_t>(at * kRate);
    size_t length = static_cast<size_t>(seconds * kRate);
    if (s.size() < start + length)
        s.resize(start + length, 0.0f);
    // A fixed seed gives the same noise on each run, so the generated samples are repeatable. The
    // multiplication relies on unsigned wrap-around.
    uint32_t state = 12345;
    double last = 0;
    for (size_t i = 0; i < length; ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits are scaled to the range from -1 to just below 1; the low bits of such a
        // generator are the least random.
        double white = static_cast<double>(state >> 8) / (1 << 24) * 2 - 1;
        // A simple low-pass filter: each value keeps 60% of the previous one, which softens the
        // hiss.
        last = last * 0.6 + white * 0.4;
        double envelope = std::exp(-40.0 * static_cast<double>(i) / kRate);
        s[start + i] += static_cast<float>(gain * envelope * last);
    }
}

void append(Samples& s, const Samples& more) {
    s.insert(s.end(), more.begin(), more.end());
}

Samples click() {
    Samples s;
    addNoise(s, 0, 0.03, 0.5);
    addTone(s, 0, 1400, 0.08, 0.4, 40);
    return s;
}

// Three overlapping notes close to a major chord: from 880 Hz they are 880, about 1109 and 1320
// Hz. The last one ends at 0.64 s, which sets the length.
Samples chime(double base = 880) {
    Samples s;
    addTone(s, 0, base, 0.35, 0.35, 8);
    addTone(s, 0.07, base * 1.26, 0.35, 0.3, 8);
    addTone(s, 0.14, base * 1.5, 0.5, 0.3, 6);
    return s;
}

Samples wrong() {
    Samples s;
    addTone(s, 0, 320, 0.22, 0.45, 5, 220);
    addTone(s, 0.2, 250, 0.35, 0.45, 5, 150);
    return s;
}

Samples sparkle(double base) {
    Samples s;
    for (int i = 0; i < 6; ++i)
        addTone(s, i * 0.045, base * (1 + 0.12 * i), 0.3, 0.18, 12);
    return s;
}

Samples pop() {
    Samples s;
    addTone(s, 0, 900, 0.12, 0.6, 25, 250);
    return s;
}

Samples magic() {
    Samples s;
    // Multiplying by 7 modulo 10 visits each step once in a scattered order, 0, 7, 4, 1, 8 and so
    // on, so the pitches jump between 1200 and 2460 Hz without repeating.
    for (int i = 0; i < 10; ++i)
        addTone(s, i * 0.05, 1200 + 140 * ((i * 7) % 10), 0.4, 0.14, 9);
    return s;
}

Samples win() {
    Samples s;
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i)
        addTone(s, i * 0.13, notes[i], 0.4, 0.35, 5);
    // After the four rising notes the same four sound together as a chord. It lasts until 1.85 s,
    // longer than the twinkles added below, so it decides the length of the sound.
    for (double f : {523.25, 659.25, 783.99, 1046.5})
        addTone(s, 0.55, f, 1.3, 0.18, 2.2);
    for (int i = 0; i < 8; ++i)
        addTone(s, 0.6 + i * 0.09, 1568 + 200 * (i % 3), 0.25, 0.08, 14);
    return s;
}

// Two notes of a train's whistle.
Samples trainWhistle() {
    Samples s;
    addTone(s, 0, 740, 0.45, 0.3, 1.5);
    addTone(s, 0, 880, 0.45, 0.2, 1.5);
    addTone(s, 0.5, 740, 0.7, 0.3, 1.2);
    addTone(s, 0.5, 880, 0.7, 0.2, 1.2);
    return s;
}

// The wheels on the rails: a steady clickety-clack.
Samples trainRoll() {
    Samples s;
    for (int i = 0; i < 8; ++i) {
        addNoise(s, i * 0.25, 0.05, 0.35);
        addTone(s, i * 0.25, 120, 0.1, 0.3, 30);
    }
    return s;
}

// A cheerful eight-second tune that loops: a melody over a bouncing bass.
Samples music() {
    constexpr double kBeat = 0.25;  // seconds per eighth note, 120 beats a minute
    constexpr int kBeats = 32;
    // Scale steps from C; -1 rests.
    const int melody[kBeats] = {0, 2, 4, 0, 4, 5, 7, -1, 7, 9, 7, 5, 4, 2,  0, -1,
                                4, 4, 5, 7, 9, 7, 5, 4,  2, 4, 2, 1, 0, -1, 0, -1};
    const int bass[4] = {0, 5, 3, 4};  // C, A, F, G by scale step
    // Melody values index this table, so they must stay from 0 to 10, or be negative for a rest.
    // The melody plays an octave above it and the bass an octave below.
    const double scale[] = {261.63, 293.66, 329.63, 349.23, 392.0, 440.0,
                            493.88, 523.25, 587.33, 659.25, 698.46};
    Samples s = silence(kBeats * kBeat);
    for (int i = 0; i < kBeats; ++i) {
        if (melody[i] >= 0)
            addTone(s, i * kBeat, scale[melody[i]] * 2, kBeat * 1.6, 0.16, 5);
        // The bass sounds on every second eighth note, and each root holds for eight of them. At i
        // = 10 the root is step 5, 440 Hz, played at 220 Hz, under melody step 7 at 1046.5 Hz.
        if (i % 2 == 0) {
            int root = bass[i / 8];
            addTone(s, i * kBeat, scale[root] / 2, kBeat * 1.8, 0.2, 4);
        }
    }
    // Notes last longer than their beat, so one on the final beat would run past 8 seconds.
    // Cutting to exactly 176400 samples keeps the loop in time.
    s.resize(static_cast<size_t>(kBeats * kBeat * kRate));
    return s;
}

void writeSoundEffects(Output& out) {
    writeSound(out, "res/snd/button.mp3", click(), kEffectBitrate);
    writeSound(out, "res/snd/click.mp3", click(), kEffectBitrate);
    writeSound(out, "res/snd/magic.mp3", magic(), kEffectBitrate);
    writeSound(out, "res/snd/win.wav", win(), kEffectBitrate);
    writeSound(out, "res/snd/right.mp3", chime(), kEffectBitrate);
    writeSound(out, "res/snd/fishing/right.mp3", pop(), kEffectBitrate);
    writeSound(out, "res/snd/pop.mp3", pop(), kEffectBitrate);
    writeSound(out, "res/snd/wrong_0.mp3", wrong(), kEffectBitrate);
    writeSound(out, "res/snd/wrongs.mp3", wrong(), kEffectBitrate);
    for (int i = 0; i < 4; ++i) {
        writeSound(out, "res/effect/shine" + std::to_string(i) + ".mp3", sparkle(1500 + 250 * i),
                   kEffectBitrate);
    }
    writeSound(out, "res/snd/music.mp3", music(), kEffectBitrate);
    writeSound(out, "res/snd/train_begin.mp3", trainWhistle(), kEffectBitrate);
    writeSound(out, "res/snd/train_0.mp3", trainRoll(), kEffectBitrate);
    writeSound(out, "res/snd/train_1.mp3", trainWhistle(), kEffectBitrate);
}

void writeVoices(Output& out, Speaker& speaker) {
    auto say = [&](const std::string& file, const std::string& text) {
        writeSound(out, file, speaker.say(text), kVoiceBitrate);
    };
    // insert().second is true only the first time a file name is seen, so a shared instruction is
    // synthesised once, with the words of the first game that names it.
    std::set<std::string_view> instructions;  // some games share theirs
    for (const tandorel::GameEntry& game : tandorel::kGameCatalogue) {
        if (!game.voice.empty() && instructions.insert(game.voice).second)
            say(std::string(game.voice), std::string(game.voiceWords));
    }
    for (const Line& line : kLines)
        say(line.file, line.text);
    for (const Line& line : kPraise) {
        // The word follows the chime in the same buffer, so the whole file uses the voice bitrate.
        // The chime also means the buffer is never empty here, even if the speech is.
        Samples s = chime(1046.5);
        append(s, speaker.say(line.text));
        writeSound(out, line.file, s, kVoiceBitrate);
    }
    for (const Item& item : items()) {
        say("res/items/" + std::string(item.topic) + "/" + std::string(item.name) + ".mp3",
            spokenWord(item.tiles));
    }
    for (const Letter& letter : letters()) {
        std::string stem = "res/items/Alphabet/char_" + std::string(letter.code);
        say(stem + ".mp3", std::string(letter.spoken));
        say(stem + "_q4.mp3", "Đây là chữ " + std::string(letter.spoken));
    }
    for (int n = 1; n <= 12; ++n)
        say("res/snd/" + std::to_string(n) + "clock.mp3",
            std::string(kNumberWords[n - 1]) + " giờ");
    for (int n = 1; n <= 20; ++n)
        say("res/items/number/read_" + std::to_string(n) + ".mp3", kNumberWords[n - 1]);
}

}  // namespace

// The effects come first because they need no synthesiser: they are still written when the
// Vietnamese voice is absent, and only the spoken files, praise included, are skipped.
void writeSounds(Output& out) {
    writeSoundEffects(out);
    Speaker speaker;
    if (!speaker.ready()) {
        out.fail("the speech synthesiser has no Vietnamese voice");
        return;
    }
    writeVoices(out, speaker);
}

}  // namespace sample
