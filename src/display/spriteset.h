// The owner of the display objects of one part of a screen: builds them,
// steps them once a frame and destroys them.
#pragma once

class Spriteset {
public:
    Spriteset() = default;
    virtual ~Spriteset() = default;
    Spriteset(const Spriteset&) = delete;
    Spriteset& operator=(const Spriteset&) = delete;

    virtual void Update() {}
};
