#pragma once

#include "vst3/abi/Base.h"

#include <atomic>
#include <cstdint>
#include <initializer_list>

// What every object of ours that a host holds does alike: hand out the interfaces it offers, and
// count the references to it.
namespace orvane::vst3plugin {

// One interface an object offers: an identifier it answers to, and itself as that interface.
struct Offered {
    const vst3::Uid& iid;
    void* as;
};

// queryInterface: the first offer whose identifier is asked for, with a reference added to
// `self`; nothing for any other.
template <class Object>
vst3::tresult handOut(Object& self, const vst3::Tuid iid, void** object,
                      std::initializer_list<Offered> offers) {
    if (object == nullptr) {
        return vst3::invalidArgument;
    }
    *object = nullptr;
    for (const Offered& offer : offers) {
        if (vst3::sameUid(iid, offer.iid)) {
            *object = offer.as;
            self.addRef();
            return vst3::resultOk;
        }
    }
    return vst3::noInterface;
}

// The references to an object made with new: one for whoever made it, and the object deleted
// when the last is released.
class References {
public:
    std::uint32_t add() { return count.fetch_add(1) + 1; }
    template <class Object>
    std::uint32_t release(Object* self) {
        const std::uint32_t left = count.fetch_sub(1) - 1;
        if (left == 0) {
            delete self;
        }
        return left;
    }

private:
    std::atomic<std::uint32_t> count{1};
};

} // namespace orvane::vst3plugin
