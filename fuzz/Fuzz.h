// What the fuzz harnesses share: each harness defines LLVMFuzzerTestOneInput (one input, any
// bytes) and Semillas_Fuzz (its seed inputs, made by the program's own writers, so the seed
// corpus can be laid out again when a format changes); DriverFuzz.cpp runs them.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The harness's seeds: file name and bytes.
std::vector<std::pair<std::string, std::string>> Semillas_Fuzz();

// The application object the readers need (offscreen, messages silenced), made once.
void Preparar_Qt_Fuzz(int* argc, char*** argv);

// A check of the harness failed: reported like a sanitizer report, with the input kept.
[[noreturn]] void Fallo_Fuzz(const char* Motivo);
