#pragma once
// Makes every framework component class known to the engine (for scene files, copies and
// messages). Call once at start-up; calling again is harmless.
namespace KeltoKit {

void registerComponents();

}  // namespace KeltoKit
