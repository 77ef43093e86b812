#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// One call to the audio engine, as the headless run records it.
struct AudioLogEntry {
    enum class Kind {
        PlayEffect,
        StopAllEffects,
        PreloadEffect,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
    };

    Kind kind = Kind::PlayEffect;
    double time = 0;   // from the engine's time source, when the call came
    std::string path;  // effects, preloads and music plays, as the caller named it
    unsigned effectId = 0;
    bool loop = false;  // effects and music plays
    float pitch = 1, pan = 0, gain = 1;
    float volume = 0;  // music volume, as kept
    bool cut = false;  // an effect that a stop-all silenced while it still sounded
};

// The one audio engine: sound effects, which nothing here ever mutes, and one
// background music. Main thread only.
//
// Headless (no back end installed, the default) it plays nothing and keeps an
// ordered, time-stamped log of every call. Each headless effect lasts a length
// (1 s unless a test sets another for its path), or for ever when it loops; a
// stop-all marks the effects still sounding at that moment as cut.
class AudioEngine {
  public:
    static constexpr double kDefaultEffectLength = 1.0;  // seconds

    static AudioEngine& instance();

    // --- Effects -------------------------------------------------------------
    // Plays the file as an effect over whatever sounds; the id is new for each play.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    // Silences every effect still sounding; effects played afterwards are heard.
    void stopAllEffects();
    void preloadEffect(const std::string& path);

    // --- Background music ----------------------------------------------------
    // Starts the file from its beginning, replacing any music, even the same
    // file: keeping music that already plays is the caller's choice, made with
    // isBackgroundMusicPlaying(). Headless music plays until it is stopped,
    // looping or not.
    void playBackgroundMusic(const std::string& path, bool loop = true);
    void stopBackgroundMusic();
    // Holds the music where it is; nothing happens when none plays.
    void pauseBackgroundMusic();
    // Carries paused music on from where it was held; nothing happens otherwise.
    void resumeBackgroundMusic();
    // Clamped to 0 to 1; kept for later music too. Starts at 1.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    // True while music sounds: played and neither stopped nor paused.
    bool isBackgroundMusicPlaying() const { return music_ == Music::Playing; }

    // --- Setting up -------------------------------------------------------------
    // Installs the back end that makes the sound, before the first sound is
    // asked for (music already playing is not handed over); null runs headless.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // Where the log's times come from (the director gives its frame time);
    // an empty function gives 0.
    void setTimeSource(std::function<double()> source);

    // --- The headless log ---------------------------------------------------------
    // How long a headless effect of this path sounds.
    void setEffectLength(const std::string& path, double seconds);
    const std::vector<AudioLogEntry>& log() const { return log_; }
    // Forgets the log, with the effects it holds: a later stop-all marks none of them.
    void clearLog() { log_.clear(); }
    // The paths of the effects played, in order.
    std::vector<std::string> effectsPlayed() const;
    // The paths of the effects played and not cut, in order.
    std::vector<std::string> effectsHeard() const;

    // Back to a fresh start: headless, empty log, default lengths, no music,
    // volume 1, time 0, ids from 1.
    void reset();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

  private:
    enum class Music { None, Playing, Paused };

    AudioEngine() = default;
    ~AudioEngine() = default;
    double now() const { return timeSource_ ? timeSource_() : 0.0; }
    void record(AudioLogEntry entry);
    double effectLength(const std::string& path) const;

    std::unique_ptr<AudioBackend> backend_;
    std::function<double()> timeSource_;
    unsigned nextEffectId_ = 1;
    Music music_ = Music::None;
    float musicVolume_ = 1.0f;
    std::map<std::string, double> effectLengths_;
    std::vector<AudioLogEntry> log_;
};

}  // namespace engine
