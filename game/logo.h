// The logo splash, shown once at start-up: fade in, hold, fade out, then the menu. Modal.
#pragma once

void RunLogoSplash();
