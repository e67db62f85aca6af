// Sound effects: a WAV or OGG file decoded whole into one to nine voice buffers that play in
// turn.
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/audio/audio_source.h"
#include "host/files.h"

namespace {

// Copies a sample into a voice buffer: lock the whole buffer, copy, unlock. False when the lock
// is refused.
bool FillVoice(host::SoundBuffer* buffer, const uint8_t* sample, uint32_t bytes) {
    void* locked = nullptr;
    uint32_t lockedBytes = 0;
    if (host::SoundFailed(buffer->Lock(0, bytes, &locked, &lockedBytes, nullptr, nullptr,
                                       host::kLockEntireBuffer)))
        return false;
    // The smaller of the two sizes bounds the copy, so neither the sample nor the locked region is
    // overrun.
    std::memcpy(locked, sample, bytes < lockedBytes ? bytes : lockedBytes);
    buffer->Unlock(locked, lockedBytes, nullptr, 0);
    return true;
}

// Describes 16-bit samples, two bytes for each channel. Stereo at 44100 gives a blockAlign of 4
// and 176400 bytes a second.
host::WaveFormatEx PcmFormat(int channels, long rate) {
    host::WaveFormatEx f;
    f.formatTag = host::kWaveFormatPcm;
    f.channels = static_cast<uint16_t>(channels);
    f.samplesPerSec = static_cast<uint32_t>(rate);
    f.blockAlign = static_cast<uint16_t>(2 * channels);
    f.avgBytesPerSec = static_cast<uint32_t>(rate) * 2u * static_cast<uint32_t>(channels);
    f.bitsPerSample = 16;
    f.extraBytes = 0;
    return f;
}

// Decodes as 16-bit signed little-endian PCM.
long DecodeInto(OggVorbis_File* decoder, uint8_t* into, uint32_t room) {
    int section = 0;
    // One call may return far less than the room offered, so callers loop. Zero means the end of
    // the stream and a negative value an error.
    return ov_read(decoder, reinterpret_cast<char*>(into), static_cast<int>(room), 0, 2, 1,
                   &section);
}

// Decodes into the block, always asking for the room left, until the decoder has no more.
uint32_t DecodeWhole(OggVorbis_File* decoder, uint8_t* block, uint32_t bytes) {
    uint32_t decoded = 0;
    long got;
    // The room is tested first, so a full block ends the loop without another read. An error ends
    // it like the end of the stream, and what was decoded so far counts.
    while (decoded < bytes && (got = DecodeInto(decoder, block + decoded, bytes - decoded)) > 0)
        decoded += static_cast<uint32_t>(got);
    return decoded;
}

} // namespace

// Whatever the source held before, stream or effect, is stopped and freed before the new settings
// are used. A path containing ".ogg" goes to LoadOggEffect; any other is read as a WAV file. The
// level is stored as given and is clamped when Play passes it to SetLevel.
bool ZAudioSource::LoadEffect(const char* path, int32_t level, bool loop, int16_t voices) {
    isStream = 0;
    currentVoice = 0;
    StopStreamThread();
    UnloadModule();
    FreeData();
    this->loop = loop ? 1 : 0;
    this->level = level;
    // Keeps the count within the buffers array: 0 becomes 1 and 12 becomes 9.
    voiceCount = voices < 1 ? 1 : (voices > kMaxVoices ? kMaxVoices : voices);
    if (path == nullptr)
        return false;
    if (std::strstr(path, ".ogg") != nullptr)
        return LoadOggEffect(path);

    int32_t length = ReadWholeFile(path);
    // Both failure results of ReadWholeFile end here, as does a file with no sample bytes.
    if (length <= 0 || FindWavChunks(fileData, static_cast<uint32_t>(length)) <= 0) {
        FreeData();
        return false;
    }
    // Each voice gets its own copy of the sample. The file's bytes stay in memory afterwards,
    // because pcm points into them and RestoreLostBuffers copies from there.
    for (int16_t i = 0; i < voiceCount; ++i) {
        host::SoundBuffer* buffer = CreateVoiceBuffer(i, static_cast<int32_t>(pcmBytes), false);
        if (buffer == nullptr || !FillVoice(buffer, pcm, pcmBytes)) {
            FreeData();
            return false;
        }
    }
    return true;
}

// Looks for the tags byte by byte instead of stepping from chunk to chunk. The first "fmt " found
// is kept and the first "data" ends the search. Both format and pcm end up pointing into the given
// block, so they live only as long as it does. Returns the sample's byte count, or -1.
int32_t ZAudioSource::FindWavChunks(uint8_t* data, uint32_t size) {
    format = nullptr;
    pcm = nullptr;
    if (data == nullptr)
        return -1;
    // A tag and its length take 8 bytes, so the last start is size - 8. Testing size first keeps
    // that unsigned subtraction from wrapping on a shorter file.
    for (uint32_t i = 0; size >= 8 && i <= size - 8; ++i) {
        if (std::memcmp(data + i, "fmt ", 4) == 0 && format == nullptr) {
            // The record must lie inside the file: a cut-off record fails the load.
            if (size - (i + 8) < host::kPcmFormatRecordBytes)
                return -1;
            format = reinterpret_cast<const host::WaveFormatEx*>(data + i + 8);
        }
        if (std::memcmp(data + i, "data", 4) == 0) {
            int32_t stored;
            // Copied byte by byte because the tag may sit at any offset, aligned or not.
            std::memcpy(&stored, data + i + 4, 4);
            pcm = data + i + 8;
            pcmBytes = static_cast<uint32_t>(ChunkLength(stored));
            // A length that overstates the sample is cut to the file: with "data" at 36 in a file
            // of 1044 bytes, a stored 5000 becomes 1000.
            if (pcmBytes > size - (i + 8))
                pcmBytes = size - (i + 8);
            // Lengths beyond what a signed count holds are cut to the bytes that are there.
            return static_cast<int32_t>(pcmBytes);
        }
    }
    return -1;
}

// WAV lengths are little-endian, so only a big-endian machine has to swap the bytes. There 4096 is
// read as 0x00100000 and swapped back to 0x00001000.
int32_t ZAudioSource::ChunkLength(int32_t stored) {
    if constexpr (std::endian::native == std::endian::little)
        return stored;
    uint32_t v = static_cast<uint32_t>(stored);
    v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    return static_cast<int32_t>(v);
}

// Decodes the file once to count its bytes, then once more for each voice, straight after creating
// that voice's buffer. Only the last voice's completion returns true; any break on the way leads
// to FreeData, which also releases the voices already made.
bool ZAudioSource::LoadOggEffect(const char* path) {
    FreeData();
    std::FILE* file = host::OpenRegularFile(path, "rb");
    if (file == nullptr)
        return false;
    OggVorbis_File counter;
    if (ov_open(file, &counter, nullptr, 0) < 0) {
        // A failed ov_open leaves the file with the caller. After a successful one ov_clear closes
        // it, so no fclose follows there.
        std::fclose(file);
        return false;
    }
    // Counting pass: the length of the decoded sample sizes the block and the buffers exactly.
    uint8_t* scratch = new (std::nothrow) uint8_t[kOggScratchBytes];
    uint64_t sum = 0;
    if (scratch != nullptr) {
        long got;
        while ((got = DecodeInto(&counter, scratch, kOggScratchBytes)) > 0)
            sum += static_cast<uint64_t>(got);
        delete[] scratch;
    }
    ov_clear(&counter);
    // A sum of 0 also covers the case where the scratch block could not be allocated.
    if (sum == 0 || sum > host::kBufferBytesMax)
        return false;
    pcmBytes = static_cast<uint32_t>(sum);

    for (int16_t i = 0; i < voiceCount; ++i) {
        std::FILE* voiceFile = host::OpenRegularFile(path, "rb");
        if (voiceFile == nullptr)
            break;
        OggVorbis_File voice;
        if (ov_open(voiceFile, &voice, nullptr, 0) < 0) {
            std::fclose(voiceFile);
            break;
        }
        vorbis_info* info = ov_info(&voice, -1);
        if (info == nullptr) {
            ov_clear(&voice);
            break;
        }
        oggEffectFormat = PcmFormat(info->channels, info->rate);
        // Set before CreateVoiceBuffer, which hands format to the device. It points to a member,
        // so it outlasts this call.
        format = &oggEffectFormat;
        host::SoundBuffer* buffer = CreateVoiceBuffer(i, static_cast<int32_t>(pcmBytes), false);
        void* locked = nullptr;
        uint32_t lockedBytes = 0;
        if (buffer == nullptr ||
            host::SoundFailed(buffer->Lock(0, pcmBytes, &locked, &lockedBytes, nullptr, nullptr,
                                           host::kLockEntireBuffer))) {
            ov_clear(&voice);
            break;
        }
        // The block starts as zeros, so if this pass decodes less than was counted, the rest is
        // silence.
        uint8_t* block = new (std::nothrow) uint8_t[pcmBytes]();
        if (block == nullptr) {
            buffer->Unlock(locked, 0, nullptr, 0);
            ov_clear(&voice);
            break;
        }
        delete[] fileData; // the previous voice's block
        // fileData takes ownership, so FreeData deletes the block. The last voice's block stays as
        // pcm for RestoreLostBuffers.
        fileData = block;
        fileBytes = pcmBytes;
        pcm = block;
        uint32_t decoded = DecodeWhole(&voice, block, pcmBytes);
        ov_clear(&voice);
        std::memcpy(locked, block, pcmBytes < lockedBytes ? pcmBytes : lockedBytes);
        buffer->Unlock(locked, lockedBytes, nullptr, 0);
        if (decoded == 0)
            break;
        if (i == voiceCount - 1)
            return true;
    }
    FreeData();
    return false;
}

// Moves on to the next voice before playing, so a new sound can overlap the ones still running.
// With three voices the order after loading is 1, 2, 0, and a voice still playing when its turn
// returns starts again from the beginning.
void ZAudioSource::Play() {
    if (buffers[0] == nullptr)
        return;
    currentVoice = currentVoice + 1;
    if (currentVoice >= voiceCount)
        currentVoice = 0;
    host::SoundBuffer* voice = buffers[currentVoice];
    if (voice == nullptr)
        return;
    voice->SetCurrentPosition(0);
    // Applied on every play, so a master level changed since the last one takes effect now.
    SetLevel(level);
    if (voice->Play(0, 0, loop ? host::kPlayLooping : 0) == host::kSoundErrBufferLost)
        RestoreLostBuffers();
}
