// A pooled sprite that follows one game object. The link holds the object's
// id as well as its address, so an object that has died and been reused for
// a new spawn reads as gone: a sprite never follows an object's next life.
#pragma once

#include "display/sprite_animation.h"
#include "world/object_ref.h"

template <class T>
class Sprite_Following : public Sprite_Animation {
public:
    using Sprite_Animation::Sprite_Animation;

    // Links the object; its Reset takes it up. Null unbinds.
    void Bind(T* object) { bound_ = ObjectRef<T>(object); }
    // The object while it is still the one bound (it may be dead), else null.
    T* object() const { return bound_.Get(); }
    bool IsBound() const { return bound_.IsSet(); }

    // Back to the pool: not updated or drawn until it is bound again.
    void Release() {
        SetFree(true);
        SetVisible(false);
    }

private:
    ObjectRef<T> bound_;
};
