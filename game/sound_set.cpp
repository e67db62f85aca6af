/*
 * Loads and frees the sound effects through one table that pairs each global pointer with its
 * file. The pointers are null until LoadSounds has run and again after FreeSounds. An effect
 * missing from the table is neither loaded nor freed.
 */
#include "game/sound_set.h"

#include "engine/audio/audio_source.h"
#include "engine/platform/platform.h"
#include "game/options.h"

ZAudioSource* clickSound = nullptr;
ZAudioSource* overSound = nullptr;
ZAudioSource* turnSound = nullptr;
ZAudioSource* clearSound = nullptr;
ZAudioSource* swirlSound = nullptr;
ZAudioSource* popSound = nullptr;
ZAudioSource* setSound = nullptr;
ZAudioSource* moveSound = nullptr;
ZAudioSource* levelupSound = nullptr;

namespace {

struct EffectFile {
    ZAudioSource** effect;
    const char* file;
};

// The effects in the order they are loaded.
constexpr EffectFile kEffects[] = {
    {&clickSound, "snd\\click.ogg"},     {&overSound, "snd\\over.ogg"},
    {&turnSound, "snd\\spin.ogg"},       {&clearSound, "snd\\Clear.ogg"},
    {&swirlSound, "snd\\Swirl.ogg"},     {&popSound, "snd\\Pop.wav"},
    {&setSound, "snd\\Set.wav"},         {&moveSound, "snd\\Move.wav"},
    {&levelupSound, "snd\\Levelup.ogg"},
};

} // namespace

// Overwrites the pointers without deleting them, so a second load needs FreeSounds first.
void LoadSounds() {
    for (const EffectFile& entry : kEffects) {
        *entry.effect = new ZAudioSource;
        // A missing or undecodable file leaves the effect silent; the game goes on.
        (*entry.effect)->LoadEffect(ZPlatform::ResolveAssetPath(entry.file), 100, false, 1);
    }
    ZAudioSource::SetMasterLevels(musicVolume, sfxVolume);
}

void FreeSounds() {
    for (const EffectFile& entry : kEffects) {
        // Deleting a null pointer does nothing, so a call before loading or a second call is
        // harmless.
        delete *entry.effect;
        *entry.effect = nullptr;
    }
}
