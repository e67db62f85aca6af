// The decoder's file over a stream's bytes in memory: read, seek and tell behave like fread,
// fseek and ftell on a file of fileBytes bytes.
#include <cstdio>
#include <cstring>

#include "engine/audio/audio_source.h"

size_t ZAudioSource::MemoryRead(void* dest, size_t size, size_t count, void* source) {
    if (source == nullptr)
        return static_cast<size_t>(-1);
    ZAudioSource* self = static_cast<ZAudioSource*>(source);
    size_t wanted;
    if (__builtin_mul_overflow(size, count, &wanted))
        wanted = static_cast<size_t>(-1);
    if (self->readPos >= self->fileBytes)
        return 0;
    size_t left = self->fileBytes - self->readPos;
    size_t copied = wanted < left ? wanted : left;
    std::memcpy(dest, self->fileData + self->readPos, copied);
    self->readPos += static_cast<uint32_t>(copied);
    return copied;
}

int ZAudioSource::MemorySeek(void* source, ogg_int64_t offset, int whence) {
    if (source == nullptr)
        return -1;
    ZAudioSource* self = static_cast<ZAudioSource*>(source);
    uint32_t base;
    switch (whence) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = self->readPos;
        break;
    case SEEK_END:
        base = self->fileBytes;
        break;
    default:
        return -1;
    }
    // Low 32 bits, wrapping: a step back from the current position lands before it.
    uint32_t position = base + static_cast<uint32_t>(offset);
    if (position > self->fileBytes)
        position = self->fileBytes;
    self->readPos = position;
    return 0;
}

int ZAudioSource::MemoryClose(void* /*source*/) {
    return -1;
}

long ZAudioSource::MemoryTell(void* source) {
    if (source == nullptr)
        return -1;
    return static_cast<long>(static_cast<ZAudioSource*>(source)->readPos);
}
