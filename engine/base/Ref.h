#pragma once
// Intrusive reference count shared by every engine object.
#include <cstdint>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++referenceCount_; }
    void release();
    uint32_t getReferenceCount() const { return referenceCount_; }

    // Objects alive right now; soak tests watch it return to a level.
    static int64_t liveObjectCount();

protected:
    Ref();
    virtual ~Ref();

private:
    uint32_t referenceCount_ = 0;
};

}  // namespace engine
