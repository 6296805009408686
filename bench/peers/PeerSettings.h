#pragma once

#include "Lv2Plugin.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// The peers and how each is set, close to what the benchmark sets OrvaneThree to: a 75 Hz
// high-pass, a low shelf at 120 Hz +3 dB, a bell at 2.4 kHz +2 dB, a high shelf at 5.5 kHz
// -2 dB; a saturator driven into audible harmonics; a stereo-linked RMS compressor with a
// threshold near -24 dB, about 3.4:1, 9 ms attack, 95 ms release, reducing several dB. x42-comp
// sets its own make-up for equal loudness at -10 dBFS RMS, so it gets 10 dB more input to
// reduce rather than lift.
namespace orvane::bench {

struct PeerStage {
    std::string uri;
    std::vector<Lv2Plugin::Setting> settings;
};

struct Peer {
    const char* name;
    std::vector<PeerStage> stages;
    // The gain reduction in dB that the last stage's meter shows, for a compressor.
    std::function<double(const Lv2Plugin&)> reduction;
};

inline double reductionFromGain(const Lv2Plugin& p, const char* symbol) {
    return -20 * std::log10(p.control(symbol));
}

inline std::vector<Peer> peers() {
    const PeerStage x42Eq{"http://gareus.org/oss/lv2/fil4#stereo",
                          {{"HighPass", 1},
                           {"HPfreq", 75},
                           {"LSsec", 1},
                           {"LSfreq", 120},
                           {"LSgain", 3},
                           {"sec1", 0},
                           {"sec2", 0},
                           {"sec3", 1},
                           {"freq3", 2400},
                           {"q3", 0.75f},
                           {"gain3", 2},
                           {"sec4", 0},
                           {"HSsec", 1},
                           {"HSfreq", 5500},
                           {"HSgain", -2}}};
    const PeerStage lspEq{"http://lsp-plug.in/plugins/lv2/para_equalizer_x16_stereo",
                          {{"ft_0", 2}, // hi-pass
                           {"f_0", 75},
                           {"ft_1", 5}, // lo-shelf
                           {"f_1", 120},
                           {"g_1", 1.4125f},
                           {"ft_2", 1}, // bell
                           {"f_2", 2400},
                           {"g_2", 1.2589f},
                           {"q_2", 0.75f},
                           {"ft_3", 3}, // hi-shelf
                           {"f_3", 5500},
                           {"g_3", 0.7943f}}};
    const PeerStage calfEq{"http://calf.sourceforge.net/plugins/Equalizer8Band",
                           {{"hp_active", 1},
                            {"hp_freq", 75},
                            {"ls_active", 1},
                            {"ls_freq", 120},
                            {"ls_level", 1.4125f},
                            {"p1_active", 1},
                            {"p1_freq", 2400},
                            {"p1_level", 1.2589f},
                            {"p1_q", 0.75f},
                            {"p2_active", 0},
                            {"p3_active", 0},
                            {"p4_active", 0},
                            {"hs_active", 1},
                            {"hs_freq", 5500},
                            {"hs_level", 0.7943f}}};
    const PeerStage calfSaturator{
        "http://calf.sourceforge.net/plugins/Saturator",
        {{"level_in", 2}, {"drive", 5}, {"blend", 10}, {"mix", 1}, {"level_out", 1}}};
    const PeerStage x42Comp{"http://gareus.org/oss/lv2/darc#stereo",
                            {{"inputgain", 10},
                             {"threshold", -30},
                             {"Ratio", 0.7f},
                             {"attack", 0.009f},
                             {"release", 0.095f}}};
    const PeerStage lspComp{"http://lsp-plug.in/plugins/lv2/compressor_stereo",
                            {{"sct", 0}, // feed-forward
                             {"scm", 1}, // RMS
                             {"scs", 5}, // the louder channel: linked
                             {"cm", 0},  // downward
                             {"al", 0.063f},
                             {"at", 9},
                             {"rt", 95},
                             {"cr", 3.4f}}};
    const PeerStage calfComp{"http://calf.sourceforge.net/plugins/Compressor",
                             {{"threshold", 0.063f},
                              {"ratio", 3.4f},
                              {"attack", 9},
                              {"release", 95},
                              {"detection", 0},     // RMS
                              {"stereo_link", 1}}}; // the louder channel

    const auto x42Reduction = [](const Lv2Plugin& p) {
        return -double(p.control("gain_min"));
    };
    const auto lspReduction = [](const Lv2Plugin& p) {
        return reductionFromGain(p, "rlm");
    };
    const auto calfReduction = [](const Lv2Plugin& p) {
        return reductionFromGain(p, "compression");
    };
    return {
        {"chain: x42-eq, Calf Saturator, x42-comp", {x42Eq, calfSaturator, x42Comp}, x42Reduction},
        {"chain: LSP Para EQ, Calf Saturator, LSP Comp",
         {lspEq, calfSaturator, lspComp},
         lspReduction},
        {"chain: Calf EQ 8, Calf Saturator, Calf Comp",
         {calfEq, calfSaturator, calfComp},
         calfReduction},
        {"x42-eq (fil4)", {x42Eq}, nullptr},
        {"LSP Parametric Equalizer x16", {lspEq}, nullptr},
        {"Calf Equalizer 8 Band", {calfEq}, nullptr},
        {"Calf Saturator", {calfSaturator}, nullptr},
        {"x42-comp (darc)", {x42Comp}, x42Reduction},
        {"LSP Compressor", {lspComp}, lspReduction},
        {"Calf Compressor", {calfComp}, calfReduction},
    };
}

} // namespace orvane::bench
