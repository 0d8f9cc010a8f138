/*
 * Keeps the registry and the sheet cache as function-local singletons made on first use. Lookups
 * give null instead of empty entries, and GetGraphicHandle chains name, key and index down to one
 * frame's handle.
 */
#include "display/graphic_definitions.h"

#include "kit/kit.h"

const GraphicAnimation* GraphicDefinition::FindAnimation(NameId key) const {
    auto it = animations.find(key);
    if (it == animations.end() || it->second.frames.empty()) return nullptr;
    return &it->second;
}

GraphicRegistry& GraphicRegistry::Instance() {
    static GraphicRegistry registry;
    return registry;
}

void GraphicRegistry::AddFrame(std::string_view name, std::string_view key, const GraphicFrame& frame) {
    GraphicDefinition& definition = definitions_[NameId(name)];
    definition.name = name;
    GraphicAnimation& animation = definition.animations[NameId(key)];
    animation.key = key;
    // Frames are appended in reading order, so an index counts the frames given for this name and
    // key across all files.
    animation.frames.push_back(frame);
}

const GraphicDefinition* GraphicRegistry::Find(NameId name) const {
    auto it = definitions_.find(name);
    if (it == definitions_.end() || it->second.animations.empty()) return nullptr;
    return &it->second;
}

GraphicImageCache& GraphicImageCache::Instance() {
    static GraphicImageCache cache;
    return cache;
}

int GraphicImageCache::Load(std::string_view sheet) {
    // A new entry starts at 0, meaning not loaded; a failed load stores -1, which is not 0 and so
    // is never retried.
    int& handle = handles_[NameId(sheet)];
    if (handle == 0) handle = kit::LoadImage("data/graph/" + std::string(sheet));
    return handle;
}

const GraphicDefinition* FindGraphicDefinition(NameId name) { return GraphicRegistry::Instance().Find(name); }

int GetGraphicHandle(NameId name, NameId key, int index) {
    const GraphicDefinition* definition = FindGraphicDefinition(name);
    const GraphicAnimation* animation = definition ? definition->FindAnimation(key) : nullptr;
    // Any missing step or an index outside the frames gives -1.
    if (!animation || index < 0 || static_cast<size_t>(index) >= animation->frames.size()) return -1;
    return animation->frames[static_cast<size_t>(index)].handle;
}
