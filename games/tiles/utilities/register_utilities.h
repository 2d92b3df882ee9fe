#pragma once
// Makes the tile game's scene utilities known by name (ScreenFader, SplashScreen,
// SmoothFollowCamera2D, EndLevel, RestartButton, PauseButton). Calling it again is harmless.
void registerTilesUtilities();
