/*
 * Shows an item's icon: Reset picks the kind's icon and sets origin and alpha, Update follows the
 * item and runs Reset again when its kind changes, and Draw blits the icon untinted.
 */
#include "display/sprite_item.h"

#include <array>

namespace {

constexpr int kIconOrigin = 8;
constexpr int kItemAlpha = 130;

int IconOfKind(int32_t kind) {
    static constexpr std::array<NameId, 4> kKeys = {names::kPower, names::kPoint, names::kBomb, names::kLife};
    if (kind < 0 || kind >= static_cast<int32_t>(kKeys.size())) return 0;
    const int handle = GetGraphicHandle(names::kItem, kKeys[static_cast<size_t>(kind)], 0);
    // A non-positive handle from the lookup is kept as 0, meaning no image.
    return handle > 0 ? handle : 0;
}

}  // namespace

void Sprite_Item::Reset() {
    const Object_Item* item = object();
    if (!item) return;
    kind_ = item->GetKind();
    graph_ = IconOfKind(kind_);
    SetOrigin(kIconOrigin, kIconOrigin);
    // kind_ is already set, so this Update does not call Reset again; it places the sprite on the
    // item before it is shown.
    Update();
    SetBlend(kit::kBlendAlpha, kItemAlpha);
    SetVisible(true);
}

void Sprite_Item::Update() {
    const Object_Item* item = object();
    if (!item) {
        Release();
        return;
    }
    if (item->GetKind() != kind_) Reset();
    FollowObject(*item);
    if (item->IsDead()) Release();
}

void Sprite_Item::Draw(int ox, int oy) {
    if (!visible_ || graph_ == 0) return;
    ApplyBlend();
    kit::SetDrawBright(255, 255, 255);
    kit::DrawImage(x_ + ox - originX_, y_ + oy - originY_, graph_, trans_ != 0);
}
