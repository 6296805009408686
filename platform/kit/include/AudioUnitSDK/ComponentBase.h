#pragma once
// The plug-in's side of a component instance: the block a factory allocates (the interface record,
// the construct and destruct functions, two words, then the C++ object), and the Open and Close
// entry points that build and destroy the object in it.

#include <AudioUnitSDK/AUUtility.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace ausdk {

class ComponentBase {
public:
    explicit ComponentBase(AudioComponentInstance inInstance) : mComponentInstance(inInstance) {}
    virtual ~ComponentBase() = default;
    ComponentBase(const ComponentBase&) = delete;
    ComponentBase& operator=(const ComponentBase&) = delete;

    // Called by Open after the constructor, and by Close before the destructor; may throw.
    virtual void PostConstructor() {}
    virtual void PreDestructor() {}

    AudioComponentInstance GetComponentInstance() const noexcept { return mComponentInstance; }
    AudioComponent GetComponent() const noexcept {
        return AudioComponentInstanceGetComponent(mComponentInstance);
    }
    AudioComponentDescription GetComponentDescription() const noexcept;

    // The record's Open and Close. Open constructs the object in the block; Close destroys it and
    // frees the block. A failed Open leaves nothing constructed, and Close then only frees.
    static OSStatus AP_Open(void* self, AudioComponentInstance compInstance);
    static OSStatus AP_Close(void* self);

private:
    AudioComponentInstance mComponentInstance;
};

struct AudioComponentPlugInInstance {
    AudioComponentPlugInInterface mPlugInInterface;
    void (*mConstruct)(void* memory, AudioComponentInstance compInstance);
    void (*mDestruct)(void* memory);
    std::array<void*, 2> mPad; // null from the factory; the kit keeps its object pointer here
    alignas(std::max_align_t) std::byte mInstanceStorage[16];
};
static_assert(offsetof(AudioComponentPlugInInstance, mInstanceStorage) == 64);

// Construct and destruct for one implementation class, and a factory that allocates the block
// with malloc and fills it; Lookup is the dispatch class's.
template <class Lookup, class Implementor>
class APFactory {
public:
    static_assert(alignof(Implementor) <= alignof(std::max_align_t),
                  "the object lives in a malloc'd block");

    static void Construct(void* memory, AudioComponentInstance compInstance) {
        auto* object = new (memory) Implementor(compInstance);
        if (static_cast<ComponentBase*>(object) != memory) {
            object->~Implementor();
            Throw(kAudioUnitErr_FailedInitialization); // the base must start the object
        }
    }

    static void Destruct(void* memory) { static_cast<Implementor*>(memory)->~Implementor(); }

    static AudioComponentPlugInInterface* Factory(const AudioComponentDescription*) {
        void* block = std::malloc(offsetof(AudioComponentPlugInInstance, mInstanceStorage) +
                                  sizeof(Implementor));
        if (block == nullptr) {
            return nullptr;
        }
        auto* instance = static_cast<AudioComponentPlugInInstance*>(block);
        instance->mPlugInInterface = {ComponentBase::AP_Open, ComponentBase::AP_Close,
                                      Lookup::Lookup, nullptr};
        instance->mConstruct = Construct;
        instance->mDestruct = Destruct;
        instance->mPad = {nullptr, nullptr};
        return &instance->mPlugInInterface;
    }
};

} // namespace ausdk
