// The scripted host's settings: what host/script.h promises, kept for the entry points of
// scripted_calls.cpp.
#include "host/script.h"
#include "host/host_state.h"
#include "host/input.h"
#include "host/msgbox.h"
#include "host/scripted/script_state.h"

namespace host::script {
namespace {
State& S() {
    return TheState();
}

void RecordBox(const char* title, const char* text) {
    S().boxes.emplace_back(title ? title : "", text ? text : "");
}
} // namespace

void Reset() {
    S() = State{};
    // The recorder is held in host/msgbox.cpp, outside State, so the assignment above does not
    // remove it.
    SetMessageBoxRecorder(nullptr);
}

void SetCounter(int64_t frequency, std::function<int64_t()> counter) {
    S().counterScripted = true;
    S().hasCounter = true;
    S().frequency = frequency;
    S().counter = std::move(counter);
}

void SetClockMs(std::function<uint32_t()> nowMs) {
    // The lambda takes a copy because the next line moves nowMs away. A reading of 250 is 250
    // ticks at 1000 per second, 0.25 s.
    SetCounter(1000, [nowMs] { return static_cast<int64_t>(nowMs()); });
    S().timerMs = std::move(nowMs);
}

void SetNoCounter(std::function<uint32_t()> nowMs) {
    // Set even without a counter: TimeGetTime reads timerMs only while this flag is on.
    S().counterScripted = true;
    S().hasCounter = false;
    S().frequency = 0;
    S().counter = nullptr;
    S().timerMs = std::move(nowMs);
}

void SetKeyDown(int virtualKey, bool down) {
    S().keysScripted = true;
    const SDL_Scancode scancode = detail::ScancodeOfVirtualKey(virtualKey);
    if (scancode != SDL_SCANCODE_UNKNOWN)
        S().keyDown[scancode] = down;
}

void SetKeyPoll(std::function<void()> poll) {
    // Turns key scripting on by itself, so keys not yet set read as up.
    S().keysScripted = true;
    S().keyPoll = std::move(poll);
}

void SetPointer(int clientX, int clientY) {
    S().pointerScripted = true;
    S().pointerX = clientX;
    S().pointerY = clientY;
}

void SetLeftButton(bool down) {
    S().buttonScripted = true;
    S().leftButton = down;
}

void SetForeground(std::function<bool()> inFront) {
    S().foreground = std::move(inFront);
}

void RecordMessageBoxes() {
    S().boxes.clear();
    SetMessageBoxRecorder(&RecordBox);
}

const std::vector<std::pair<std::string, std::string>>& MessageBoxes() {
    return S().boxes;
}

void SetHiddenWindows(bool hidden) {
    S().hiddenWindows = hidden;
}
void FailWindowCreation(bool fail) {
    S().failWindow = fail;
}
void FailPixelFormat(bool fail) {
    S().failPixelFormat = fail;
}
void FailContextCreation(bool fail) {
    S().failContext = fail;
}
void FailMakeCurrent(bool fail) {
    S().failMakeCurrent = fail;
}

void SetModuleFileName(const char* path) {
    S().moduleNameScripted = true;
    S().moduleNameMissing = path == nullptr;
    S().moduleName = path ? path : "";
}

void SetPlatformId(uint32_t platformId) {
    S().platformScripted = true;
    S().platformId = platformId;
}

void SetDisplayAnswer(std::function<bool(const DisplaySettings&)> answer) {
    S().displayRequests.clear();
    S().displayAnswer = std::move(answer);
}

const std::vector<DisplaySettings>& DisplayRequests() {
    return S().displayRequests;
}

int SwapCount() {
    return SwapCounter();
}

void SetExtensionsString(const char* extensions) {
    // An empty string still counts as scripted; only null brings back the real one.
    S().extensionsScripted = extensions != nullptr;
    S().extensions = extensions ? extensions : "";
}

} // namespace host::script
