// The sound device stand-in on its own: buffers, locks, play, volume, frequency, position
// notifications, loss and restore, the events and threads beneath the stream thread.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "host/sound.h"
#include "host/sync.h"
#include "tests/audio/fixtures.h"

using namespace audio_test;

namespace {

// SetCooperativeLevel refuses a null window, so this made-up non-null pointer stands in for one.
// The tests hand it over and never read through it.
host::WindowObject* SomeWindow() {
    return reinterpret_cast<host::WindowObject*>(0x1);
}

// The derived fields follow from the first three arguments: 2 channels of 16 bits give a block of
// 4 bytes, and at 44100 frames a second 176400 bytes. Keeping them consistent lets a test break
// one field and know which one caused the refusal.
host::WaveFormatEx Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
    host::WaveFormatEx f{};
    f.formatTag = host::kWaveFormatPcm;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.avgBytesPerSec = rate * f.blockAlign;
    f.bitsPerSample = bits;
    return f;
}

// Mixing is manual here, so play moves on when a test calls Pull, and by exactly the frames it
// asks for. That is what lets the tests check single frames and offsets. A buffer made through
// Make belongs to the fixture, so a test must not release it itself.
class HostSound : public ::testing::Test {
  protected:
    void SetUp() override {
        host::SetManualMixForTests(true);
        ASSERT_EQ(host::CreateSoundDevice(nullptr, &device, nullptr), host::kSoundOk);
        ASSERT_EQ(device->SetCooperativeLevel(SomeWindow(), host::kCoopPriority), host::kSoundOk);
    }
    // Buffers go before the device that made them. The two counts then fail the test if it left
    // behind a buffer or device of its own.
    void TearDown() override {
        for (host::SoundBuffer* b : made)
            b->Release();
        device->Release();
        EXPECT_EQ(host::LiveSoundBuffersForTests(), 0);
        EXPECT_EQ(host::OpenSoundDevicesForTests(), 0);
    }
    // The default flags give a buffer that accepts volume, frequency and notification calls;
    // PlayVolumeAndEnd passes 0 to get one that refuses them. A failed creation is recorded as a
    // test failure and gives back null.
    host::SoundBuffer* Make(uint32_t bytes, const host::WaveFormatEx& format,
                            uint32_t flags = 0x81A8) {
        host::SoundBufferDesc desc{sizeof(host::SoundBufferDesc), flags, bytes, 0, &format};
        host::SoundBuffer* buffer = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), host::kSoundOk);
        if (buffer)
            made.push_back(buffer);
        return buffer;
    }
    // Fills a 16-bit buffer with one value.
    void Fill(host::SoundBuffer* buffer, int16_t value) {
        // With the entire-buffer flag the offset and length of 0 don't matter: the whole buffer
        // comes back as the first region, so b1 / 2 is its count of 16-bit samples, 2000 for 4000
        // bytes. A failed ASSERT leaves this helper but not the test that called it.
        void* p1;
        void* p2;
        uint32_t b1, b2;
        ASSERT_EQ(buffer->Lock(0, 0, &p1, &b1, &p2, &b2, host::kLockEntireBuffer), host::kSoundOk);
        for (uint32_t i = 0; i < b1 / 2; ++i)
            static_cast<int16_t*>(p1)[i] = value;
        buffer->Unlock(p1, b1, p2, b2);
    }
    host::SoundDevice* device = nullptr;
    std::vector<host::SoundBuffer*> made;
};

TEST_F(HostSound, BufferCreationChecksItsDescription) {
    host::WaveFormatEx good = Pcm(2, 44100, 16);
    struct Case {
        const char* name;
        uint32_t bytes;
        host::WaveFormatEx format;
        host::SoundResult result;
    };
    // Both copies start from the good format and spoil a single derived field: the block would be
    // 4 bytes and the average 176400.
    host::WaveFormatEx badAlign = good;
    badAlign.blockAlign = 3;
    host::WaveFormatEx badAverage = good;
    badAverage.avgBytesPerSec = 1;
    const Case cases[] = {
        {"16-bit stereo", 1024, good, host::kSoundOk},
        {"8-bit mono 11025", 1024, Pcm(1, 11025, 8), host::kSoundOk},
        {"too small", 3, good, host::kSoundErrInvalidParam},
        {"too large", host::kBufferBytesMax + 1, good, host::kSoundErrInvalidParam},
        {"three channels", 1024, Pcm(3, 44100, 16), host::kSoundErrBadFormat},
        {"24 bits", 1024, Pcm(2, 44100, 24), host::kSoundErrBadFormat},
        {"rate 50", 1024, Pcm(2, 50, 16), host::kSoundErrBadFormat},
        {"block align", 1024, badAlign, host::kSoundErrBadFormat},
        {"average bytes", 1024, badAverage, host::kSoundErrBadFormat},
    };
    for (const Case& c : cases) {
        // sizeof does not evaluate its operand, so desc may appear in its own initialiser.
        host::SoundBufferDesc desc{sizeof desc, 0x80A8, c.bytes, 0, &c.format};
        host::SoundBuffer* buffer = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), c.result) << c.name;
        // A refused call must leave the pointer null, so callers can test either the result or the
        // pointer.
        EXPECT_EQ(buffer != nullptr, c.result == host::kSoundOk) << c.name;
        // These buffers bypass Make, so they are released here; otherwise the live count in
        // TearDown would not be zero.
        if (buffer)
            buffer->Release();
    }
    host::SoundBufferDesc noFormat{sizeof noFormat, 0x80A8, 1024, 0, nullptr};
    host::SoundBuffer* buffer = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(&noFormat, &buffer, nullptr), host::kSoundErrInvalidParam);
    // A second device without its cooperative level may not make buffers.
    host::SoundDevice* other = nullptr;
    ASSERT_EQ(host::CreateSoundDevice(nullptr, &other, nullptr), host::kSoundOk);
    host::SoundBufferDesc desc{sizeof desc, 0x80A8, 1024, 0, &good};
    // The same description succeeds on the fixture's device, so the refusal comes from the order
    // of calls: the cooperative level has to be set before any buffer is made.
    EXPECT_EQ(other->CreateSoundBuffer(&desc, &buffer, nullptr), host::kSoundErrInvalidCall);
    EXPECT_EQ(other->SetCooperativeLevel(nullptr, host::kCoopPriority),
              host::kSoundErrInvalidParam);
    other->Release();
}

TEST_F(HostSound, LockAcrossTheEndGivesTwoRegions) {
    host::SoundBuffer* buffer = Make(1000, Pcm(2, 44100, 16));
    void* p1;
    void* p2;
    uint32_t b1 = 0, b2 = 0;
    // 800 + 400 runs 200 bytes past the end of 1000, so the first region covers bytes 800 to 999
    // and the second goes round to bytes 0 to 199. The different fill values show later which
    // region landed where.
    ASSERT_EQ(buffer->Lock(800, 400, &p1, &b1, &p2, &b2, 0), host::kSoundOk);
    EXPECT_EQ(b1, 200u);
    EXPECT_EQ(b2, 200u);
    std::memset(p1, 0x11, b1);
    std::memset(p2, 0x22, b2);
    ASSERT_EQ(buffer->Unlock(p1, b1, p2, b2), host::kSoundOk);
    // Without a second pointer the lock ends at the end of the buffer.
    ASSERT_EQ(buffer->Lock(900, 400, &p1, &b1, nullptr, nullptr, 0), host::kSoundOk);
    EXPECT_EQ(b1, 100u);
    buffer->Unlock(p1, b1, nullptr, 0);
    // The flag overrides the length of 1: the lock covers all 1000 bytes, and nothing is left for
    // a second region.
    ASSERT_EQ(buffer->Lock(0, 1, &p1, &b1, &p2, &b2, host::kLockEntireBuffer), host::kSoundOk);
    ASSERT_EQ(b1, 1000u);
    EXPECT_EQ(b2, 0u);
    const uint8_t* bytes = static_cast<const uint8_t*>(p1);
    // Bytes 0 to 199 came from the second region and 800 to 999 from the first. The bytes between
    // were never written and still hold the zeros of a new buffer.
    EXPECT_EQ(bytes[0], 0x22);
    EXPECT_EQ(bytes[199], 0x22);
    EXPECT_EQ(bytes[200], 0);
    EXPECT_EQ(bytes[799], 0);
    EXPECT_EQ(bytes[800], 0x11);
    EXPECT_EQ(bytes[999], 0x11);
    buffer->Unlock(p1, b1, nullptr, 0);
    // The last valid offset is 999, and a length may not exceed the buffer's size even when it
    // starts at 0. Unlock in turn refuses a pointer that did not come from a lock.
    EXPECT_EQ(buffer->Lock(1000, 4, &p1, &b1, &p2, &b2, 0), host::kSoundErrInvalidParam);
    EXPECT_EQ(buffer->Lock(0, 1001, &p1, &b1, &p2, &b2, 0), host::kSoundErrInvalidParam);
    EXPECT_EQ(buffer->Unlock(reinterpret_cast<void*>(0x10), 4, nullptr, 0),
              host::kSoundErrInvalidParam);
}

TEST_F(HostSound, PlayVolumeAndEnd) {
    host::SoundBuffer* buffer = Make(4000, Pcm(2, 44100, 16)); // 1000 frames
    Fill(buffer, 10000);
    ASSERT_EQ(buffer->SetVolume(-600), host::kSoundOk);
    ASSERT_EQ(buffer->Play(0, 0, 0), host::kSoundOk);
    // Pulling 200 frames more than the buffer holds shows both sides of its end. Volume is in
    // hundredths of a decibel, so -600 is -6 dB, a gain of about 0.501, and 10000 comes out near
    // 5012.
    std::vector<int16_t> out = Pull(1200);
    EXPECT_NEAR(out[0], 10000 * GainOf(-600), 0.5);
    EXPECT_NEAR(out[2 * 999 + 1], 10000 * GainOf(-600), 0.5);
    EXPECT_EQ(out[2 * 1000], 0) << "a buffer without looping ends with its data";
    // Both start at 1 so that a call which wrote nothing could not pass for a stopped buffer at
    // position 0.
    uint32_t status = 1, play = 1;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);
    // Volume runs from -10000 to 0: it can lower a sound but not amplify it, and one step beyond
    // either end is refused.
    EXPECT_EQ(buffer->SetVolume(1), host::kSoundErrInvalidParam);
    EXPECT_EQ(buffer->SetVolume(-10001), host::kSoundErrInvalidParam);
    ASSERT_EQ(buffer->SetVolume(-10000), host::kSoundOk);
    // Looping keeps the buffer playing for three full turns, so the zeros come from the volume and
    // not from reaching the end of the data.
    buffer->Play(0, 0, host::kPlayLooping);
    for (int16_t v : Pull(3000))
        ASSERT_EQ(v, 0) << "-10000 is silence";
    host::SoundBuffer* plain = Make(400, Pcm(2, 44100, 16), 0);
    EXPECT_EQ(plain->SetVolume(-100), host::kSoundErrControlUnavailable);
    EXPECT_EQ(plain->SetFrequency(22050), host::kSoundErrControlUnavailable);
    host::SoundNotify* notify = nullptr;
    EXPECT_EQ(plain->QueryNotify(&notify), host::kSoundErrNoInterface);
}

TEST_F(HostSound, FrequencyResamples) {
    host::SoundBuffer* buffer = Make(4000, Pcm(2, 44100, 16));
    Fill(buffer, 8000);
    ASSERT_EQ(buffer->SetFrequency(22050), host::kSoundOk);
    buffer->Play(0, 0, 0);
    // At half the rate a source frame lasts two output frames, so 1000 frames fill about 2000.
    // Output frame 1990 falls on source frame 995, while 2005 lies past the end. The samples
    // checked keep a little clear of the end itself.
    std::vector<int16_t> out = Pull(2100);
    EXPECT_EQ(out[2 * 1990], 8000);
    EXPECT_EQ(out[2 * 2005], 0) << "half the rate lasts twice as long";
    uint32_t frequency = 0;
    ASSERT_EQ(buffer->SetFrequency(host::kFrequencyOriginal), host::kSoundOk);
    buffer->GetFrequency(&frequency);
    EXPECT_EQ(frequency, 44100u);
    EXPECT_EQ(buffer->SetFrequency(50), host::kSoundErrInvalidParam);
    // A rising ramp at half speed is interpolated between its frames.
    host::SoundBuffer* ramp = Make(8, Pcm(1, 44100, 16));
    void* p1;
    uint32_t b1;
    // Mono 16-bit frames take 2 bytes, so 8 bytes hold the four values of the ramp.
    ramp->Lock(0, 8, &p1, &b1, nullptr, nullptr, 0);
    const int16_t values[4] = {0, 1000, 2000, 3000};
    std::memcpy(p1, values, 8);
    ramp->Unlock(p1, b1, nullptr, 0);
    ramp->SetFrequency(22050);
    // Stopping the constant buffer leaves the ramp as the one sound playing.
    buffer->Stop();
    ramp->Play(0, 0, 0);
    out = Pull(8);
    // Output is stereo, so index 2n is the left sample of frame n, which reads the ramp at n / 2.
    // Frame 1 lies halfway between 0 and 1000 and gives 500; frame 5 reads position 2.5 and gives
    // 2500.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 500);
    EXPECT_EQ(out[4], 1000);
    EXPECT_EQ(out[10], 2500);
}

TEST_F(HostSound, NotificationsFireWhenPlayPassesTheirOffsets) {
    host::SoundBuffer* buffer = Make(4000, Pcm(2, 44100, 16)); // 1000 frames
    host::SoundNotify* notify = nullptr;
    ASSERT_EQ(buffer->QueryNotify(&notify), host::kSoundOk);
    host::Event* atStart = host::CreateEvent(nullptr);
    host::Event* atMiddle = host::CreateEvent(nullptr);
    host::PositionNotify positions[2] = {{0, atStart}, {2000, atMiddle}};
    ASSERT_EQ(notify->SetNotificationPositions(2, positions), host::kSoundOk);
    // Offset 4000 is one past the last byte. The refused call must leave the two earlier positions
    // in place, since the checks below rely on them still firing.
    host::PositionNotify outside{4000, atStart};
    EXPECT_EQ(notify->SetNotificationPositions(1, &outside), host::kSoundErrInvalidParam);
    buffer->Play(0, 0, host::kPlayLooping);
    // A wait of 0 ms polls without blocking, but it also uses up the signal, so a second check of
    // the same event sees only what was signalled since the first.
    auto signalled = [](host::Event* e) {
        return host::WaitForEvent(e, 0) == host::WaitResult::Signalled;
    };
    // Play goes from frame 0 to 499, one short of the middle mark. The next pulls take it to 500,
    // to 999, and then over the end to frame 1 of the second turn.
    Pull(499);
    EXPECT_FALSE(signalled(atStart)) << "starting at an offset does not pass it";
    EXPECT_FALSE(signalled(atMiddle));
    Pull(1);
    EXPECT_TRUE(signalled(atMiddle)) << "frame 500 is byte 2000";
    EXPECT_FALSE(signalled(atMiddle)) << "auto-reset";
    Pull(499);
    EXPECT_FALSE(signalled(atStart));
    Pull(2);
    EXPECT_TRUE(signalled(atStart)) << "the wrap passes offset 0";
    EXPECT_FALSE(signalled(atMiddle));
    EXPECT_EQ(notify->SetNotificationPositions(2, positions), host::kSoundErrInvalidCall)
        << "refused while playing";
    buffer->Stop();
    // The buffer holds its events: closing them here leaves the mixer nothing freed to signal.
    host::CloseEvent(atStart);
    host::CloseEvent(atMiddle);
    buffer->Play(0, 0, host::kPlayLooping);
    // Three turns pass both offsets several times after the test has closed its own handles.
    Pull(3000);
    notify->Release();
}

TEST_F(HostSound, EveryFramePassedSignalsItsOffsetAtAnyRate) {
    // A notification on every frame of a looping buffer: each mixed block must signal exactly
    // the frames that play moved onto, however the buffer's rate divides the output rate.
    struct Case {
        uint32_t rate;
        uint16_t channels, bits;
    };
    // The rates cover the output rate itself, one above it, simple fractions and an uneven ratio,
    // with block sizes of 4, 2 and 1 bytes, so errors in rounding or in turning frames into bytes
    // would show.
    for (Case c : {Case{44100, 2, 16}, Case{48000, 2, 16}, Case{32000, 1, 16}, Case{22050, 2, 16},
                   Case{11025, 1, 8}}) {
        host::WaveFormatEx format = Pcm(c.channels, c.rate, c.bits);
        const uint32_t frames = 1000;
        host::SoundBuffer* buffer = Make(frames * format.blockAlign, format);
        host::SoundNotify* notify = nullptr;
        ASSERT_EQ(buffer->QueryNotify(&notify), host::kSoundOk);
        std::vector<host::Event*> events(frames);
        std::vector<host::PositionNotify> positions(frames);
        for (uint32_t f = 0; f < frames; ++f) {
            events[f] = host::CreateEvent(nullptr);
            positions[f] = {f * format.blockAlign, events[f]};
        }
        ASSERT_EQ(notify->SetNotificationPositions(frames, positions.data()), host::kSoundOk);
        buffer->Play(0, 0, host::kPlayLooping);
        uint32_t before = 0;
        int wrong = 0;
        for (int block = 0; block < 40 && wrong == 0; ++block) {
            // The highest rate moves furthest: 512 * 48000 / 44100 is about 557 frames, still
            // under 1000. A longer pull could go round fully, and the two positions would no
            // longer tell how far play had moved.
            Pull(512); // less than one turn of the buffer at every rate here
            uint32_t after = 0;
            buffer->GetCurrentPosition(&after, nullptr);
            uint32_t from = before / format.blockAlign, to = after / format.blockAlign;
            // Passed: the frames after `from` up to `to`, going round the end of the buffer.
            // The frame play started on and the two beyond where it stopped were not.
            uint32_t moved = (to + frames - from) % frames;
            // Going from frame 900 to 457 gives moved = (457 + 1000 - 900) % 1000 = 557; adding
            // frames first keeps the unsigned subtraction from wrapping. k = 0 is the starting
            // frame, which must stay silent, and k up to moved + 2 catches signals sent too early.
            for (uint32_t k = 0; k <= moved + 2; ++k) {
                uint32_t f = (from + k) % frames;
                bool passed = k >= 1 && k <= moved;
                bool signalled = host::WaitForEvent(events[f], 0) == host::WaitResult::Signalled;
                // The count goes up on each mismatch but three at most are printed, and the block
                // loop ends after the first block with an error.
                if (passed != signalled && ++wrong <= 3) {
                    ADD_FAILURE() << c.rate << " Hz, block " << block << ": frame " << f
                                  << (passed ? " passed but not signalled" : " signalled unpassed")
                                  << " (play " << from << " -> " << to << ")";
                }
            }
            before = after;
        }
        buffer->Stop();
        notify->Release();
        for (host::Event* e : events)
            host::CloseEvent(e);
    }
}

TEST_F(HostSound, LostBuffersRefuseUntilRestored) {
    host::SoundBuffer* buffer = Make(400, Pcm(2, 44100, 16));
    // A value other than zero is written first, so the silence after Restore proves that the data
    // was dropped.
    Fill(buffer, 1234);
    host::LoseAllBuffersForTests();
    void* p1;
    uint32_t b1;
    EXPECT_EQ(buffer->Play(0, 0, 0), host::kSoundErrBufferLost);
    EXPECT_EQ(buffer->Lock(0, 4, &p1, &b1, nullptr, nullptr, 0), host::kSoundErrBufferLost);
    // GetStatus still answers on a lost buffer, which is how a caller can find the loss without
    // trying to play. Restore makes the buffer usable again, but the caller must refill it.
    uint32_t status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, host::kStatusBufferLost);
    ASSERT_EQ(buffer->Restore(), host::kSoundOk);
    ASSERT_EQ(buffer->Play(0, 0, 0), host::kSoundOk);
    for (int16_t v : Pull(100))
        ASSERT_EQ(v, 0) << "the content did not survive the loss";
}

TEST(HostEvents, AutoResetNamedWithinTheProcess) {
    host::Event* a = host::CreateEvent("Playing Part 1");
    host::Event* again = host::CreateEvent("Playing Part 1");
    host::Event* b = host::CreateEvent("Playing Part 2");
    // Creating a name that is still open returns the same event, so a signal through one pointer
    // is seen, and used up, through the other.
    EXPECT_EQ(a, again);
    EXPECT_NE(a, b);
    host::SignalEvent(a);
    EXPECT_EQ(host::WaitForEvent(b, 0), host::WaitResult::TimedOut);
    EXPECT_EQ(host::WaitForEvent(again, 0), host::WaitResult::Signalled);
    EXPECT_EQ(host::WaitForEvent(a, 0), host::WaitResult::TimedOut) << "one signal, one wait";
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(host::WaitForEvent(b, 30), host::WaitResult::TimedOut);
    // One millisecond of slack allows for timer rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(29));
    std::thread signaller([b] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        host::SignalEvent(b);
    });
    // The 2000 ms is only a limit: the wait ends when the other thread signals, after about 5 ms.
    // EXPECT rather than ASSERT matters, because leaving before join would destroy a running
    // std::thread and end the process.
    EXPECT_EQ(host::WaitForEvent(b, 2000), host::WaitResult::Signalled);
    signaller.join();
    // Each CreateEvent needs its own CloseEvent, even where two calls returned the same pointer.
    host::CloseEvent(a);
    host::CloseEvent(again);
    host::CloseEvent(b);
    // Once every holder has closed it, the name makes a fresh event.
    host::Event* fresh = host::CreateEvent("Playing Part 1");
    EXPECT_EQ(host::WaitForEvent(fresh, 0), host::WaitResult::TimedOut);
    host::CloseEvent(fresh);
    EXPECT_EQ(host::WaitForEvent(nullptr, 0), host::WaitResult::Failed);
}

uint32_t CountUp(void* arg) {
    static_cast<std::atomic<int>*>(arg)->fetch_add(1);
    return 0;
}

TEST(HostThreads, RunAndEnd) {
    // The counter lives on this stack frame and both threads write to it, so both must have ended
    // before the test returns. It is atomic because they may add at the same moment.
    std::atomic<int> runs{0};
    uint32_t id1 = 0, id2 = 0;
    host::Thread* t1 = host::CreateThread(CountUp, &runs, &id1);
    host::Thread* t2 = host::CreateThread(CountUp, &runs, &id2);
    ASSERT_NE(t1, nullptr);
    ASSERT_NE(t2, nullptr);
    EXPECT_NE(id1, id2);
    host::RaiseThreadPriority(t1); // may be refused; must not fail the thread
    host::WaitForThreadEnd(t1);
    host::WaitForThreadEnd(t2);
    EXPECT_EQ(runs, 2);
    host::CloseThread(t1);
    host::CloseThread(t2);
    EXPECT_EQ(host::CreateThread(nullptr, nullptr, nullptr), nullptr);
}

// The real output: an SDL audio device (the dummy driver in the suite) drives the mixer.
struct Tapped {
    // The mixer's callback writes these while the test thread polls them, hence the atomics.
    std::atomic<size_t> frames{0};
    std::atomic<int> lastLeft{0};
};
// Frame n starts at index 2n, so the index used here is the left sample of the block's last frame:
// 1022 for a block of 512.
void Tap(const int16_t* samples, uint32_t frames, void* user) {
    Tapped* tapped = static_cast<Tapped*>(user);
    tapped->frames += frames;
    tapped->lastLeft = samples[2 * (frames - 1)];
}

TEST(HostSoundDevice, SdlOutputPullsTheMixer) {
    // A driver already chosen in the environment is kept. The choice has to be made before the
    // device is opened.
    if (std::getenv("SDL_AUDIODRIVER") == nullptr)
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    host::SetManualMixForTests(false);
    host::SoundDevice* device = nullptr;
    ASSERT_EQ(host::CreateSoundDevice(nullptr, &device, nullptr), host::kSoundOk);
    device->SetCooperativeLevel(SomeWindow(), host::kCoopPriority);
    host::WaveFormatEx format = Pcm(2, 44100, 16);
    host::SoundBufferDesc desc{sizeof desc, 0x80A8, 4000, 0, &format};
    host::SoundBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), host::kSoundOk);
    void* p1;
    uint32_t b1;
    buffer->Lock(0, 0, &p1, &b1, nullptr, nullptr, host::kLockEntireBuffer);
    // With one value throughout, the last sample of a block is 3000 wherever the loop stands at
    // that moment.
    for (uint32_t i = 0; i < b1 / 2; ++i)
        static_cast<int16_t*>(p1)[i] = 3000;
    buffer->Unlock(p1, b1, nullptr, 0);
    Tapped tapped;
    host::SetMixTapForTests(Tap, &tapped);
    buffer->Play(0, 0, host::kPlayLooping);
    // The deadline turns a device that never asks for sound into a failed check rather than a
    // hang. At 44100 frames a second, 4410 frames are a tenth of a second.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (tapped.frames < 4410 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(tapped.frames, 4410u) << "the device asked for 0.1 s of sound";
    EXPECT_EQ(tapped.lastLeft, 3000);
    EXPECT_FALSE(host::MixForTests(nullptr, 0)) << "no hand mixing while a device plays";
    // The tap points at a local variable, so it must be removed before the test returns.
    host::SetMixTapForTests(nullptr, nullptr);
    buffer->Release();
    device->Release();
    EXPECT_EQ(host::OpenSoundDevicesForTests(), 0);
}

} // namespace
