#pragma once

// The loops over a run, written once over a vector unit `Unit` (its lane count, load, store,
// log10 and pow), and compiled once per instruction set, each in its own file. Includes nothing
// the rest of the program shares: an inline function compiled for a wider unit could otherwise
// stand in for the plain one on a machine without it.
namespace orvane_transcendental::kernels {

// Whole vectors in place, then the rest through a padded copy, so nothing past the run is read
// or written.
template <class Unit, class Step>
void run(double* values, unsigned long count, Step step) {
    unsigned long i = 0;
    for (; i + Unit::lanes <= count; i += Unit::lanes) {
        Unit::store(values + i, step(Unit::load(values + i)));
    }
    if (i < count) {
        double rest[Unit::lanes];
        for (unsigned long j = 0; j < Unit::lanes; ++j) {
            rest[j] = i + j < count ? values[i + j] : 1.0;
        }
        Unit::store(rest, step(Unit::load(rest)));
        for (unsigned long j = 0; i + j < count; ++j) {
            values[i + j] = rest[j];
        }
    }
}

template <class Unit>
void log10(double* values, unsigned long count) {
    run<Unit>(values, count, [](auto v) { return Unit::log10(v); });
}

template <class Unit>
void exp10(double* values, unsigned long count) {
    run<Unit>(values, count, [](auto v) { return Unit::pow(Unit::set1(10.0), v); });
}

} // namespace orvane_transcendental::kernels

// One file per instruction set defines its entry points with this: NAME_log10 and NAME_exp10.
#define ORVANE_TRANSCENDENTAL_KERNELS(NAME, LANES, VECTOR, LOAD, STORE, SET1, LOG10, POW)          \
    namespace orvane_transcendental {                                                              \
    namespace {                                                                                    \
    struct NAME##Unit {                                                                            \
        static constexpr unsigned long lanes = LANES;                                              \
        static VECTOR load(const double* p) { return LOAD(p); }                                    \
        static void store(double* p, VECTOR v) { STORE(p, v); }                                    \
        static VECTOR set1(double v) { return SET1(v); }                                           \
        static VECTOR log10(VECTOR v) { return LOG10(v); }                                         \
        static VECTOR pow(VECTOR x, VECTOR y) { return POW(x, y); }                                \
    };                                                                                             \
    }                                                                                              \
    void NAME##_log10(double* values, unsigned long count) {                                       \
        kernels::log10<NAME##Unit>(values, count);                                                 \
    }                                                                                              \
    void NAME##_exp10(double* values, unsigned long count) {                                       \
        kernels::exp10<NAME##Unit>(values, count);                                                 \
    }                                                                                              \
    }
