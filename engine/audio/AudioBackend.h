#pragma once

#include <string>

namespace engine {

// What makes the sound on a machine that has a sound card. The audio engine
// keeps the bookkeeping (effect ids, the music's state and volume, the
// headless log) and tells its back end only what to play; with no back end
// installed the engine runs headless and nothing sounds.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Starts a sound effect over whatever already sounds.
    virtual void playEffect(const std::string& path, bool loop, float pitch, float pan,
                            float gain) = 0;
    // Silences every effect that is still sounding.
    virtual void stopAllEffects() = 0;
    // Loads an effect so that its first play starts without delay.
    virtual void preloadEffect(const std::string& path) = 0;

    // Starts the file from its beginning as the one background music,
    // replacing any music that plays.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // 0 (silent) to 1 (full); applies to the music that plays and to later music.
    virtual void setBackgroundMusicVolume(float volume) = 0;
};

}  // namespace engine
