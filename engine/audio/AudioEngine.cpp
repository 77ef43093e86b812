/*
 * Keeps the state of effects and music and passes the playing itself to a back end, if one is
 * installed. Without one, each call is written to a log with its time, and effectsPlayed and
 * effectsHeard answer from that log. Calls follow one pattern: update the state, note a missing
 * file, tell the back end, then record. With a back end installed record drops the entry, so the
 * log covers only headless play.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <utility>

#include "engine/assets/FileUtils.h"
#include "engine/assets/MissingAssets.h"

namespace engine {

using Kind = AudioLogEntry::Kind;

namespace {
// The other fields keep their defaults until the caller fills in those its kind uses.
AudioLogEntry entryOf(Kind kind, const std::string& path = {}) {
    AudioLogEntry entry;
    entry.kind = kind;
    entry.path = path;
    return entry;
}
// A sound that is not there is silent on every back end; it is noted, so that
// an asset folder can be checked against what the scenes play.
void noteIfMissing(const std::string& path) {
    if (!FileUtils::instance().isFileExist(path))
        MissingAssets::instance().record(MissingAssets::Kind::Sound, path);
}
}  // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine instance;
    return instance;
}

// With a back end the sound is real and nobody reads a log, which would only
// grow for as long as the app runs.
void AudioEngine::record(AudioLogEntry entry) {
    if (backend_)
        return;
    // Stamped here for every kind of entry, so stopAllEffects can compare times from one clock.
    entry.time = now();
    log_.push_back(std::move(entry));
}

double AudioEngine::effectLength(const std::string& path) const {
    auto found = effectLengths_.find(path);
    return found != effectLengths_.end() ? found->second : kDefaultEffectLength;
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                 float gain) {
    // An id is used up by every call, even for a missing file. The back end is not told it.
    const unsigned id = nextEffectId_++;
    noteIfMissing(path);
    if (backend_)
        backend_->playEffect(path, loop, pitch, pan, gain);
    AudioLogEntry entry = entryOf(Kind::PlayEffect, path);
    entry.effectId = id;
    entry.loop = loop;
    entry.pitch = pitch;
    entry.pan = pan;
    entry.gain = gain;
    record(std::move(entry));
    return id;
}

void AudioEngine::stopAllEffects() {
    if (backend_)
        backend_->stopAllEffects();
    const double time = now();
    for (AudioLogEntry& entry : log_) {
        if (entry.kind != Kind::PlayEffect || entry.cut)
            continue;
        // An effect of 2 seconds logged at 10 sounds until just before 12: a stop at 11 cuts it, a
        // stop at 12 does not. A looping effect has no end and is always cut.
        const bool sounding = entry.loop || time < entry.time + effectLength(entry.path);
        if (sounding)
            entry.cut = true;
    }
    record(entryOf(Kind::StopAllEffects));
}

void AudioEngine::preloadEffect(const std::string& path) {
    noteIfMissing(path);
    if (backend_)
        backend_->preloadEffect(path);
    record(entryOf(Kind::PreloadEffect, path));
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    // Set whatever the state was, so new music started while the old was paused counts as playing.
    music_ = Music::Playing;
    noteIfMissing(path);
    if (backend_)
        backend_->playBackgroundMusic(path, loop);
    AudioLogEntry entry = entryOf(Kind::PlayMusic, path);
    entry.loop = loop;
    record(std::move(entry));
}

void AudioEngine::stopBackgroundMusic() {
    music_ = Music::None;
    if (backend_)
        backend_->stopBackgroundMusic();
    record(entryOf(Kind::StopMusic));
}

void AudioEngine::pauseBackgroundMusic() {
    // The back end hears of a pause only when music is playing, but the log below records every
    // call, including those that change nothing.
    if (music_ == Music::Playing) {
        music_ = Music::Paused;
        if (backend_)
            backend_->pauseBackgroundMusic();
    }
    record(entryOf(Kind::PauseMusic));
}

void AudioEngine::resumeBackgroundMusic() {
    // Resuming after a stop, or while music already plays, leaves the state and the back end
    // alone.
    if (music_ == Music::Paused) {
        music_ = Music::Playing;
        if (backend_)
            backend_->resumeBackgroundMusic();
    }
    record(entryOf(Kind::ResumeMusic));
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Clamped once, so the back end and the log see the same value: 1.5 becomes 1 and -0.2 becomes
    // 0.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (backend_)
        backend_->setBackgroundMusicVolume(musicVolume_);
    AudioLogEntry entry = entryOf(Kind::SetMusicVolume);
    entry.volume = musicVolume_;
    record(std::move(entry));
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The previous back end is destroyed here. The new one is given the current volume, which may
    // have been set before it existed, but music already marked as playing is not started on it.
    backend_ = std::move(backend);
    if (backend_)
        backend_->setBackgroundMusicVolume(musicVolume_);
}

void AudioEngine::setTimeSource(std::function<double()> source) {
    timeSource_ = std::move(source);
}

void AudioEngine::setEffectLength(const std::string& path, double seconds) {
    // A later call for the same path replaces the length. Paths without one use the default in
    // effectLength.
    effectLengths_[path] = seconds;
}

std::vector<std::string> AudioEngine::effectsPlayed() const {
    std::vector<std::string> paths;
    for (const AudioLogEntry& entry : log_) {
        // Lists effects in the order played, repeats included, whether or not they were cut short.
        if (entry.kind == Kind::PlayEffect)
            paths.push_back(entry.path);
    }
    return paths;
}

std::vector<std::string> AudioEngine::effectsHeard() const {
    std::vector<std::string> paths;
    for (const AudioLogEntry& entry : log_) {
        // Leaves out effects that stopAllEffects caught while they still sounded; those that had
        // run to their end stay in.
        if (entry.kind == Kind::PlayEffect && !entry.cut)
            paths.push_back(entry.path);
    }
    return paths;
}

void AudioEngine::reset() {
    backend_.reset();
    timeSource_ = nullptr;
    // Ids start again at 1, so those handed out before a reset can come up a second time.
    nextEffectId_ = 1;
    music_ = Music::None;
    musicVolume_ = 1.0f;
    effectLengths_.clear();
    log_.clear();
}

}  // namespace engine
