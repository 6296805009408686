/*
 * Records a plug-in's parameter activity. The constructor registers heard with AudioToolbox for
 * value changes and for gesture begin and end on any parameter of the unit. heard prints every
 * event and keeps only value changes, stamped with seconds since construction. write turns the
 * kept changes into automation-script lines and commits the file.
 */
#include "ChangeLog.h"

#include "Failure.h"
#include "numbers/NumberText.h"

namespace orvane::host {

ChangeLog::ChangeLog(Plugin& plugin, std::ostream& stream)
    : parameters(plugin.parameters()), out(stream) {
    // `this` is passed as the callback's context, and heard casts it back.
    if (AUEventListenerCreate(&ChangeLog::heard, this, nullptr, nullptr, 0, 0, &listener) !=
        noErr) {
        throw Failure("Cannot listen to " + plugin.name() + "'s parameters.");
    }
    for (const AudioUnitEventType type :
         {kAudioUnitEvent_ParameterValueChange, kAudioUnitEvent_BeginParameterChangeGesture,
          kAudioUnitEvent_EndParameterChangeGesture}) {
        AudioUnitEvent e{};
        e.mEventType = type;
        e.mArgument.mParameter = {plugin.unit(), kAUParameterListener_AnyParameter,
                                  kAudioUnitScope_Global, 0};
        AUEventListenerAddEventType(listener, nullptr, &e);
    }
}

ChangeLog::~ChangeLog() {
    AUListenerDispose(listener);
}

std::string ChangeLog::nameOf(AudioUnitParameterID id) const {
    for (const ParameterDescription& p : parameters) {
        if (p.id == id) {
            return p.name;
        }
    }
    // An id missing from the copied list is printed as its number.
    return std::to_string(id);
}

void ChangeLog::heard(void* self, void*, const AudioUnitEvent* event, UInt64,
                      AudioUnitParameterValue value) {
    auto& log = *static_cast<ChangeLog*>(self);
    const AudioUnitParameterID id = event->mArgument.mParameter.mParameterID;
    // Only three event types are registered, so default handles only value changes.
    switch (event->mEventType) {
    case kAudioUnitEvent_BeginParameterChangeGesture:
        log.out << "begin " << log.nameOf(id) << std::endl;
        break;
    case kAudioUnitEvent_EndParameterChangeGesture:
        log.out << "end " << log.nameOf(id) << std::endl;
        break;
    default: {
        const std::chrono::duration<double> since = std::chrono::steady_clock::now() - log.start;
        log.changes.push_back({since.count(), id, value});
        log.out << log.nameOf(id) << " = " << numbertext::general(value, 6) << std::endl;
    }
    }
}

void ChangeLog::write(OutputFile& file) const {
    std::string text = "# time, parameter, value: recorded by orvane editor\n";
    for (const Change& c : changes) {
        // Times get four decimals. Values get nine significant digits, enough to read the same
        // float back.
        text += numbertext::fixed(c.seconds, 4) + ", " + nameOf(c.id) + ", " +
                numbertext::general(double(c.value), 9) + "\n";
    }
    file.write(text);
    file.commit();
}

} // namespace orvane::host
