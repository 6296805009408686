// The cases every format's editor runs (support/EditorCases.h), with the LV2 host of UiRig.h.
#include "UiRig.h"
#include "support/EditorCases.h"

namespace orvane::test {

INSTANTIATE_TYPED_TEST_SUITE_P(Lv2Editor, Editor, Lv2Ui);

} // namespace orvane::test
