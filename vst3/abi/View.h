#pragma once

// The editor's view in a window of the host's, the host's frame around it, and the run loop a
// Linux host lends the plug-in for its timers and file descriptors, from the VST 3 ABI's public
// facts (see Base.h). Every call on the main thread.

#include "vst3/abi/Base.h"

namespace vst3 {

// In the view's pixels; the width is right - left.
struct ViewRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// The platform type attached is given on X11: its parent is the X11 Window's id, cast to void*.
inline constexpr const char* platformTypeX11EmbedWindowID = "X11EmbedWindowID";

class IPlugFrame;

// removed comes before the view is released. onSize gives the size the host made the view;
// checkSizeConstraint lets the view adjust a size the host proposes.
class IPlugView : public FUnknown {
public:
    virtual tresult isPlatformTypeSupported(FIDString type) = 0;
    virtual tresult attached(void* parent, FIDString type) = 0;
    virtual tresult removed() = 0;
    virtual tresult onWheel(float distance) = 0;
    virtual tresult onKeyDown(char16 key, std::int16_t keyCode, std::int16_t modifiers) = 0;
    virtual tresult onKeyUp(char16 key, std::int16_t keyCode, std::int16_t modifiers) = 0;
    virtual tresult getSize(ViewRect* size) = 0;
    virtual tresult onSize(ViewRect* newSize) = 0;
    virtual tresult onFocus(TBool state) = 0;
    virtual tresult setFrame(IPlugFrame* frame) = 0;
    virtual tresult canResize() = 0;
    virtual tresult checkSizeConstraint(ViewRect* rect) = 0;
};
inline constexpr Uid iidIPlugView = uid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);

// The view asks to be resized; the host answers with onSize, possibly from within this call.
// On Linux the frame also gives out the host's IRunLoop through queryInterface.
class IPlugFrame : public FUnknown {
public:
    virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;
};
inline constexpr Uid iidIPlugFrame = uid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);

// The host's scale for the view's contents, 1 for 100%.
class IPlugViewContentScaleSupport : public FUnknown {
public:
    virtual tresult setContentScaleFactor(float factor) = 0;
};
inline constexpr Uid iidIPlugViewContentScaleSupport =
    uid(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);

// The Linux run loop's callbacks and the loop itself, which the host runs on the main thread.
class IEventHandler : public FUnknown {
public:
    virtual void onFDIsSet(int fd) = 0;
};
inline constexpr Uid iidIEventHandler = uid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);

class ITimerHandler : public FUnknown {
public:
    virtual void onTimer() = 0;
};
inline constexpr Uid iidITimerHandler = uid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);

class IRunLoop : public FUnknown {
public:
    virtual tresult registerEventHandler(IEventHandler* handler, int fd) = 0;
    virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
    virtual tresult registerTimer(ITimerHandler* handler, std::uint64_t milliseconds) = 0;
    virtual tresult unregisterTimer(ITimerHandler* handler) = 0;
};
inline constexpr Uid iidIRunLoop = uid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);

} // namespace vst3

static_assert(sizeof(vst3::ViewRect) == 16);
