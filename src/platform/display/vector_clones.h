// VECTOR_CLONES: a hot pixel loop built for AVX2 as well as for any x86-64 processor; the
// loader picks the one the processor runs.
#pragma once

#if defined(__GNUC__) && defined(__x86_64__)
#define VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VECTOR_CLONES
#endif
