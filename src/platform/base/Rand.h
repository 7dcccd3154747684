#pragma once
// The C run-time's rand() as the original program saw it: a linear congruential generator
// with the Microsoft run-time's constants, results 0..32767. glibc's rand() has another range
// and sequence, and behaviour the player shows (random simulation values, shuffles) depends on
// the sequence for a given seed. One generator serves the whole process, as the run-time's
// did for a single-threaded program; calls from several threads are serialised.

constexpr int CRT_RAND_MAX = 32767;

// Next value, 0..CRT_RAND_MAX. Before any crt_srand the seed is 1, as in the run-time.
int crt_rand();
void crt_srand(unsigned int seed);
