// The fade-out transition between two screens: the screen as last shown shrinks to the middle
// while it fades into the clear colour. Modal: it draws and ends its own frames.
#pragma once

void FadeOutScreen();
