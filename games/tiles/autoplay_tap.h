#pragma once
// The bots' tap on a UI button, made through the input layer as a player's finger would.
namespace engine {
class Node;
}

namespace Tesk {

// Presses the pointer on the centre of `button` on one call and releases it on the next;
// `pressFrame` keeps which of the two comes next. Nothing happens without a button on a canvas.
void tapEveryOtherFrame(engine::Node* button, int& pressFrame);

}  // namespace Tesk
