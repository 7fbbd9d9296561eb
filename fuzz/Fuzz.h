// What the fuzz harnesses share: each harness defines LLVMFuzzerTestOneInput (one input, any
// bytes) and Semillas_Fuzz (its seed inputs, made by the program's own writers, so the seed
// corpus can be laid out again when a format changes); DriverFuzz.cpp runs them.
#pragma once

#include <QString>
#include <string>
#include <utility>
#include <vector>

// The harness's seeds: file name and bytes.
std::vector<std::pair<std::string, std::string>> Semillas_Fuzz();

// The application object the readers need (offscreen, messages silenced), made once.
void Preparar_Qt_Fuzz(int* argc, char*** argv);

// A new temporary folder, removed when the harness exits normally (QTemporaryDirs made with new
// would outlive the run: the driver ends in exit(), which runs no destructor of a pointer).
// After a failure the folder stays, beside the kept input.
QString Carpeta_Temporal_Fuzz();
// Carpeta (made by the code under test) is removed with the harness's own temporary folders.
void Borrar_Al_Salir_Fuzz(const QString& Carpeta);

// A check of the harness failed: reported like a sanitizer report, with the input kept.
[[noreturn]] void Fallo_Fuzz(const char* Motivo);
