#pragma once
// Makes the tile game's components known by name (for scene files, template copies and
// messages), with the engine components its scenes use. Calling it again is harmless.
void registerTilesComponents();
