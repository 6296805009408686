#include "editor/Readout.h"

#include "core/Parameters.h"
#include "core/ValueText.h"

namespace orvane::editor {

std::string readout(std::uint32_t id, float value) {
    return valueText(definitions[id], value);
}

} // namespace orvane::editor
