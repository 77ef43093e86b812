/*
 * Plays sound effects and one piece of background music through SDL_mixer. Effects are decoded
 * once and cached by the path they were asked for, then played on whichever mixer channel is free,
 * while music is loaded anew at each start. The destructor takes down what open() set up, after
 * freeing the sounds.
 */
#include "engine/desktop/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/FileUtils.h"

namespace engine::desktop {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;
// Enough for the effects a busy game scene lays over one another.
constexpr int kChannels = 32;

int mixerVolume(float zeroToOne) {
    // Maps 0 to 1 onto the mixer's 0 to 128, so 0.5 gives 64; values outside the range are
    // clamped.
    return static_cast<int>(std::lround(std::clamp(zeroToOne, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    // Playback stops first, then the sounds are freed, and the device closes last, since chunks
    // and music must be freed while the mixer is still open.
    Mix_HaltMusic();
    if (music_ != nullptr)
        Mix_FreeMusic(music_);
    for (auto& [path, chunk] : effects_) {
        if (chunk != nullptr)
            Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::effect(const std::string& path) {
    auto found = effects_.find(path);
    if (found != effects_.end())
        return found->second;
    std::string fullPath = FileUtils::instance().fullPathForFilename(path);
    Mix_Chunk* chunk = fullPath.empty() ? nullptr : Mix_LoadWAV(fullPath.c_str());
    // A failed load is stored as null too, so a missing file is looked up once and stays silent.
    effects_[path] = chunk;
    return chunk;
}

void SdlAudio::playEffect(const std::string& path, bool loop, float, float pan, float gain) {
    // The mixer has no pitch; effects play at their own.
    Mix_Chunk* chunk = effect(path);
    if (chunk == nullptr)
        return;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // With all 32 channels busy the effect is dropped.
    if (channel < 0)
        return;
    Mix_Volume(channel, mixerVolume(gain));
    // Pan -1 to 1 becomes a right share of 0 to 1: pan 0 gives 127 on both sides, pan -1 gives 254
    // left and 0 right.
    float right = (std::clamp(pan, -1.0f, 1.0f) + 1) / 2;
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround((1 - right) * 254)),
                   static_cast<Uint8>(std::lround(right * 254)));
}

void SdlAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlAudio::preloadEffect(const std::string& path) {
    effect(path);
}

void SdlAudio::playBackgroundMusic(const std::string& path, bool loop) {
    // The old music is stopped and freed before the new path is looked up, so a missing file
    // leaves silence.
    Mix_HaltMusic();
    if (music_ != nullptr) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    std::string fullPath = FileUtils::instance().fullPathForFilename(path);
    if (fullPath.empty())
        return;
    music_ = Mix_LoadMUS(fullPath.c_str());
    if (music_ != nullptr)
        Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlAudio::stopBackgroundMusic() {
    // The music stays loaded until the next start or the destructor.
    Mix_HaltMusic();
}

void SdlAudio::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

int SdlAudio::effectsSounding() const {
    return Mix_Playing(-1);
}

}  // namespace engine::desktop
