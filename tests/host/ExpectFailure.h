#pragma once

#include "host/Failure.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane::test {

// The attempt must be refused with a Failure whose sentence contains `says`.
template <class Attempt>
void expectFailure(Attempt&& attempt, const std::string& says) {
    try {
        attempt();
        ADD_FAILURE() << "accepted; expected a refusal saying \"" << says << "\"";
    } catch (const host::Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find(says), std::string::npos) << failure.what();
    }
}

} // namespace orvane::test
