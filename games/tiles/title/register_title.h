#pragma once
// Registers the tile game's title components (the scene buttons and the way back) by class name.
void registerTilesTitle();
