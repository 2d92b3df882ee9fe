#pragma once
// The three capabilities by which a character acts on a tile. Tiles implement them beside
// LevelTiles; characters find them with Node::getComponent<ISmashable>() and the like on the
// tile root (a smashable's collider lies two levels below it).
namespace Tesk {

// A cell that pushes whoever lands on it one cell onward.
class IDriveableTile {
 public:
  virtual ~IDriveableTile() = default;
  // The forced step direction, -1, 0 or +1 per axis (x, then z).
  virtual int GetHorizontal() const = 0;
  virtual int GetVertical() const = 0;
  // The duration in seconds of one forced step (not a speed, despite the name).
  virtual float GetMoveSpeed() const = 0;
};

// An obstacle a character breaks instead of walking into it.
class ISmashable {
 public:
  virtual ~ISmashable() = default;
  // Breaks after `delay` seconds of scaled time.
  virtual void Smash(float delay) = 0;
};

// A tile that a button turns on.
class ISwitchable {
 public:
  virtual ~ISwitchable() = default;
  virtual void SwitchOn() = 0;
};

}  // namespace Tesk
