#pragma once
// Makes every engine component class known by name (for scene files, copies and messages).
namespace engine {

void registerEngineComponents();

}  // namespace engine
