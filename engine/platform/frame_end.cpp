#include "engine/graphics/graphic.h"
#include "engine/platform/game_window.h"
#include "engine/platform/platform.h"
#include "host/system.h"

namespace {
// While another window is in front: handle messages as they come, blocking, until the game's
// window is in front again or is gone, or a quit signal came (the program is to end: the wait
// must not hold its shutdown until the user comes back).
void WaitWhileInactive() {
    host::Message message;
    for (;;) {
        if (host::GetMessage(&message)) {
            host::TranslateMessage(&message);
            host::DispatchMessage(&message);
        }
        if (host::ForegroundWindow() == gWindowHandle || !host::IsWindow(gWindowHandle) ||
            host::QuitSignalled())
            return;
    }
}
} // namespace

void ZGameWindow::EndFrame(bool waitWhileInactive) {
    const uint32_t t0 = ZPlatform::NowMilliseconds();
    if (gHasSwapControl == 1 && gSwapIntervalProc)
        gSwapIntervalProc(1);
    host::SwapBuffers(gDeviceContext);
    ZGraphic::ResetCamera();
    PumpOneMessage();
    if (t0 - gLastFrameMs <= gMinFrameMs)
        while (ZPlatform::NowMilliseconds() - gLastFrameMs < gMinFrameMs) {
        }
    gLastFrameMs = ZPlatform::NowMilliseconds();
    if (waitWhileInactive && host::ForegroundWindow() != gWindowHandle)
        WaitWhileInactive();
}

void ZGameWindow::PumpOneMessage() {
    host::Message message;
    if (host::PeekMessage(&message)) {
        host::TranslateMessage(&message);
        host::DispatchMessage(&message);
    }
}
