#pragma once

namespace host {

// A modal box with one OK button: title first, then text. Blocks until the user closes it or
// a quit signal (host/system.h) arrives; once one has arrived, no box is shown.
// Where no box can be shown (no display), the title and text go to stderr instead. With the
// environment variable TUMBALO_MESSAGE_BOXES=stderr they always go to stderr, so scripted
// runs of the real program never wait on a box.
void ShowMessageBox(const char* title, const char* text);

// Tests: while a recorder is set, every box goes to it instead of the screen.
using MessageBoxRecorder = void (*)(const char* title, const char* text);
void SetMessageBoxRecorder(MessageBoxRecorder recorder);

} // namespace host
