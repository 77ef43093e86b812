#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine::desktop {

// Makes the audio engine's sound through SDL_mixer. Files are found through
// the search path; a file that is missing or cannot be decoded is silent.
// Main thread only.
class SdlAudio : public AudioBackend {
  public:
    // Opens the sound device; none when the machine has none to give.
    static std::unique_ptr<SdlAudio> open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playEffect(const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;

    // How many effects sound at this moment.
    int effectsSounding() const;

  private:
    SdlAudio() = default;
    Mix_Chunk* effect(const std::string& path);

    std::map<std::string, Mix_Chunk*> effects_;  // none for a file that cannot be played
    Mix_Music* music_ = nullptr;
};

}  // namespace engine::desktop
